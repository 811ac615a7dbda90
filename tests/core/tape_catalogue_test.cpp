// The tape's records as the one reader finds them, the catalogue lines and where a
// listed program starts, and the text a host hands the keyboard simulation,
// converted to the machine's codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine_text.h"
#include "machine/tape_catalogue.h"
#include "machine/tape_records.h"

namespace {

std::vector<std::string> catalogue(const std::string& tape)
{
    std::vector<std::string> texts;
    for (const CatalogueLine& line :
         tape_catalogue(reinterpret_cast<const uint8_t*>(tape.data()), int(tape.size())))
        texts.push_back(line.text);
    return texts;
}

std::string padded(std::string start, size_t size)
{
    start.resize(size, '\0');
    return start;
}

TEST(TapeCatalogueTest, LinesForEveryMarker)
{
    struct Case {
        std::string tape;
        std::vector<std::string> lines;
    };
    std::string at_1000(1000, '\0');
    at_1000 += "TZGAME\r";
    at_1000 = padded(at_1000, 1100);
    const Case cases[] = {
        {"", {}},
        {padded("TZABC", 44), {}}, // too short for a catalogue
        {padded("TZABC", 45), {"0000 : ABC"}},
        {padded("TZAB\r", 60), {"0000 : AB"}},
        {padded("TZAB8BCD", 60), {"0000 : AB8BC"}},
        {at_1000, {"0001 : GAME"}},
        {padded(std::string(40, '\0') + "TZ\xC1\xDF\x98\r", 60), {"0000 : aé█"}},
        {padded("TZONE\rxxTZTWO\r", 60), {"0000 : ONE", "0000 : TWO"}},
        {padded(std::string(50, 'x') + "TZ", 52), {"0000 : "}}, // at the very end
    };
    for (const Case& c : cases)
        EXPECT_EQ(catalogue(c.tape), c.lines) << c.tape.size();
}

TEST(TapeCatalogueTest, ProgramStartsAtItsLeader)
{
    // A first program ends at 600; the second's leader begins there, its marker
    // at 700: counter 0001 (512) would land inside the first program.
    std::string tape(40, '\0');
    tape += "TZONE\r";
    tape.resize(600, 'D');
    tape.resize(700, '\0');
    tape += "TZTWO\r";
    tape.resize(900, 'D');
    const auto* data = reinterpret_cast<const uint8_t*>(tape.data());
    const std::vector<CatalogueLine> lines = tape_catalogue(data, int(tape.size()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "0001 : TWO");
    EXPECT_EQ(catalogue_program_start(data, int(tape.size()), lines[0].marker), 0);
    EXPECT_EQ(catalogue_program_start(data, int(tape.size()), lines[1].marker), 600);
    tape[699] = 'x'; // no leader: the marker itself
    EXPECT_EQ(catalogue_program_start(data, int(tape.size()), 700), 700);
}

TEST(TapeRecordsTest, EncodedRecordsReadBackAndDamageIsNamed)
{
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    const std::vector<uint8_t> first = encode_tape_record("DATA", TAPE_RECORD_MEMORY, 0x2000, data);
    const std::vector<uint8_t> second = encode_tape_record("JEU", TAPE_RECORD_BASIC, 0, {1, 2, 3});
    std::vector<uint8_t> tape = first;
    tape.insert(tape.end(), second.begin(), second.end());

    const std::vector<TapeRecord> records = tape_records(tape);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].good) << records[0].problem;
    EXPECT_EQ(records[0].offset, size_t(TAPE_LEADER_BYTES));
    EXPECT_EQ(records[0].name, "DATA");
    EXPECT_EQ(records[0].start, 0x2000);
    EXPECT_EQ(records[0].data, data);
    EXPECT_EQ(records[1].name, "JEU");
    EXPECT_EQ(records[1].type, TAPE_RECORD_BASIC);
    EXPECT_GE(records[1].offset, records[0].end);

    struct Case {
        size_t at; // the byte changed (from the first record's start), or cut there
        bool cut;
        const char* problem;
    };
    const size_t header = TAPE_LEADER_BYTES + 2 + 4 + 1; // the first block's length
    const Case cases[] = {
        {TAPE_LEADER_BYTES + 4, true, "the name is cut short"},
        {header + 4, false, "bad checksum in the header block"},
        {header + 14 + 20, false, "bad checksum in data block 1"},
        {header + 14 + 20, true, "data block 1 is damaged or cut short"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged(first.begin(), first.end());
        if (c.cut)
            damaged.resize(c.at);
        else
            damaged[c.at] ^= 0x01; // still a valid half-byte character
        const std::vector<TapeRecord> found = tape_records(damaged);
        ASSERT_EQ(found.size(), 1u) << c.problem;
        EXPECT_FALSE(found[0].good) << c.problem;
        EXPECT_EQ(found[0].problem, c.problem);
    }

    // A marker inside a name: a line of the catalogue, not a record of the tool.
    const std::vector<uint8_t> inner = encode_tape_record("ATZB", TAPE_RECORD_MEMORY, 0, {9});
    EXPECT_EQ(tape_records(inner).size(), 1u);
    EXPECT_EQ(tape_records(inner, TAPE_RECORDS_EVERY_MARKER).size(), 2u);
}

TEST(MachineTextTest, HostTextBecomesTheKeyboardsCodes)
{
    struct Case {
        std::string text;
        std::string codes;
    };
    const Case cases[] = {
        {"10 PRINT \"A\"\r\n", "10 PRINT \"A\"\r"},
        {"a~`{", "\xC1\xDE\xC0\xDB"},
        {"L1\nL2\rL3\r\n\r\n", "L1\rL2\rL3\r\r"}, // every line end one return
        {"A\tB\x01\x7F", "AB"},                   // controls and DEL left out
        {std::string("A\0B", 3), "A B"},
        {"caf\xC3\xA9 \xC3\xA0 \xE2\x94\x80\xE2\x97\x8F", "\xC3\xC1\xC6\xDF  \x80\x9F"}, // UTF-8
        {"\xEF\xBB\xBFOK", "OK"},                    // a byte-order mark is no character
        {"caf\xE9 \xE0 \x80", "\xC3\xC1\xC6\xDF  "}, // Windows-1252
        {"\xC3\xA9\xE9", "\xDF"},                    // not UTF-8 as a whole: Ã and © left out
        {"\xF0\x9F\x98\x80!", "!"},                  // an emoji: left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(machine_codes_from_text(c.text), c.codes) << c.text;
}

TEST(MachineTextTest, CodesShowAsTheScreenDrawsThem)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{0x0D, ""},  {0x41, "A"}, {0x61, "A"}, {0x20, " "}, {0xC1, "a"},
                 {0xE1, "a"}, {0xDF, "é"}, {0x80, "─"}, {0xBF, "●"}, {0xC0, "█"}};
    for (const auto& c : cases)
        EXPECT_EQ(machine_code_utf8(c.code), c.text) << c.code;
}

} // namespace
