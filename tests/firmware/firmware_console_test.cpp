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

} // namespace
