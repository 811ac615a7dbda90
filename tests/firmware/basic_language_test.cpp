// The language: each row types a program, clears the screen, runs it and
// compares the screen with what the dialect prints, on BASIC 14K and, unless the
// row uses what its dialect lacks, on BASIC 8K. The rows double as the
// documentation of the dialect.
#include <algorithm>

#include "firmware_harness.h"

namespace {

const BasicTranscript TRANSCRIPTS[] = {
    {"number printing",
     {"10 PRINT 1/3;2^10;-0.5;1E10;123456789", "20 PRINT 1234567890;.001;.01;1E-10;-1E38",
      "30 PRINT 100*1.1;3.14159265;1E9-1;2^31;-0"},
     {" .333333333  1024 -.5  1E+10  123456789", " 1.23456789E+09  1E-03  .01  1E-10 -1E+38",
      " 110  3.14159265  999999999  2.14748365E+09  0"},
     {},
     false,
     {" .3333333  1024 -.5  1E+10  1.234568E+08", " 1.234568E+09  1E-03  .01  1E-10 -1E+38",
      " 110  3.141593  1E+09  2.147484E+09  0"}},
    // The ends of each format: underflow to 0, INT of negatives, long digit
    // strings and exponents read, the last digit rounded (9 digits in 14K, 7 in
    // 8K's 4-byte numbers), integer powers by repeated squaring.
    {"numbers at the ends of their format",
     {"10 PRINT 1E-39*1E-5;1/3*3;INT(-2.5);INT(-.1);INT(-7);-1E-38/1E5;5E-39",
      "20 PRINT 12345678901234567890;.1234567891;2^-126;(-2)^7;3^-2",
      "30 PRINT 1.0000001;1.00000005;9999999.4;99999.994;250E-2;.0000012345678E+3",
      "40 PRINT 2^10;2^-3;(-3)^3;1.5^2;10^9;2^24+1;1.1^10"},
     {" 0  1 -3 -1 -7  0  5E-39", " 1.23456789E+19  .123456789  1.17549435E-38 -128  .111111111",
      " 1.0000001  1.00000005  9999999.4  99999.994  2.5  1.2345678E-03",
      " 1024  .125 -27  2.25  1E+09  16777217  2.59374246"},
     {},
     false,
     {" 0  1 -3 -1 -7  0  5E-39", " 1.234568E+19  .1234568  1.175494E-38 -128  .1111111",
      " 1  1  9999999  99999.99  2.5  1.234568E-03",
      " 1024  .125 -27  2.25  1E+09  1.677722E+07  2.593743"}},
    {"precedence and relations",
     {"10 PRINT -2^2;2+3*4;(2+3)*4;2^3^2;10-3-2;8/4/2;2*-3",
      "20 PRINT NOT 0;NOT 1=2;3>2 AND 2>1;5 OR 2;-1 AND 6",
      "30 PRINT 3><2;2=<1;1=>1;1>2;2<1;1=1;\"AB\"<\"B\";\"A\"=\"A\""},
     {"-4  14  20  64  5  1 -6", "-1 -1 -1  7  6", "-1  0 -1  0  0 -1 -1 -1"}},
    {"integers and functions",
     {"10 A%=-7.5:B%=32767:PRINT A%;B%;INT(-3.5);ABS(-2);SGN(-4);SGN(0)",
      "20 PRINT SQR(16);LOG(EXP(1));SIN(0);COS(0);ATN(1)*4;TAN(0)",
      "30 PRINT PEEK(512);:POKE 512,77:PRINT PEEK(512)"},
     {"-8  32767 -4  2 -1  0", " 4  1  0  1  3.14159265  0", " 0  77"},
     {},
     true},
    // EXP, LOG and powers with any exponent, 9 digits in 14K and 7 in 8K; EXP
    // below the range gives 0.
    {"EXP, LOG and fractional powers in both BASICs",
     {"10 PRINT EXP(1);LOG(10);EXP(-2.5);LOG(.001)",
      "20 PRINT 2^.5;10^-.5;(-2)^3;8^(1/3);EXP(0);LOG(1)",
      "30 PRINT EXP(88);LOG(1E38);1.5^-.5;EXP(-100)"},
     {" 2.71828183  2.30258509  .0820849986 -6.90775528", " 1.41421356  .316227766 -8  2  1  0",
      " 1.65163626E+38  87.4982335  .816496581  0"},
     {},
     false,
     {" 2.718282  2.302585  .082085 -6.907755", " 1.414214  .3162278 -8  2  1  0",
      " 1.651636E+38  87.49824  .8164966  0"}},
    // ATN, 9 digits in 14K and 7 in 8K: past 1 it is pi/2 - ATN(1/x).
    {"ATN in both BASICs",
     {"10 PRINT ATN(1)*4;ATN(.5);ATN(-2);ATN(1E6);ATN(.27);ATN(0)",
      "20 PRINT ATN(-.001);ATN(3.7);ATN(-1E30)"},
     {" 3.14159265  .463647609 -1.10714872  1.57079533  .263711834  0",
      "-9.99999666E-04  1.3068326 -1.57079633"},
     {},
     false,
     {" 3.141593  .4636476 -1.107149  1.570795  .2637118  0", "-9.999997E-04  1.306833 -1.570796"}},
    // SIN, COS and TAN, 9 digits in 14K and 7 in 8K: SIN and TAN odd, COS
    // even, large arguments reduced exactly (1E22 is not the same number in
    // the two formats: libm on each format's 1E22 gives these).
    {"SIN, COS and TAN in both BASICs",
     {"10 PRINT SIN(1);COS(1);TAN(1);SIN(-1);COS(-1)", "20 PRINT TAN(-1);SIN(0);COS(0);TAN(0)",
      "30 PRINT SIN(3.14159265/6);COS(2);TAN(1.5);SIN(1E9)",
      "40 PRINT COS(1E9);SIN(-1E22);COS(1E22);ABS(SIN(1E38))<=1"},
     {" .841470985  .540302306  1.55740772 -.841470985  .540302306", "-1.55740772  0  1  0",
      " .5 -.416146837  14.1014199  .545843449", " .837887181 -.864566161  .502519008 -1"},
     {},
     false,
     {" .841471  .5403023  1.557408 -.841471  .5403023", "-1.557408  0  1  0",
      " .5 -.4161468  14.10142  .5458435", " .8378872  .7340815  .6790614 -1"}},
    {"functions in both BASICs",
     {"10 PRINT INT(-3.5);ABS(-2);SGN(-4);SGN(0);SQR(16)",
      "20 PRINT PEEK(512);:POKE 512,77:PRINT PEEK(512)"},
     {"-4  2 -1  0  4", " 0  77"}},
    {"FOR and NEXT with fractional, negative and empty ranges",
     {"10 FOR I=1 TO 2 STEP .5:PRINT I;:NEXT:PRINT",
      "20 FOR I=10 TO 1 STEP -3:PRINT I;:NEXT I:PRINT", "30 FOR I=5 TO 1:PRINT I;:NEXT:PRINT I",
      "40 FOR I=1 TO 2:FOR J=1 TO 2:PRINT I*10+J;:NEXT J,I:PRINT"},
     {" 1  1.5  2", " 10  7  4  1", " 5  6", " 11  12  21  22"}},
    // Integer loops are counted in integers; a body that changes the variable,
    // a count past 32767 or a fractional start still behave as real numbers.
    {"FOR with integer and real counting",
     {"10 FOR I=1 TO 10:I=I+4:PRINT I;:NEXT:PRINT I", "20 FOR I=32765 TO 32767:NEXT:PRINT I",
      "30 FOR I=-3 TO -1:PRINT I;:NEXT:FOR I=3 TO -3 STEP -2:PRINT I;:NEXT:PRINT I",
      "40 FOR I=.5 TO 2:PRINT I;:NEXT:FOR I=0 TO 0 STEP 0:NEXT",
      "50 FOR I=1 TO 3:FOR J=I TO 3:PRINT J;:NEXT:NEXT:PRINT"},
     {" 5  10  11", " 32768", "-3 -2 -1  3  1 -1 -3 -5", " .5  1.5  1  2  3  2  3  3"}},
    {"GOSUB nesting",
     {"10 N=0:GOSUB 100:PRINT \"FIN\";N", "20 END", "100 N=N+1:PRINT N;",
      "110 IF N<5 THEN GOSUB 100", "120 PRINT -N;:RETURN"},
     {" 1  2  3  4  5 -5 -5 -5 -5 -5 FIN 5"}},
    // NEXT without a name closes the innermost loop and may sit in a THEN; a FOR
    // on an open loop's variable replaces it; RETURN drops the loops opened since
    // its GOSUB; a false IF skips the rest of its line.
    {"Microsoft control flow",
     {"10 FOR I=1 TO 3:FOR J=1 TO 9:NEXT:PRINT I;J;", "20 IF I=2 THEN NEXT", "30 NEXT:PRINT",
      "40 FOR I=1 TO 3:FOR I=5 TO 6:PRINT I;:NEXT:PRINT I", "50 GOSUB 80:PRINT \"R\";K",
      "60 IF 1=2 THEN PRINT \"NON\":PRINT \"NON\"", "70 PRINT \"OUI\":END",
      "80 FOR K=1 TO 9:IF K=3 THEN RETURN", "90 NEXT K"},
     {" 1  10  2  10  3  10", " 5  6  7", "R 3", "OUI"}},
    {"strings and their functions",
     {"10 A$=\"BON\":B$=A$+\"JOUR\":PRINT B$;LEN(B$);LEFT$(B$,3);RIGHT$(B$,4)",
      "20 PRINT MID$(B$,2,3);MID$(B$,4);MID$(B$,9);\"|\";ASC(\"A\");CHR$(66)",
      "30 PRINT VAL(\"12.5E1\");VAL(\"-3X\");STR$(7);\"|\";STR$(-1.5)",
      "40 C$=\"\":FOR I=1 TO 5:C$=C$+CHR$(64+I):NEXT:PRINT C$"},
     {"BONJOUR 7 BONJOUR", "ONJJOUR| 65 B", " 125 -3  7|-1.5", "ABCDE"}},
    // Thousands of short-lived strings in 16K: the live ones come through every
    // collection intact.
    {"strings under garbage collection",
     {"10 DIM A$(40)", "20 FOR I=1 TO 40:A$(I)=STR$(I)+\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\":NEXT",
      "30 FOR J=1 TO 30:FOR I=1 TO 40:A$(I)=MID$(A$(I),2)+LEFT$(A$(I),1):NEXT I,J",
      "40 FOR I=1 TO 40:B=B-(LEN(A$(I))=LEN(STR$(I))+26)",
      "50 NEXT:PRINT A$(1):PRINT A$(40):PRINT B;FRE(0)>10000"},
     {"ABCDEFGHIJKLMNOPQRSTUVWXYZ 1", "40ABCDEFGHIJKLMNOPQRSTUVWXYZ", " 40 -1"}},
    // A few hundred bytes of string space for 300 rounds of joining and cutting,
    // a variable created half-way (the arrays move): the checksum of the texts
    // is the one a host computation of the same program gives.
    {"strings in a nearly full memory",
     {"10 DIM B$(4166),A$(30)", "20 FOR J=1 TO 300:I=J*7-INT(J*7/31)*31:K=J-INT(J/20)*20",
      "30 A$(I)=RIGHT$(A$(I)+CHR$(65+K)+STR$(J),30):IF J=150 THEN Z9=J:Q$=A$(I)",
      "40 NEXT:C=0:FOR I=0 TO 30:FOR K=1 TO LEN(A$(I))",
      "50 C=C+ASC(MID$(A$(I),K,1))*K:NEXT K,I:PRINT C;LEN(Q$);Z9;FRE(0)<1000"},
     {" 752159  22  150 -1"}},
    // Each string function at the ends of its counts: none, all, past the end,
    // an empty string, a count that is itself a string function's result.
    {"substrings at their edges",
     {"10 A$=\"ABCDE\"",
      "20 PRINT LEFT$(A$,0)\"|\"LEFT$(A$,9)\"|\"RIGHT$(A$,0)\"|\"RIGHT$(A$,9)\"|\"RIGHT$(A$,2)",
      "30 PRINT MID$(A$,5)\"|\"MID$(A$,6)\"|\"MID$(A$,2,0)\"|\"MID$(A$,3,9)\"|\";",
      "40 PRINT MID$(A$,2,LEN(MID$(A$,4)))",
      "50 PRINT LEFT$(\"\",3)\"|\"RIGHT$(\"\",1)\"|\"MID$(\"\",1,1)\"|\";",
      "60 PRINT LEN(LEFT$(A$+A$,7))RIGHT$(A$+\"F\",3)"},
     {"|ABCDE||ABCDE|DE", "E|||CDE|BC", "||| 7 DEF"}},
    // Empty results made in a loop take room that the collections give back.
    {"empty strings made in a loop",
     {"10 FOR I=1 TO 3000:B$=LEFT$(\"X\",0)+MID$(\"A\",5):C$=B$+B$:NEXT",
      "20 PRINT LEN(B$);LEN(C$);FRE(0)>10000;B$+\"|\"+C$"},
     {" 0  0 -1 |"}},
    // Comparisons in a loop release both operands' temporaries each time.
    {"string comparisons",
     {"10 A$=\"AB\":B$=\"ABC\"",
      "20 PRINT A$<B$;B$<A$;A$=LEFT$(B$,2);\"\"<A$;\"\"=\"\";A$>\"AA\";A$+\"C\"=B$;\"B\">B$",
      "30 FOR I=1 TO 50:IF A$+\"C\"=B$ AND LEFT$(B$,1)<\"B\" THEN N=N+1", "40 NEXT:PRINT N"},
     {"-1  0 -1 -1 -1 -1 -1 -1", " 50"}},
    // Simple variables created while array elements own strings move the arrays
    // up; the collection that follows (FRE) must find those strings still live.
    {"array strings through a collection after new variables",
     {"10 DIM A$(3):FOR I=0 TO 3:A$(I)=STR$(I)+\"X\":X$=X$+\"-\":NEXT",
      "20 B=1:C$=\"Q\"+X$:D=2:PRINT FRE(0)>0;A$(0);A$(3);C$",
      "30 A$(1)=\"\":E=3:F$=A$(2)+A$(3):G=FRE(0):PRINT A$(0);A$(1);A$(2);F$;X$"},
     {"-1  0X 3XQ----", " 0X 2X 2X 3X----"}},
    {"arrays",
     {"10 DIM M(3,4),N$(2):M(3,4)=7:N$(2)=\"X\"", "20 PRINT M(3,4);M(0,0);N$(2);LEN(N$(1))",
      "30 Z(10)=5:PRINT Z (10);Z(1)"},
     {" 7  0 X 0", " 5  0"}},
    // Every element of a three-dimension array keeps its own value; an array
    // used without DIM gets 11 in each dimension, whatever its first subscripts.
    {"arrays of several dimensions",
     {"10 DIM A(2,3,4),B$(1,2):FOR I=0 TO 2:FOR J=0 TO 3:FOR K=0 TO 4",
      "20 A(I,J,K)=I*100+J*10+K:NEXT K,J,I:B$(1,2)=\"Z\":C(10,3)=5",
      "30 PRINT A(2,3,4);A(1,0,3);A(0,2,0);B$(1,2);C(10,3);C(3,10);C(10,10)"},
     {" 234  103  20 Z 5  0  0"}},
    {"integer arrays", {"10 A%(2)=-3:PRINT A%(2)"}, {"-3"}, {}, true},
    // Elements of one and two subscripts side by side, each where its size puts
    // it (5 bytes in 14K, 4 in 8K): a wrong size runs into the next array.
    {"arrays of one and two subscripts, element by element",
     {"10 DIM A(20),B(3,4),C$(5),D(2)",
      "20 FOR I=0 TO 20:A(I)=I*I-.5:NEXT:FOR I=0 TO 3:FOR J=0 TO 4:B(I,J)=I*10+J+.25:NEXT J,I",
      "30 FOR I=0 TO 5:C$(I)=CHR$(65+I):NEXT:D(0)=-2",
      "40 FOR I=0 TO 20:S=S+A(I):NEXT:FOR I=0 TO 3:FOR J=0 TO 4:T=T+B(I,J):NEXT J,I",
      "50 PRINT S;T;A(20);B(3,4);B(0,0);A(A(2)-2.5);D(0);C$(0);C$(5)"},
     {" 2859.5  345  399.5  34.25  .25  .5 -2 AF"}},
    // A lone letter has a fixed slot; a longer name, a string, an array of the
    // same letter are other variables, and a keyword may follow the letter.
    {"one-letter names beside longer ones",
     {"10 A=1:AB=2:A1=3:A$=\"S\":AA=4:B=5:BA=6:A(2)=7:Z=26:Z9=-26",
      "20 PRINT A;AB;A1;A$;AA;B;BA;A(2);Z;Z9",
      "30 FOR A=1 TO 3:FOR AB=A TO 3:C=C+AB:NEXT AB,A:PRINT A;AB;C",
      "40 IF A AND B THEN PRINT A+B*AB;-B"},
     {" 1  2  3 S 4  5  6  7  26 -26", " 4  4  14", " 24 -5"}},
    // DEF FN in both BASICs: the argument's variable is the caller's again
    // after the call, a function may call another and use SIN.
    {"DEF FN",
     {"10 X=9:DEF FNA(X)=X*X+1:DEF FNB2(Y)=FNA(Y)-X", "20 PRINT FNA(3);FNB2(2);X",
      "30 DEF FNS(T)=SIN(T)^2+COS(T)^2:PRINT FNS(1);FNS(-7);FNA(FNA(1))"},
     {" 10 -4  9", " 1  1  5"},
     {},
     false,
     {" 10 -4  9", " .9999999  1  5"}},
    {"READ, DATA and RESTORE",
     {"10 READ A,B$,C:PRINT A;B$;C", "20 READ D$,E:PRINT D$;E:RESTORE:READ F:PRINT F",
      "30 DATA 5,\"HI, YOU\",-2.5E1", "40 DATA  SANS GUILLEMETS , 7"},
     {" 5 HI, YOU-25", "SANS GUILLEMETS  7", " 5"}},
    // A ':' ends a DATA item, and READ goes on at the next DATA of that line or
    // a later one; an INPUT answer keeps its ':', even after a READ.
    {"a ':' ends a DATA item, not an INPUT answer",
     {"10 READ A,B$,C$:INPUT D$:READ E:PRINT A;B$;C$;D$;E:END", "20 DATA 1,X:REM 2",
      "30 PRINT 0:DATA Y Z:DATA 9"},
     {"? P:Q", " 1 XY ZP:Q 9"},
     {"P:Q"}},
    {"lenient syntax",
     {"10 FORI=1TO3:?I;:NEXTI", "20 A=2:PRINT\"A\"A\"B\"A*2", "30 PRINT \"FIN"},
     {" 1  2  3 A 2 B 4", "FIN"}},
    // Spaces inside a number are dropped too, line numbers included.
    {"spaces inside numbers",
     {"10 PRINT 1 000;1 . 5+2;-  7", "20 GOTO 4 0", "30 PRINT \"NON\"", "40 PRINT \"OUI\""},
     {" 1000  3.5 -7", "OUI"}},
    // CLEAR in a running program forgets the variables and the jumps' kept line
    // addresses; the jumps after it find their lines again.
    {"CLEAR while the program runs",
     {"10 A=1:GOSUB 50:CLEAR:PRINT A;:GOSUB 50:GOTO 40", "20 PRINT \"NON\"",
      "40 ON 2 GOSUB 20,50:PRINT A:END", "50 PRINT \"S\";:A=A+2:RETURN"},
     {"S 0 SS 4"}},
    {"ON GOTO and ON GOSUB",
     {"10 FOR I=0 TO 3:ON I GOSUB 100,200:NEXT", "20 ON 2 GOTO 30,40", "30 PRINT \"NON\"",
      "40 PRINT \"OUI\":END", "100 PRINT \"UN\";:RETURN", "200 PRINT \"DEUX\";:RETURN"},
     {"UNDEUXOUI"}},
    {"print zones, TAB and SPC",
     {"10 PRINT \"A\",\"B\",\"C\",\"D\",\"E\"", "20 PRINT TAB(5);\"T\";SPC(3);\"S\"",
      "30 PRINT \"X\";:PRINT POS(0)"},
     {"A               B               C               D", "E", "     T   S", "X 1"},
     {},
     true},
    {"print zones, TAB and SPC in both BASICs",
     {"10 PRINT \"A\",\"B\",\"C\",\"D\",\"E\"", "20 PRINT TAB(5);\"T\";SPC(3);\"S\""},
     {"A               B               C               D", "E", "     T   S"}},
    // Past the width of the screen TAB and SPC go on into the next row; a TAB to
    // a column already passed prints nothing.
    {"TAB and SPC past the width",
     {"10 PRINT \"A\";TAB(70);\"B\":PRINT \"C\";SPC(66);\"D\"",
      "20 PRINT TAB(60);\"E\";TAB(3);\"F\";TAB(64);\"G\""},
     {"A", "      B", "C", "   D", std::string(60, ' ') + "EF", "G"}},
    // VAL passes over the spaces between the digits as program text does.
    {"VAL with spaces inside the number",
     {"10 PRINT VAL(\"1 2\");VAL(\" - 3 . 5\");VAL(\"1 E2\");VAL(\"2 X\");VAL(\" \")"},
     {" 12 -3.5  1  2  0"}},
    // RETURN goes on past the whole GOSUB statement, whatever follows its line
    // number up to the next ':' or the line's end (GOSUB 100"NOTE), for ON ...
    // GOSUB too, however the list ends.
    {"RETURN after the whole GOSUB statement",
     {"10 GOSUB 100\"A NOTE", "20 GOSUB 100:PRINT \"B\";",
      "30 ON 2 GOSUB 200,100\"X\":PRINT \"C\";", "40 ON 1 GOSUB 100,200 NOTE:PRINT \"D\";",
      "50 IF 1 THEN GOSUB 200 REMARK", "60 PRINT:END", "100 PRINT \"S\";:RETURN",
      "200 PRINT \"Z\";:RETURN"},
     {"SSBSCSDZ"}},
    // Two statements need a ':' between them (ERRORS has the syntax errors), but
    // PRINT's items may follow each other without a separator, empty statements
    // and a ':' at the end of a line are nothing, THEN starts a statement.
    {"what the separator rule accepts",
     {"10 A=1:B$=\"Q\":PRINT A\"X\"B$;\"A\"A::PRINT", "20 IF A THEN PRINT \"T\";:IF 0 THEN 99",
      "30 FOR I=1 TO 2:PRINT I;:NEXT:", "40 PRINT:A=2:"},
     {" 1 XQA 1", "T 1  2"}},
    // VAL, INPUT and READ take &H text as the constant reads it.
    {"VAL, INPUT and READ with &H",
     {"10 PRINT VAL(\"&H1F\");VAL(\"-&h10\");VAL(\"&HFFFF\");VAL(\"&H1FZ\");VAL(\"&HZ\")",
      "20 READ A:INPUT B,C:PRINT A;B;C", "30 DATA &HA"},
     {" 31 -16  65535  31  0", "? &H1F,-&hff", " 10  31 -255"},
     {"&H1F,-&hff"},
     true},
};

class BasicLanguage : public FirmwareTest {};

TEST_F(BasicLanguage, ProgramsPrintWhatTheDialectPrints)
{
    for (const bool eight : BOTH_BASICS)
        for (const BasicTranscript& t : TRANSCRIPTS)
            expect_transcript(t, eight);
}

// INPUT: a prompt, several answers on one line or on further "??" lines, a bad
// number asked again, extra answers ignored, an empty answer keeps the value.
TEST_F(BasicLanguage, InputTakesTypedAnswers)
{
    const FirmwareRun r = run("--basic 14k --screen",
                              {"10 A=7:INPUT \"NOM\";N$:INPUT A,B:PRINT N$;A+B",
                               "20 INPUT C:PRINT C*2", "30 INPUT D,E$:INPUT A:PRINT D;E$;A", "CLS",
                               "RUN", "DUPONT", "3", "4", "X", "-1.5E1", "1,\"Z, Y\",9", ""});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PRET", "RUN", "NOM? DUPONT", "? 3", "?? 4", "DUPONT 7",
                                        "? X", "?RECOMMENCEZ", "? -1.5E1", "-30", "? 1,\"Z, Y\",9",
                                        "?SURPLUS IGNORE", "?", " 1 Z, Y 3", "PRET"}))
        << screen_text(r);
}

