// The BASIC view on a program typed into BASIC 14K as the runner types it: the
// listing, the variables, the current line, and a breakpoint on a line.
#include <gtest/gtest.h>

#include <string>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/basic_view.h"
#include "debugger/breakpoints.h"
#include "debugger/stepping.h"
#include "debugger/symbols.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "tests/core/clean_machine.h"

namespace {

class BasicView : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        debugger_reset_state();
        breakpoints_reset_state();
        load_firmware_symbols(1);
        hard_reset();
        run_slice(2000000); // the boot, up to the prompt
        if (symbol_address("KWTAB") < 0) GTEST_SKIP() << "no firmware symbols";
    }
    void TearDown() override
    {
        debugger_reset_state();
        breakpoints_reset_state();
        symbols_reset_state();
        start_clean_machine();
    }
    // As the runner's --type does: the keyboard simulation, step after step.
    static void type(const std::string& text)
    {
        load_text_bytes(text);
        keysim_use_firmware_addresses();
        key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
        key_simulation.state = SIM_TYPING;
        for (int step = 0; step < 10000 && key_simulation.state != SIM_IDLE; ++step)
            keyboard_simulation_step();
        run_slice(1000000); // the last line entered, or what it started run
    }
    // The last key of a command handed over as a key press, so that what it
    // starts runs under the debugger rather than inside a typing step.
    static void press(int code)
    {
        memory.io[io_index(IO_KEY_DATA)] = static_cast<uint8_t>(code);
        memory.io[io_index(IO_KEY_STATUS)] = 0x80;
    }
};

const char* const PROGRAM = "10 A=5:B%=-3\r"
                            "20 NAME$=\"PROTEUS\"\r"
                            "30 FOR I=1 TO 3:PRINT I*2.5:NEXT\r"
                            "40 IF A>2 THEN GOTO 30\r";

TEST_F(BasicView, ListingOfATypedProgram)
{
    type(PROGRAM);
    const std::vector<BasicLine> lines = basic_program();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 10);
    EXPECT_EQ(lines[0].address, BASIC_TXTTAB);
    EXPECT_EQ(lines[0].text, "A=5:B%=-3");
    EXPECT_EQ(lines[1].text, "NAME$=\"PROTEUS\"");
    EXPECT_EQ(lines[2].text, "FOR I=1 TO 3:PRINT I*2.5:NEXT");
    EXPECT_EQ(lines[3].number, 40);
    EXPECT_EQ(lines[3].text, "IF A>2 THEN GOTO 30");
    EXPECT_EQ(basic_current_line(), -1); // direct mode
}

TEST_F(BasicView, VariablesAfterARun)
{
    type("10 A=5:B%=-3:C=0.25\r20 NAME$=\"PROTEUS\":N1=1E6\rRUN\r");
    const std::vector<BasicVariable> variables = basic_variables();
    auto value_of = [&](const std::string& name) -> std::string {
        for (const BasicVariable& v : variables)
            if (v.name == name) return v.value;
        return "missing";
    };
    EXPECT_EQ(value_of("A"), "5");
    EXPECT_EQ(value_of("C"), "0.25");
    EXPECT_EQ(value_of("B%"), "-3");
    EXPECT_EQ(value_of("NA$"), "\"PROTEUS\"");
    EXPECT_EQ(value_of("N1"), "1000000");
    EXPECT_EQ(value_of("Z"), "missing"); // still 0
}

TEST_F(BasicView, ALineBreakpointStopsAsTheLineStarts)
{
    type("10 A=1\r20 A=A+1\r30 IF A<5 THEN 20\r40 END\rRUN");
    Breakpoint entry;
    std::string error;
    ASSERT_TRUE(parse_breakpoint("L 20 A=1 #3", entry, error)) << error; // A is the register here
    entry.condition = Condition{};
    breakpoints.entries.push_back(entry);
    press('\r');
    debugger.open = true;
    start_execution(RUN_GO, -1);
    TickOutcome outcome{};
    for (int tick = 0; tick < 100 && !outcome.stopped; ++tick)
        outcome = debugger_run_tick();
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reason, STOP_LIST);
    EXPECT_EQ(basic_current_line(), 20);
    // The third time line 20 starts, A is 3 (it has run twice).
    EXPECT_EQ(basic_number(BASIC_FASTVAR), 3.0);
    EXPECT_EQ(breakpoints.entries[0].hits, 3);
}

