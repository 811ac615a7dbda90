// The stack view (return addresses named by the symbols, with their calls) and
// the watch expressions (registers, flags, bytes and words, by label too).
#include <gtest/gtest.h>

#include "cpu_test_machine.h"
#include "debugger/stack_view.h"
#include "debugger/stepping.h"
#include "debugger/symbols.h"
#include "debugger/watch.h"

namespace {

class StackAndWatch : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        symbols_reset_state();
        debugger_reset_state();
        set_watch_address(-1);
    }
    void TearDown() override
    {
        symbols_reset_state();
        debugger_reset_state();
        CleanMachine::TearDown();
    }
};

TEST_F(StackAndWatch, ReturnAddressesAreNamedWithTheirCalls)
{
    // 1000 JSR 1100; 1100 BSR 1110; 1110 PSHA, then stopped.
    poke(0x1000, {0xBD, 0x11, 0x00});
    poke(0x1100, {0x8D, 0x0E});
    poke(0x1110, {0x36, 0x01});
    add_symbol_text("MAIN = $1000\nOUTER = $1100\nINNER = $1110\n");
    cpu.pc = 0x1000;
    cpu.s = 0x01FF;
    cpu.a = 0x5A;
    cpu.cc = CC_I;
    for (int i = 0; i < 3; ++i)
        debugger_step();
    ASSERT_EQ(cpu.pc, 0x1111);
    ASSERT_EQ(cpu.s, 0x01FA);
    const std::vector<StackLine> lines = stack_view(5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "01FB  5A"); // the pushed A
    EXPECT_EQ(lines[1].return_address, 0x1102);
    EXPECT_EQ(lines[1].text, "01FC  11  -> 1102 OUTER+2");
    EXPECT_EQ(lines[1].call_address, 0x1100);
    EXPECT_EQ(lines[3].return_address, 0x1003);
    EXPECT_EQ(lines[3].text, "01FE  10  -> 1003 MAIN+3");
    EXPECT_EQ(lines[3].call_address, 0x1000);
    EXPECT_EQ(lines[4].return_address, -1);
    // Never past the end of RAM, where BASIC's stack starts.
    cpu.s = static_cast<uint16_t>(memory.ram_limit - 3);
    EXPECT_EQ(stack_view().size(), 2u);
    cpu.s = 0xFFFD;
    EXPECT_TRUE(stack_view().empty());
}

TEST_F(StackAndWatch, WatchExpressionsShowRegistersFlagsBytesAndWords)
{
    add_symbol_text("CURSOR = $00FC\n");
    cpu = Cpu6800{0x41, 0x02, 0x2100, 0x01FF, 0xC000, CC_Z | CC_I};
    memory.ram[0x00FC] = 0x12;
    memory.ram[0x00FD] = 0x34;
    memory.ram[0x0100] = 0x41;
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"x", "X = $2100 (8448)"},
        {"A", "A = $41 (65) 'A'"},
        {"D", "D = $4102 (16642)"},
        {"Z", "Z = 1"},
        {"[CURSOR]", "[CURSOR] = $12 (18)"},
        {"w[cursor]", "W[CURSOR] = $1234 (4660)"},
        {"[$0100]", "[$0100] = $41 (65) 'A'"},
    };
    for (const auto& c : cases) {
        WatchExpression watch;
        std::string error;
        ASSERT_TRUE(parse_watch(c.text, watch, error)) << c.text << ": " << error;
        EXPECT_EQ(watch_line(watch), c.line) << c.text;
    }
    for (const char* bad : {"", "Q", "[NOWHERE]", "WX", "W[", "A=1"}) {
        WatchExpression watch;
        std::string error;
        EXPECT_FALSE(parse_watch(bad, watch, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