// After ?RECOMMENCEZ the whole INPUT statement starts again, its prompt
// included, even when the bad answer came on a "??" line; spaces between the
// digits of an answer are passed over.
TEST_F(BasicLanguage, InputAsksAgainWithItsPrompt)
{
    const FirmwareRun r = run("--basic 14k --screen", {"10 INPUT \"COMBIEN\";A,B:PRINT A;B", "CLS",
                                                       "RUN", "X", "1 2", "3 X", "4", "5 0"});
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PRET", "RUN", "COMBIEN? X", "?RECOMMENCEZ",
                                                       "COMBIEN? 1 2", "?? 3 X", "?RECOMMENCEZ",
                                                       "COMBIEN? 4", "?? 5 0", " 4  50", "PRET"}))
        << screen_text(r);
}

// RENUM [new[,old[,step]]]: every kind of jump follows its line (GOTO, GOSUB,
// THEN n, IF ... GOTO, ON ... GOTO / GOSUB lists, RUN n), numbers in REM, DATA
// and strings do not; a target that names no line stays, with a warning line;
// the program runs as before.
const std::vector<std::string> RENUM_PROGRAM = {"10 X=0:GOSUB 100",
                                                "20 ON X GOTO 30,40:GOTO 50",
                                                "30 PRINT \"T\";:X=2:GOTO 20",
                                                "40 IF X=2 THEN 50",
                                                "45 PRINT \"NON\"",
                                                "50 X=X+1:IF X<4 GOTO 20",
                                                "60 ON X-3 GOSUB 200:IF X=4 THEN GOTO 80",
                                                "70 GOTO 777",
                                                "80 PRINT \"FIN\":END",
                                                "100 X=1:PRINT \"S\";:RETURN",
                                                "200 PRINT \"O\";:RETURN:REM GOTO 10",
                                                "210 DATA \"GOTO 10\",20",
                                                "220 RUN 10"};