TEST_F(BasicView, TheLayoutIsTheFirmwares)
{
    EXPECT_EQ(symbol_address("CURLIN"), BASIC_CURLIN);
    EXPECT_EQ(symbol_address("CURLPTR"), BASIC_CURLPTR);
    EXPECT_EQ(symbol_address("VARTAB"), BASIC_VARTAB);
    EXPECT_EQ(symbol_address("ARYTAB"), BASIC_ARYTAB);
    EXPECT_EQ(symbol_address("FASTVAR"), BASIC_FASTVAR);
    EXPECT_EQ(symbol_address("TXTTAB"), BASIC_TXTTAB);
}

} // namespace

namespace {

// BASIC 8K in the same view: its own keyword table and 4-byte numbers (A to Z
// in fixed slots as in 14K), through its own symbol file, and a line break that
// stops at full speed too.
class Basic8kView : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        debugger_reset_state();
        breakpoints_reset_state();
        machine_configuration.basic_option = BASIC_8K;
        hard_reset();
        load_firmware_symbols(BASIC_8K);
        run_slice(2000000);
        if (symbol_address("KWTAB") < 0) GTEST_SKIP() << "no firmware symbols";
        type("B\r"); // from the monitor into BASIC
    }
    void TearDown() override
    {
        debugger_reset_state();
        breakpoints_reset_state();
        symbols_reset_state();
        machine_configuration.basic_option = BASIC_14K;
        start_clean_machine();
    }
    static void type(const std::string& text)
    {
        load_text_bytes(text);
        keysim_use_firmware_addresses();
        key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
        key_simulation.state = SIM_TYPING;
        for (int step = 0; step < 10000 && key_simulation.state != SIM_IDLE; ++step)
            keyboard_simulation_step();
        run_slice(1000000);
    }
};

TEST_F(Basic8kView, ListingVariablesLineAndItsLayout)
{
    EXPECT_TRUE(basic_present());
    EXPECT_EQ(symbol_address("CURLIN"), BASIC_CURLIN);
    EXPECT_EQ(symbol_address("VARTAB"), BASIC_VARTAB);
    EXPECT_EQ(symbol_address("ARYTAB"), BASIC_ARYTAB);
    EXPECT_EQ(symbol_address("FASTVAR"), BASIC_FASTVAR); // A to Z, as in 14K
    EXPECT_EQ(symbol_address("TXTTAB"), BASIC_TXTTAB);

    type("10 A=5:C=0.25:N1=1E6\r20 PRINT A*2\r30 IF A<8 THEN A=A+1:GOTO 20\rRUN\r");
    const std::vector<BasicLine> lines = basic_program();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].number, 20);
    EXPECT_EQ(lines[1].text, "PRINT A*2");
    EXPECT_EQ(lines[2].text, "IF A<8 THEN A=A+1:GOTO 20");
    const std::vector<BasicVariable> variables = basic_variables();
    auto value_of = [&](const std::string& name) -> std::string {
        for (const BasicVariable& v : variables)
            if (v.name == name) return v.value;
        return "missing";
    };
    EXPECT_EQ(value_of("A"), "8");
    EXPECT_EQ(value_of("C"), "0.25");
    EXPECT_EQ(value_of("N1"), "1000000");

    // RUN again under the debugger, at full speed: line 20 stops it the third time.
    for (bool history : {true, false}) {
        SCOPED_TRACE(history ? "instruction by instruction" : "by the break marks");
        breakpoints_reset_state();
        Breakpoint entry;
        std::string error;
        ASSERT_TRUE(parse_breakpoint("L 20 #3", entry, error)) << error;
        breakpoints.entries.push_back(entry);
        load_text_bytes("RUN\r");
        keysim_use_firmware_addresses();
        key_simulation.state = SIM_TYPING;
        debugger_reset_state();
        debugger.open = true;
        debugger.record_history = history;
        start_execution(RUN_GO, -1);
        TickOutcome outcome{};
        for (int tick = 0; tick < 200 && !outcome.stopped; ++tick)
            outcome = debugger_run_cycles(78000);
        ASSERT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.reason, STOP_LIST);
        EXPECT_EQ(basic_current_line(), 20);
        for (const BasicVariable& v : basic_variables())
            if (v.name == "A") EXPECT_EQ(v.value, "7"); // 5, 6, then 7 the third time
        // The program runs to its end before the next round types RUN again.
        stop_execution();
        keysim_stop();
        run_slice(2000000);
    }
}

} // namespace
