// The console as the keyboard simulation drives it: every typed character is
// read and echoed, in both configurations.
#include "firmware_harness.h"

namespace {

class FirmwareConsole : public FirmwareTest {};

// Four numbered remark lines of 50 characters each: 200 characters, upper and
// lower case, digits and signs.
std::vector<std::string> two_hundred_characters()
{
    std::vector<std::string> lines;
    const std::string words = "The quick brown fox, 0123456789 (+-*/) jumps;";
    for (int n = 1; n <= 4; ++n) {
        std::string line = std::to_string(n * 10) + " REM " + words;
        line.resize(50, '!');
        lines.push_back(line);
    }
    return lines;
}

TEST_F(FirmwareConsole, TypedTextIsEchoedWithoutLosingACharacter)
{
    struct Case {
        const char* args;
        std::vector<std::string> before; // typed first, to reach a line input
    };
    const Case cases[] = {{"--basic 14k", {}}, {"--basic 8k", {"b"}}};
    for (const Case& c : cases) {
        std::vector<std::string> typed = c.before;
        const std::vector<std::string> lines = two_hundred_characters();
        typed.insert(typed.end(), lines.begin(), lines.end());
        const FirmwareRun r = run(std::string(c.args) + " --screen", typed);
        ASSERT_EQ(r.status, 0) << c.args << r.err;
        for (const std::string& line : lines)
            EXPECT_TRUE(r.shows_part(line)) << c.args << ": \"" << line << "\" missing\n"
                                            << screen_text(r);
    }
}

// Editing a line that wraps on the last row, where the screen scrolls under
// it: ten steps left, a character inserted, two deleted.
TEST_F(FirmwareConsole, EditingAWrappedLineAtTheBottomOfTheScreen)
{
    struct Case {
        const char* basic;
        std::string lead_in;           // brings the line input to the last row
        std::vector<std::string> tail; // the last rows expected
    };
    std::string remarks;
    for (int n = 1; n <= 14; ++n)
        remarks += std::to_string(n) + " REM\r\n";
    const std::string a(40, 'a');
    const Case cases[] = {
        {"14k", remarks, {a + std::string(24, 'b'), std::string(5, 'b')}},
        {"8k", "b\r\n" + remarks, {a + std::string(24, 'b'), std::string(5, 'b')}},
    };
    for (const Case& c : cases) {
        write("typed.txt", c.lead_in + a + std::string(30, 'b'));
        std::string presses;
        long at = 100000;
        auto press = [&](const char* code) {
            presses += " --press " + std::to_string(at) + ":" + code;
            at += 50000;
        };
        for (int i = 0; i < 10; ++i)
            press("0B");
        press("DA");
        press("08");
        press("08");
        const FirmwareRun r =
            run(std::string("--basic ") + c.basic + " --screen --type typed.txt" + presses);
        ASSERT_EQ(r.status, 0) << c.basic << r.err;
        const std::vector<std::string> rows = r.text_rows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()), c.tail) << c.basic << "\n"
                                                                                << screen_text(r);
        EXPECT_EQ(r.screen.back(), c.tail.back()) << c.basic << ": the line is on the last row";
    }
}

} // namespace