TEST_F(BasicLanguage, RenumFollowsEveryJump)
{
    std::vector<std::string> typed = RENUM_PROGRAM;
    for (const char* line : {"CLS", "RUN", "RENUM", "RUN"})
        typed.push_back(line);
    const FirmwareRun r = run("--basic 14k --screen", typed);
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PRET", "RUN", "STOFIN", "PRET", "RENUM",
                                                       "?LIGNE INEXISTANTE 777 EN LIGNE 80", "PRET",
                                                       "RUN", "STOFIN", "PRET"}))
        << screen_text(r);

    typed = RENUM_PROGRAM;
    for (const char* line : {"RENUM 100,,5", "CLS", "LIST"})
        typed.push_back(line);
    const FirmwareRun listed = run("--basic 14k --screen", typed);
    EXPECT_EQ(listed.text_rows(),
              (std::vector<std::string>{
                  "LIST", "100 X=0:GOSUB 145", "105 ON X GOTO 110,115:GOTO 125",
                  "110 PRINT \"T\";:X=2:GOTO 105", "115 IF X=2 THEN 125", "120 PRINT \"NON\"",
                  "125 X=X+1:IF X<4 GOTO 105", "130 ON X-3 GOSUB 150:IF X=4 THEN GOTO 140",
                  "135 GOTO 777", "140 PRINT \"FIN\":END", "145 X=1:PRINT \"S\";:RETURN",
                  "150 PRINT \"O\";:RETURN:REM GOTO 10", "155 DATA \"GOTO 10\",20", "160 RUN 100",
                  "PRET"}))
        << screen_text(listed);

    // From line 100 on only; lines before must stay below the new numbers. (The
    // top rows have scrolled off.)
    typed = RENUM_PROGRAM;
    for (const char* line :
         {"RENUM 1000,100", "CLS", "LIST 80-", "RUN", "RENUM 10,20", "RENUM 10,,0"})
        typed.push_back(line);
    const FirmwareRun part = run("--basic 14k --screen", typed);
    EXPECT_EQ(part.text_rows(),
              (std::vector<std::string>{"80 PRINT \"FIN\":END", "1000 X=1:PRINT \"S\";:RETURN",
                                        "1010 PRINT \"O\";:RETURN:REM GOTO 10",
                                        "1020 DATA \"GOTO 10\",20", "1030 RUN 10", "PRET", "RUN",
                                        "STOFIN", "PRET", "RENUM 10,20", "QUANTITE ILLEGALE",
                                        "PRET", "RENUM 10,,0", "QUANTITE ILLEGALE", "PRET"}))
        << screen_text(part);
}

