// The hard reset and the program reset of both configurations, and the addresses
// that other parts of the emulator rely on.
#include "firmware_harness.h"

namespace {

// The number in front of " octets libres" on the 14K banner, -1 when missing.
int free_bytes(const FirmwareRun& r)
{
    for (const std::string& row : r.screen) {
        const size_t at = row.find(" octets libres");
        if (at != std::string::npos) return std::stoi(row.substr(0, at));
    }
    return -1;
}

class FirmwareBoot : public FirmwareTest {};

TEST_F(FirmwareBoot, BasicFourteenKShowsTheFrenchBannerWithTheFreeMemory)
{
    const FirmwareRun small = run("--basic 14k --ram 16k --cycles 3000000 --screen");
    const FirmwareRun large = run("--basic 14k --ram 32k --cycles 3000000 --screen");
    for (const FirmwareRun* r : {&small, &large}) {
        ASSERT_EQ(r->status, 0) << r->err;
        EXPECT_EQ(r->screen.at(0), "PROTEUS III - BASIC 14K") << screen_text(*r);
        EXPECT_GT(free_bytes(*r), 0) << screen_text(*r);
        // Under the banner the interpreter has shown its prompt.
        EXPECT_GE(r->text_rows().size(), 3u) << screen_text(*r);
    }
    EXPECT_EQ(free_bytes(large) - free_bytes(small), 16384);
}

TEST_F(FirmwareBoot, EightKShowsTheMonitorBannerAndWaitsAtItsPrompt)
{
    for (const char* ram : {"16k", "32k"}) {
        const FirmwareRun r =
            run(std::string("--basic 8k --ram ") + ram + " --cycles 3000000 --screen");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PBUG Rev. 03.03", "B: BASIC", "*"}))
            << ram << "\n"
            << screen_text(r);
    }
}

// RAMTOP and the tick counter live in the console's direct page; the key status
// that reads $FF after the reset has been cleared.
TEST_F(FirmwareBoot, FindsTheRamSizeCountsTicksAndClearsTheKeyStatus)
{
    struct Case {
        const char* args;
        int ramtop_high;
    };
    const Case cases[] = {{"--basic 14k --ram 16k", 0x40},
                          {"--basic 14k --ram 32k", 0x80},
                          {"--basic 8k --ram 16k", 0x40},
                          {"--basic 8k --ram 32k", 0x80}};
    for (const Case& c : cases) {
        const FirmwareRun r = run(std::string(c.args) + " --cycles 3000000 --dump 00E0-00E5");
        const std::vector<int> bytes = r.dumped();
        ASSERT_EQ(bytes.size(), 6u) << c.args << r.out << r.err;
        EXPECT_EQ(bytes[4], c.ramtop_high) << c.args;
        EXPECT_EQ(bytes[5], 0) << c.args;
        // 3,000,000 cycles hold 58 periods of 51,200 cycles.
        const int ticks = (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
        EXPECT_GE(ticks, 50) << c.args;
        EXPECT_LE(ticks, 59) << c.args;

        const FirmwareRun keys = run(std::string(c.args) + " --cycles 500000 --dump 8007-8007");
        EXPECT_EQ(keys.dumped(), std::vector<int>{0}) << c.args;
    }
}

// The keyboard simulation sets PC to the read instruction while the firmware is
// in its wait loop; the shapes of both routines are fixed.
TEST_F(FirmwareBoot, KeyboardRoutinesSitAtTheirPinnedAddresses)
{
    const FirmwareRun fourteen = run("--basic 14k --dump C9C8-C9D1");
    // LDAA $8006, BRA, TST $8007, BPL back to the TST.
    EXPECT_EQ(fourteen.dumped(), (std::vector<int>{0xB6, 0x80, 0x06, 0x20, fourteen.dumped().at(4),
                                                   0x7D, 0x80, 0x07, 0x2A, 0xFB}));
    const FirmwareRun eight = run("--basic 8k --dump F830-F836");
    // LDAA 6,X (X = $8000), RTS, TST 7,X, BPL back to the TST.
    EXPECT_EQ(eight.dumped(), (std::vector<int>{0xA6, 0x06, 0x39, 0x6D, 0x07, 0x2A, 0xFC}));
    // BASIC 8K keeps the 14K shape at the 14K addresses.
    const FirmwareRun basic8k = run("--basic 8k --dump C9C8-C9D1");
    EXPECT_EQ(basic8k.dumped(), (std::vector<int>{0xB6, 0x80, 0x06, 0x20, basic8k.dumped().at(4),
                                                  0x7D, 0x80, 0x07, 0x2A, 0xFB}));
}

TEST_F(FirmwareBoot, VectorsPointIntoTheirImages)
{
    struct Case {
        const char* basic;
        int low;
    };
    for (const Case& c : {Case{"14k", 0xC800}, Case{"8k", 0xF800}}) {
        const FirmwareRun r = run(std::string("--basic ") + c.basic + " --dump FFF8-FFFF");
        const std::vector<int> bytes = r.dumped();
        ASSERT_EQ(bytes.size(), 8u) << c.basic;
        for (int i = 0; i < 8; i += 2) {
            const int vector = bytes[i] * 256 + bytes[i + 1];
            EXPECT_GE(vector, c.low) << c.basic << " vector " << i;
            EXPECT_LT(vector, 0xFFF8) << c.basic << " vector " << i;
        }
    }
}

// The Panic button (the program reset) goes back to the prompt, keeping what is
// on the screen above it.
TEST_F(FirmwareBoot, ProgramResetReturnsToThePrompt)
{
    const FirmwareRun fresh = run("--basic 14k --cycles 3000000 --screen");
    const std::string prompt = fresh.last_row();
    ASSERT_FALSE(prompt.empty());
    write("half.txt", "10 half a line");
    FirmwareRun r = run("--basic 14k --screen --type half.txt --panic 200000");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows_part("10 half a line")) << screen_text(r);
    EXPECT_EQ(r.last_row(), prompt) << screen_text(r);

    write("half.txt", "d 200");
    r = run("--basic 8k --screen --type half.txt --panic 200000");
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PBUG Rev. 03.03", "B: BASIC", "*d 200", "*"}))
        << screen_text(r);
}

// Printer-only output (the mode of LIST#2) inhibits the screen and the keyboard
// until the Panic button, which gives both back.
TEST_F(FirmwareBoot, ProgramResetEndsPrinterOnlyOutput)
{
    // Output mode $82 from the monitor: the prompt that follows goes to the
    // printer, keys are ignored; after the reset a key pressed is echoed again.
    const FirmwareRun r =
        run("--basic 8k --screen --panic 300000 --press 600000:41", {"m e6 82", "d 200"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PBUG Rev. 03.03", "B: BASIC", "*m e6 82", "*A"}))
        << screen_text(r);
    EXPECT_EQ(read("kestrelix-printer.txt"), "*");
}

// Whatever a program wrote over the monitor's and the console's direct page and
// the boot stack, the Panic button gives the prompt back and the commands work.
TEST_F(FirmwareBoot, ProgramResetOfTheMonitorTrustsNoVariable)
{
    std::string garbage;
    for (int i = 0; i < 32; ++i)
        garbage += " FF";
    std::string keys;
    long at = 600000;
    for (const char c : std::string("D F800 F807\r")) {
        char key[32];
        std::snprintf(key, sizeof key, " --press %ld:%02X", at, c);
        keys += key;
        at += 100000;
    }
    const FirmwareRun r = run("--basic 8k --screen --panic 300000" + keys,
                              {"m 1c0" + garbage + garbage, "m c0" + garbage + garbage});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows_part("*D F800 F807")) << screen_text(r);
    EXPECT_TRUE(r.shows_part("F800 7E ")) << screen_text(r);
    EXPECT_EQ(r.last_row(), "*") << screen_text(r);
}

} // namespace
