// The errors: every condition has its message, French in BASIC 14K (" EN LIGNE
// n" in a program), English in BASIC 8K as two letters ("?SN ERROR IN n"), and the program is
// still there afterwards.
#include "firmware_harness.h"

namespace {

struct ErrorCase {
    const char* line;    // program line 10 (or a direct command when it has no number)
    const char* message; // nullptr where BASIC 14K takes the line
    const char* english; // BASIC 8K's message; nullptr where its dialect has no such line
};

const ErrorCase ERRORS[] = {
    {"10 PRINT \"A\":X", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    // Two statements without a ':' between them, whatever kind ends first.
    {"10 A=1 B=2", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    {"10 A=1 PRINT 5", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    {"10 FOR I=1 TO 2 PRINT I:NEXT", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    {"10 IF 1 THEN CLS PRINT", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    {"10 POKE 512,1 A=2", "ERREUR DE SYNTAXE EN LIGNE 10", "?SN ERROR IN 10"},
    {"A=1 PRINT 5", "ERREUR DE SYNTAXE", "?SN ERROR"},
    {"10 NEXT", "NEXT SANS FOR EN LIGNE 10", "?NF ERROR IN 10"},
    {"10 GOSUB 20:NEXT", "NEXT SANS FOR EN LIGNE 10",
     "?NF ERROR IN 10"}, // NEXT does not look past a GOSUB
    {"10 RETURN", "RETURN SANS GOSUB EN LIGNE 10", "?RG ERROR IN 10"},
    {"10 READ A,B:DATA 1", "PLUS DE DONNEES EN LIGNE 10", "?OD ERROR IN 10"},
    {"10 PRINT SQR(-1)", "QUANTITE ILLEGALE EN LIGNE 10", "?FC ERROR IN 10"},
    {"10 PRINT CHR$(256)", "QUANTITE ILLEGALE EN LIGNE 10", "?FC ERROR IN 10"},
    {"10 A%=40000", "QUANTITE ILLEGALE EN LIGNE 10", nullptr},
    {"10 DIM Z(2):PRINT Z(-1)", "QUANTITE ILLEGALE EN LIGNE 10",
     "?FC ERROR IN 10"},                           // no such subscript at all
    {"10 PRINT LOG(0)", "QUANTITE ILLEGALE EN LIGNE 10", "?FC ERROR IN 10"},
    {"10 PRINT FNA(3)", "FONCTION NON DEFINIE EN LIGNE 10", "?UF ERROR IN 10"},
    {"10 DEF FNA(X)=X:PRINT FNB(3)", "FONCTION NON DEFINIE EN LIGNE 10", "?UF ERROR IN 10"},
    {"10 PRINT (-8)^(1/3)", "QUANTITE ILLEGALE EN LIGNE 10", "?FC ERROR IN 10"},
    {"10 PRINT 1E38*10", "DEPASSEMENT DE CAPACITE EN LIGNE 10", "?OV ERROR IN 10"},
    {"10 DIM A(20000)", "MEMOIRE PLEINE EN LIGNE 10", "?OM ERROR IN 10"},
    {"10 GOSUB 10", "MEMOIRE PLEINE EN LIGNE 10", "?OM ERROR IN 10"},
    {"10 GOTO 99", "LIGNE INEXISTANTE EN LIGNE 10", "?US ERROR IN 10"},
    {"10 DIM Z(2):PRINT Z(3)", "INDICE HORS LIMITES EN LIGNE 10", "?BS ERROR IN 10"},
    {"10 A(1,1)=1:PRINT A(1)", "INDICE HORS LIMITES EN LIGNE 10", "?BS ERROR IN 10"},
    {"10 DIM Z(2):DIM Z(3)", "TABLEAU DEJA DIMENSIONNE EN LIGNE 10", "?DD ERROR IN 10"},
    {"10 PRINT 1/0", "DIVISION PAR ZERO EN LIGNE 10", "?/0 ERROR IN 10"},
    {"10 PRINT 0^-1", "DIVISION PAR ZERO EN LIGNE 10", "?/0 ERROR IN 10"},
    {"10 A=2^126:PRINT A+A", "DEPASSEMENT DE CAPACITE EN LIGNE 10", "?OV ERROR IN 10"},
    {"10 PRINT 1.5^400", "DEPASSEMENT DE CAPACITE EN LIGNE 10", "?OV ERROR IN 10"},
    {"10 READ A:DATA 1E39", "DEPASSEMENT DE CAPACITE EN LIGNE 10", "?OV ERROR IN 10"},
    {"INPUT A", "INTERDIT EN MODE DIRECT", "?ID ERROR"},
    {"10 PRINT \"A\"+1", "TYPES INCOMPATIBLES EN LIGNE 10", "?TM ERROR IN 10"},
    {"10 A$=1", "TYPES INCOMPATIBLES EN LIGNE 10", "?TM ERROR IN 10"},
    {"10 DIM A$(99):FOR I=0 TO 99:A$(I)=S$:NEXT", "PLUS DE PLACE POUR LES CHAINES EN LIGNE 10",
     "?OS ERROR IN 10"},
    {"10 A$=\"X\":FOR I=1 TO 9:A$=A$+A$:NEXT", "CHAINE TROP LONGUE EN LIGNE 10",
     "?LS ERROR IN 10"},
    {"10 A$=\"A\":PRINT A$+(A$+(A$+(A$+(A$+(A$+(A$+(A$+(A$+A$))))))))",
     "FORMULE TROP COMPLEXE EN LIGNE 10", "?ST ERROR IN 10"},
    {"CONT", "CONTINUATION IMPOSSIBLE", "?CN ERROR"},
    {"10 PRINT FNZ(1)", "FONCTION NON DEFINIE EN LIGNE 10", nullptr},
};

class BasicErrors : public FirmwareTest {};

// A DATA item that READ cannot take is reported with the number of the DATA
// line, whether the number overflows or is no number at all.
TEST_F(BasicErrors, BadDataItemIsReportedInTheDataLine)
{
    struct Case {
        const char* data;
        const char* message;
    };
    const Case cases[] = {{"1,1E99", "DEPASSEMENT DE CAPACITE EN LIGNE 30"},
                          {"1,2X", "ERREUR DE SYNTAXE EN LIGNE 30"},
                          {"1,70000", "QUANTITE ILLEGALE EN LIGNE 30"}};
    for (const Case& c : cases) {
        const FirmwareRun r =
            run("--basic 14k --screen",
                {"10 READ A,B%", "20 PRINT A", std::string("30 DATA ") + c.data, "CLS", "RUN"});
        EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PRET", "RUN", c.message, "PRET"}))
            << c.data << "\n"
            << screen_text(r);
    }
}

TEST_F(BasicErrors, EachConditionHasItsMessageAndKeepsTheProgram)
{
    for (const bool eight : BOTH_BASICS)
        for (const ErrorCase& c : ERRORS) {
            const char* message = eight ? c.english : c.message;
            if (!message) continue;
            const std::string line = c.line;
            // S$: 180 characters, made at run time, for the string-space row.
            std::vector<std::string> typed = {"5 S$=\"" + std::string(60, 'X') + "\":S$=S$+S$+S$",
                                              line};
            const bool program = line[0] >= '0' && line[0] <= '9';
            typed.push_back("20 RETURN");
            typed.push_back("CLS");
            typed.push_back(program ? "RUN" : line);
            typed.push_back("LIST 20");
            const FirmwareRun r = run_basic(eight, "--ram 16k --screen", typed);
            const std::vector<std::string> rows = r.text_rows();
            ASSERT_GE(rows.size(), 5u) << c.line << "\n" << screen_text(r);
            EXPECT_EQ(rows[rows.size() - 5], message) << c.line << "\n" << screen_text(r);
            EXPECT_EQ(rows[rows.size() - 2], "20 RETURN") << c.line << "\n" << screen_text(r);
        }
}

// A statement cut short by its error leaves nothing half set behind it: a DIM
// whose list ends in a comma does not leave the next array references
// dimensioning (the second A(5) was refused, or the program froze), and a
// function whose DEF failed is undefined rather than run from address 0.
TEST_F(BasicErrors, StatementCutShortLeavesNothingHalfDone)
{
    struct Case {
        std::vector<std::string> typed;  // typed after CLS
        std::vector<std::string> rows;   // the rows of BASIC 14K's screen
        std::vector<std::string> rows8k; // and of BASIC 8K's
    };
    const Case cases[] = {
        {{"DIM Z(3),", "A(5)=7:PRINT A(5);A(5)"},
         {"PRET", "DIM Z(3),", "ERREUR DE SYNTAXE", "PRET", "A(5)=7:PRINT A(5);A(5)", " 7  7",
          "PRET"},
         {"READY", "DIM Z(3),", "?SN ERROR", "READY", "A(5)=7:PRINT A(5);A(5)", " 7  7", "READY"}},
        {{"10 DEF FNB X", "RUN", "PRINT FNB(1)"},
         {"PRET", "10 DEF FNB X", "RUN", "ERREUR DE SYNTAXE EN LIGNE 10", "PRET", "PRINT FNB(1)",
          "FONCTION NON DEFINIE", "PRET"},
         {"READY", "10 DEF FNB X", "RUN", "?SN ERROR IN 10", "READY", "PRINT FNB(1)", "?UF ERROR",
          "READY"}},
    };
    for (const bool eight : BOTH_BASICS)
        for (const Case& c : cases) {
            std::vector<std::string> typed = {"CLS"};
            typed.insert(typed.end(), c.typed.begin(), c.typed.end());
            const FirmwareRun r =
                run_basic(eight, "--ram 16k --max-cycles 50000000 --screen", typed);
            EXPECT_EQ(r.text_rows(), eight ? c.rows8k : c.rows)
                << c.typed[0] << (eight ? " (8K)" : "") << "\n"
                << screen_text(r);
        }
}

// The tape read error: the record's data damaged on the tape. The program
// in memory stays as it was.
// SIN, COS and TAN reduce a large argument in a frame of up to 41 bytes on the
// processor stack. At every depth of parentheses, up to the one refused as too
// complex, SIN(1E38) answers and the strings below the stack stay whole.
TEST_F(BasicErrors, TrigonometryAtTheDeepestExpressionKeepsTheStrings)
{
    bool refused = false;
    for (int depth = 50; depth <= 62; depth++) {
        const std::string open(depth, '('), close(depth, ')');
        const FirmwareRun r =
            run("--basic 14k --screen",
                {"10 A$=\"ABCDEFGHIJ\"+\"KLMNOPQRSTUVWXYZ\"",
                 "20 PRINT " + open + "SIN(1E38)+SIN(-1E38)+COS(-1E38)-COS(1E38)" + close,
                 "30 PRINT A$", "CLS", "RUN"});
        const std::vector<std::string> rows = r.text_rows();
        if (rows.size() == 4 && rows[2] == "FORMULE TROP COMPLEXE EN LIGNE 20") {
            refused = true;
            continue;
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"PRET", "RUN", " 0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                  "PRET"}))
            << "depth " << depth << "\n"
            << screen_text(r);
    }
    EXPECT_TRUE(refused) << "no depth reached the limit of the expressions";
}

TEST_F(BasicErrors, DamagedTapeRecordIsRefusedAndKeepsTheProgram)
{
    write("t.k7", "");
    const FirmwareRun saved = run("--basic 14k --tape t.k7 --tape-writable --screen",
                                  {"10 PRINT \"SAUVE\"", "CSAVE \"P\""});
    ASSERT_EQ(saved.status, 0) << saved.err;
    std::string tape = read("t.k7");
    const size_t data = tape.find('\r', tape.find("TZ")) + 1 + 14 + 10; // into the first data block
    ASSERT_LT(data, tape.size());
    tape[data] = tape[data] == '0' ? '1' : '0';
    write("t.k7", tape);
    const FirmwareRun r = run("--basic 14k --tape t.k7 --screen",
                              {"10 PRINT \"GARDE\"", "CLS", "CLOAD \"P\"", "LIST"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PRET", "CLOAD \"P\"", "ERREUR DE LECTURE CASSETTE", "PRET",
                                        "LIST", "10 PRINT \"GARDE\"", "PRET"}))
        << screen_text(r);
}

} // namespace