// &H constants as in Microsoft's BASICs, 0 to FFFF in either case: values in
// expressions, listed back in hexadecimal; more than 16 bits overflow when the
// line is typed, a lone & is no constant (LIST and PRET have scrolled off).
TEST_F(BasicLanguage, HexadecimalConstants)
{
    const FirmwareRun r =
        run("--basic 14k --screen",
            {"10 A=&H1F:B=&hff+&H10:PRINT A;B;&HFFFF;&H0;-&HC800",
             "20 IF A=&H001F THEN PRINT &H7FFF AND &HF0", "30 POKE &H3000,&HA5:PRINT PEEK(12288)",
             "CLS", "LIST", "RUN", "PRINT &H10000", "PRINT &HG"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"10 A=&H1F:B=&HFF+&H10:PRINT A;B;&HFFFF;&H0;-&HC800",
                                        "20 IF A=&H1F THEN PRINT &H7FFF AND &HF0",
                                        "30 POKE &H3000,&HA5:PRINT PEEK(12288)", "PRET", "RUN",
                                        " 31  271  65535  0 -51200", " 240", " 165", "PRET",
                                        "PRINT &H10000", "DEPASSEMENT DE CAPACITE", "PRET",
                                        "PRINT &HG", "ERREUR DE SYNTAXE", "PRET"}))
        << screen_text(r);
}

// A logical line holds 255 characters, four rows of the screen, in both
// BASICs (BASIC 8K reads its lines through the monitor's line input, into the
// same buffer): stored whole, listed whole across the rows, run to its end. A
// longer one (program line, direct command or INPUT answer) is refused and
// nothing of it is kept; the 256th key is not even echoed.
TEST_F(BasicLanguage, LongLinesAreKeptWholeOrRefused)
{
    struct Dialect {
        bool eight;
        const char* prompt;
        const char* too_long;
        const char* redo;
    };
    const Dialect dialects[] = {{false, "PRET", "LIGNE TROP LONGUE", "?RECOMMENCEZ"},
                                {true, "READY", "?LL ERROR", "?REDO FROM START"}};
    const std::string tail = "\":FOR A=1 TO 2:FOR B=1 TO 3:PRINT B;:NEXT B,A";
    const std::string line = "10 A$=\"" + std::string(255 - 7 - tail.size(), 'X') + tail;
    ASSERT_EQ(line.size(), 255u);
    for (const Dialect& d : dialects) {
        const FirmwareRun r =
            run_basic(d.eight, "--screen",
                      {line, "15 REM " + std::string(249, 'Y'), "20 PRINT LEN(A$)",
                       "PRINT " + std::string(250, '1'), "CLS", "LIST 10-15", "RUN"});
        const std::vector<std::string> rows = r.text_rows();
        ASSERT_EQ(rows.size(), 10u) << screen_text(r);
        EXPECT_EQ(rows[1], "LIST 10-15");
        EXPECT_EQ(rows[2] + rows[3] + rows[4] + rows[5], line) << screen_text(r);
        EXPECT_EQ(rows[6], d.prompt);
        EXPECT_EQ(rows[8], " 1  2  3  1  2  3  203") << screen_text(r);
        EXPECT_EQ(rows[9], d.prompt);

        const FirmwareRun refused =
            run_basic(d.eight, "--screen",
                      {"15 REM " + std::string(249, 'Y'), "PRINT " + std::string(250, '1'),
                       "10 PRINT 1", "CLS", "LIST"});
        EXPECT_EQ(refused.text_rows(),
                  (std::vector<std::string>{d.prompt, "LIST", "10 PRINT 1", d.prompt}))
            << screen_text(refused);
        const FirmwareRun errors =
            run_basic(d.eight, "--screen", {"CLS", "15 REM " + std::string(249, 'Y')});
        EXPECT_EQ(errors.text_rows(),
                  (std::vector<std::string>{d.prompt, "15 REM " + std::string(57, 'Y'),
                                            std::string(64, 'Y'), std::string(64, 'Y'),
                                            std::string(63, 'Y'), d.too_long, d.prompt}))
            << screen_text(errors);

        const FirmwareRun input = run_basic(d.eight, "--screen",
                                            {"10 INPUT A$:PRINT LEN(A$)", "CLS", "RUN",
                                             std::string(256, 'Z'), std::string(255, 'Z')});
        const std::vector<std::string> out = input.text_rows();
        ASSERT_EQ(out.size(), 15u) << screen_text(input);
        EXPECT_EQ(out[6], "Z"); // "? " and the 255 characters taken: the fifth row
        EXPECT_EQ(out[7], d.redo);
        EXPECT_EQ(out[12], "Z");
        EXPECT_EQ(out[13], " 255");
        EXPECT_EQ(out[14], d.prompt);
    }
}

// Jumps keep the address of their line once found; editing the program (lines
// moving in memory) must not send them to the old places.
TEST_F(BasicLanguage, JumpsFollowTheLinesAfterEdits)
{
    const FirmwareRun r =
        run("--basic 14k --screen", {"10 GOSUB 40:GOTO 30", "20 PRINT \"NON\"",
                                     "30 PRINT \"FIN\":END", "40 PRINT \"SUB\";:RETURN", "CLS",
                                     "RUN", "5 REM UNE LIGNE QUI DEPLACE TOUTES LES AUTRES", "RUN",
                                     "30 PRINT \"AUTRE\"", "GOTO 10"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{
                  "PRET", "RUN", "SUBFIN", "PRET", "5 REM UNE LIGNE QUI DEPLACE TOUTES LES AUTRES",
                  "RUN", "SUBFIN", "PRET", "30 PRINT \"AUTRE\"", "GOTO 10", "SUBAUTRE", "SUB",
                  "RETURN SANS GOSUB EN LIGNE 40", "PRET"}))
        << screen_text(r);
}

// A jump's kept line address is forgotten whatever moves the lines: 256 edits
// after a run (a count of them would wrap to "nothing changed"), a line
// deleted before a direct GOTO, a program saved with addresses gone stale and
// loaded into a machine that has just run another.
TEST_F(BasicLanguage, JumpsFindTheirLinesAgainAfterEveryChange)
{
    const std::vector<std::string> program = {"10 GOSUB 40:GOTO 30", "20 PRINT \"NON\"",
                                              "30 PRINT \"FIN\":END", "40 PRINT \"SUB\";:RETURN"};
    for (const bool eight : BOTH_BASICS) {
        std::vector<std::string> edits = program;
        edits.push_back("RUN");
        edits.insert(edits.end(), 256, "5 REM");
        edits.insert(edits.end(), {"CLS", "RUN"});
        const FirmwareRun r = run_basic(eight, "--screen", edits);
        EXPECT_EQ(r.text_rows(), rows_for(eight, {"PRET", "RUN", "SUBFIN", "PRET"}))
            << "256 edits" << (eight ? " (8K)" : "") << "\n"
            << screen_text(r);

        std::vector<std::string> deleted = program;
        deleted.insert(deleted.end(), {"25 REM UNE LIGNE DE PLUS", "RUN", "25", "CLS", "GOTO 10"});
        const FirmwareRun d = run_basic(eight, "--screen", deleted);
        EXPECT_EQ(d.text_rows(), rows_for(eight, {"PRET", "GOTO 10", "SUBFIN", "PRET"}))
            << "line deleted" << (eight ? " (8K)" : "") << "\n"
            << screen_text(d);

        write("j.k7", "");
        std::vector<std::string> stale = program;
        stale.insert(stale.begin(), "5 REM UNE LIGNE QUI DEPLACE LES AUTRES");
        stale.insert(stale.end(), {"RUN", "5", "CSAVE \"J\""});
        const FirmwareRun saved = run_basic(eight, "--tape j.k7 --tape-writable", stale);
        ASSERT_EQ(saved.status, 0) << saved.err;
        const FirmwareRun loaded =
            run_basic(eight, "--tape j.k7 --screen",
                      {"10 GOTO 20", "20 END", "RUN", "CLS", "CLOAD \"J\"", "GOTO 10", "RUN"});
        EXPECT_EQ(loaded.text_rows(), rows_for(eight, {"PRET", "CLOAD \"J\"", "PRET", "GOTO 10",
                                                       "SUBFIN", "PRET", "RUN", "SUBFIN", "PRET"}))
            << "loaded" << (eight ? " (8K)" : "") << "\n"
            << screen_text(loaded);
    }
}

// AUTO offers the line numbers until an empty line; TRON shows each line run.
TEST_F(BasicLanguage, AutoNumbersLinesAndTronTraces)
{
    const FirmwareRun r =
        run("--basic 14k --screen", {"AUTO 100,5", "PRINT \"A\";", "PRINT \"B\"", "", "CLS", "LIST",
                                     "TRON", "RUN", "TROFF", "RUN"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PRET", "LIST", "100 PRINT \"A\";", "105 PRINT \"B\"",
                                        "PRET", "TRON", "PRET", "RUN", "[100]A[105]B", "PRET",
                                        "TROFF", "PRET", "RUN", "AB", "PRET"}))
        << screen_text(r);
}

// LIST puts the spaces back around keywords and lists ranges.
TEST_F(BasicLanguage, ListShowsTheLinesAsTheyRead)
{
    const FirmwareRun r = run("--basic 14k --screen",
                              {"20 FORI=1TO10STEP2:IFA$=\"X\"THEN20", "10 REM  LE DEBUT",
                               "30 PRINTA;B:X=NOTA AND B<=C:GOSUB100", "40 DATA 1, 2,X:? 1.5E3",
                               "25 PRINT", "25", "CLS", "LIST", "LIST -20", "LIST 30-"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{
                  "PRET", "LIST", "10 REM  LE DEBUT", "20 FOR I=1 TO 10 STEP 2:IF A$=\"X\" THEN 20",
                  "30 PRINT A;B:X=NOT A AND B<=C:GOSUB 100", "40 DATA 1, 2,X:PRINT 1500", "PRET",
                  "LIST -20", "10 REM  LE DEBUT", "20 FOR I=1 TO 10 STEP 2:IF A$=\"X\" THEN 20",
                  "PRET", "LIST 30-", "30 PRINT A;B:X=NOT A AND B<=C:GOSUB 100",
                  "40 DATA 1, 2,X:PRINT 1500", "PRET"}))
        << screen_text(r);
}

// Both BASICs list a line alike: a space around a keyword after a name, a
// number, a quote or ')', none inside <= >= <>, none after a keyword that ends
// in ( or $, none after a function before its '('; REM and DATA text as typed.
TEST_F(BasicLanguage, ListSpacesKeywordsAlikeInBothBasics)
{
    const struct {
        const char* typed;
        const char* listed;
    } LINES[] = {
        {"10 IFX<>Y THENPRINT(X)", "10 IF X<>Y THEN PRINT (X)"},
        {"20 A$=LEFT$(B$,2)+CHR$(65):PRINTSGN(X)", "20 A$=LEFT$(B$,2)+CHR$(65):PRINT SGN(X)"},
        {"30 IF(A)>=B OR\"X\"<=A$ THEN10", "30 IF (A)>=B OR \"X\"<=A$ THEN 10"},
        {"40 PRINT-1;.5;X$;TAB(3)\"A\"SPC(2)", "40 PRINT -1;.5;X$;TAB(3)\"A\" SPC(2)"},
        {"50 A=B AND NOT C:GOTO10:REM  X<>Y", "50 A=B AND NOT C:GOTO 10:REM  X<>Y"},
        {"60 DATA  A<=B:X=ABS(-2)*INT(3.5):ON X GOSUB10,20",
         "60 DATA  A<=B:X=ABS(-2)*INT(3.5):ON X GOSUB 10,20"},
        {"70 IFA$=\"X\"ORB$<>\"Y\"THEN70", "70 IF A$=\"X\" OR B$<>\"Y\" THEN 70"},
        {"80 PRINT\"A\"TAB(2)\"B\";X\"C\"", "80 PRINT \"A\" TAB(2)\"B\";X\"C\""},
    };
    for (const bool eight : BOTH_BASICS) {
        std::vector<std::string> typed;
        std::vector<std::string> expected = {eight ? "READY" : "PRET", "LIST"};
        for (const auto& line : LINES) {
            typed.push_back(line.typed);
            expected.push_back(line.listed);
        }
        expected.push_back(eight ? "READY" : "PRET");
        typed.push_back("CLS");
        typed.push_back("LIST");
        const FirmwareRun r = run_basic(eight, "--screen", typed);
        EXPECT_EQ(r.text_rows(), expected) << (eight ? "8K\n" : "14K\n") << screen_text(r);
    }
}

} // namespace
