// Running under the debugger: Exec in its three modes, the break tests after each
// instruction, the run tick's budget, and step over, step out and run to line.
#include <gtest/gtest.h>

#include "cpu_test_machine.h"
#include "debugger/stepping.h"

namespace {

// Tests how a run under the debugger starts, pauses and stops. start_execution, start_step_out and
// start_run_to set up a run, debugger_run_tick carries it on one budget at a time, and the
// TickOutcome tells why it stopped and which instruction to list. A single step finishes inside
// start_execution, which then returns false. The break boxes are this global, read by the debugger
// through a callback, so a test can change them between ticks.
BreakTypes boxes;
BreakTypes checked_boxes()
{
    return boxes;
}

class DebuggerRun : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        debugger_reset_state();
        debugger.open = true;
        // Set after debugger_reset_state, so the reset cannot undo it. The debugger keeps the
        // function rather than a copy of the boxes.
        debugger.break_types = checked_boxes;
        // The fields are exec, read and write in that order; a box left ticked by an earlier test
        // would stop later runs.
        boxes = BreakTypes{false, false, false};
        cpu.s = 0x01FF;
        cpu.cc = CC_I; // no periodic interrupt in the way
    }
    void TearDown() override
    {
        debugger_reset_state();
        CleanMachine::TearDown();
    }
    // Runs ticks until the run stops (or gives up after many).
    TickOutcome run_until_stop()
    {
        // Several programs here end in a branch to itself, so a stop that fails to come must not
        // hang the test. The outcome returned is that of the stopping tick alone, and its
        // instruction count leaves out earlier ticks.
        for (int tick = 0; tick < 100; ++tick) {
            TickOutcome outcome = debugger_run_tick();
            if (outcome.stopped) return outcome;
        }
        return TickOutcome{false, cpu.pc, STOP_NONE, 0, -1};
    }
};

TEST_F(DebuggerRun, NextStepRunsOneInstruction)
{
    poke(0x1000, {0x86, 0x41, 0xC6, 0x42});
    cpu.pc = 0x1000;
    // False means that nothing is left running: the one instruction was executed within this call.
    // The At address is still stored, both in the watch and in the settings.
    EXPECT_FALSE(start_execution(RUN_NEXT_STEP, 0x1002));
    EXPECT_EQ(cpu.pc, 0x1002);
    EXPECT_EQ(cpu.a, 0x41);
    EXPECT_EQ(memory.watch_address, 0x1002);
    EXPECT_EQ(settings.debug_at_address, 0x1002);
    EXPECT_FALSE(debugger.running);
}

TEST_F(DebuggerRun, GoWithNoBoxRunsTheWholeBudgetAndOn)
{
    poke(0x1000, {0x20, 0xFE}); // BRA to itself
    cpu.pc = 0x1000;
    // The branch is fetched from the At address again and again, yet with no box ticked none of
    // these hits stops the run.
    EXPECT_TRUE(start_execution(RUN_GO, 0x1000));
    const TickOutcome outcome = debugger_run_tick();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.instructions, RUN_TICK_INSTRUCTIONS);
    EXPECT_TRUE(debugger.running);
    stop_execution();
    EXPECT_FALSE(debugger.running);
    EXPECT_EQ(debugger_run_tick().instructions, 0);
}

TEST_F(DebuggerRun, AnExecutionBreakStopsBeforeTheInstructionButNotAtTheFirst)
{
    // 1000 INCA, 1001 BRA 1000: the At address is PC, so it runs first.
    poke(0x1000, {0x4C, 0x20, 0xFD});
    cpu.pc = 0x1000;
    boxes.exec = true;
    start_execution(RUN_GO, 0x1000);
    const TickOutcome outcome = run_until_stop();
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reason, STOP_EXEC);
    EXPECT_EQ(outcome.listing_start, 0x1000);
    EXPECT_EQ(cpu.pc, 0x1000);
    EXPECT_EQ(cpu.a, 1);
    // INCA and BRA. The second arrival at 0x1000 stops before INCA, which is why A is still 1.
    EXPECT_EQ(outcome.instructions, 2);
}

TEST_F(DebuggerRun, DataBreaksStopAfterTheInstructionThatTouchedTheAddress)
{
    // 1000 LDAA $2000; 1003 STAA $2001; 1006 BRA 1006
    poke(0x1000, {0xB6, 0x20, 0x00, 0xB7, 0x20, 0x01, 0x20, 0xFE});
    const struct {
        int at;
        BreakTypes types;
        bool stops;
        StopReason reason;
        int listing_start, pc;
    } cases[] = {
        {0x2001, {false, false, true}, true, STOP_WRITE, 0x1003, 0x1006},
        {0x2001, {false, true, false}, false, STOP_NONE, 0, 0},
        {0x2000, {false, true, false}, true, STOP_READ, 0x1000, 0x1003},
        // The opcode fetch of the instruction at the At address is a read.
        {0x1003, {false, true, false}, true, STOP_READ, 0x1003, 0x1006},
    };
    for (const auto& c : cases) {
        cpu.pc = 0x1000;
        boxes = c.types;
        // The second row never stops and leaves its run active on the branch at 1006; starting
        // again with pc back at 1000 replaces that run.
        start_execution(RUN_GO, c.at);
        const TickOutcome outcome = debugger_run_tick();
        EXPECT_EQ(outcome.stopped, c.stops) << std::hex << c.at;
        // A row that does not stop has only placeholders in its remaining columns.
        if (!c.stops) continue;
        EXPECT_EQ(outcome.reason, c.reason) << std::hex << c.at;
        EXPECT_EQ(outcome.listing_start, c.listing_start) << std::hex << c.at;
        EXPECT_EQ(cpu.pc, c.pc) << std::hex << c.at;
    }
}

TEST_F(DebuggerRun, BoxesAreReadAtTheHitSoAChangeDuringARunCounts)
{
    poke(0x1000, {0xB7, 0x20, 0x00, 0x20, 0xFB}); // STAA $2000; BRA 1000
    cpu.pc = 0x1000;
    start_execution(RUN_GO, 0x2000);
    EXPECT_FALSE(debugger_run_tick().stopped);
    // Ticked between two ticks without a new start_execution. The first tick has already passed
    // the store many times without stopping.
    boxes.write = true;
    const TickOutcome outcome = debugger_run_tick();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reason, STOP_WRITE);
    EXPECT_EQ(outcome.listing_start, 0x1000);
}

// 1000 JSR 1100; 1003 NOP. 1100 LDAA #1; 1102 STAA $2000; 1105 RTS.
class StepOver : public DebuggerRun {
  protected:
    void SetUp() override
    {
        DebuggerRun::SetUp();
        // After the NOP at 1003 comes a branch to itself at 1004, so a step that misses its target
        // spins there instead of running on into empty RAM.
        poke(0x1000, {0xBD, 0x11, 0x00, 0x01, 0x20, 0xFE});
        poke(0x1100, {0x86, 0x01, 0xB7, 0x20, 0x00, 0x39});
        cpu.pc = 0x1000;
    }
};

TEST_F(StepOver, AJsrStopsAtTheReturnWhateverTheBoxes)
{
    // True, because the subroutine still has to run in the ticks that follow. Nothing touches
    // 0x3000, so the At break cannot end the step early.
    EXPECT_TRUE(start_execution(RUN_STEP_OVER, 0x3000));
    const TickOutcome outcome = run_until_stop();
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reason, STOP_TARGET);
    EXPECT_EQ(cpu.pc, 0x1003);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(cpu.s, 0x01FF);
    // The At break stays what the box says.
    EXPECT_EQ(memory.watch_address, 0x3000);
    EXPECT_EQ(settings.debug_at_address, 0x3000);
}

TEST_F(StepOver, TheAtBreakStaysActiveDuringTheStep)
{
    boxes.write = true;
    start_execution(RUN_STEP_OVER, 0x2000);
    const TickOutcome outcome = run_until_stop();
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.reason, STOP_WRITE);
    // The store inside the subroutine ends the step before the return at 1003 is reached.
    EXPECT_EQ(outcome.listing_start, 0x1102);
}

TEST_F(StepOver, AnythingButACallIsOneInstruction)
{
    // An RTS, an LDAA and a NOP. The NOP comes last because the final check expects the address
    // after it.
    const int starts[] = {0x1105, 0x1100, 0x1003};
    for (int start : starts) {
        cpu.pc = static_cast<uint16_t>(start);
        // RTS raises S before each byte it pulls, so from 0x01FD it takes 0x10 and 0x03 and
        // returns to 0x1003.
        cpu.s = 0x01FD;
        memory.ram[0x01FE] = 0x10;
        memory.ram[0x01FF] = 0x03;
        EXPECT_FALSE(start_execution(RUN_STEP_OVER, 0x3000)) << std::hex << start;
        EXPECT_FALSE(debugger.running);
    }
    EXPECT_EQ(cpu.pc, 0x1004);
}

TEST_F(StepOver, ARecursiveCallPassingTheReturnAddressDoesNotStop)
{
    // 1200: DECB; BEQ 1206; BSR 1200; 1206 RTS. Called from 1000 with B = 3, the
    // inner calls return to 1206 too, before the outer one returns to 1003.
    poke(0x1000, {0xBD, 0x12, 0x00});
    poke(0x1200, {0x5A, 0x27, 0x02, 0x8D, 0xFB, 0x39});
    // DECB runs three times with two BSRs in between, so S falls to 0x01F9 with three return
    // addresses on the stack. Three RTS then bring it back to 0x01FF, the last one returning to
    // 1003.
    cpu.b = 3;
    start_execution(RUN_STEP_OVER, 0x3000);
    ASSERT_TRUE(run_until_stop().stopped);
    EXPECT_EQ(cpu.pc, 0x1003);
    EXPECT_EQ(cpu.s, 0x01FF);
    EXPECT_EQ(cpu.b, 0);
}

TEST_F(StepOver, NextStepDuringARunEndsItAndStepsOnce)
{
    poke(0x1000, {0x20, 0xFE});
    start_execution(RUN_GO, 0x3000);
    debugger_run_tick();
    // The run is still active here, since its tick only used up the budget on the self loop.
    EXPECT_FALSE(start_execution(RUN_NEXT_STEP, 0x3000));
    EXPECT_FALSE(debugger.running);
}

TEST_F(DebuggerRun, StepOutStopsWhenTheCurrentSubroutineReturns)
{
    // 1000 JSR 1100; 1003 BRA 1003. 1100 PSHA; JSR 1200; PULA; RTS. 1200 NOP; RTS.
    poke(0x1000, {0xBD, 0x11, 0x00, 0x20, 0xFE});
    poke(0x1100, {0x36, 0xBD, 0x12, 0x00, 0x32, 0x39});
    poke(0x1200, {0x01, 0x39});
    cpu.pc = 0x1000;
    // S goes from 0x01FF to 0x01FD with the call, to 0x01FC with the push and to 0x01FA with the
    // inner call. The first step out ends with S at 0x01FC.
    debugger_step(); // into 1100
    debugger_step(); // PSHA
    debugger_step(); // into 1200
    ASSERT_EQ(cpu.pc, 0x1200);
    EXPECT_TRUE(start_step_out());
    TickOutcome outcome = run_until_stop();
    EXPECT_EQ(outcome.reason, STOP_RETURN);
    EXPECT_EQ(cpu.pc, 0x1104);
    // PULA raises S to 0x01FD while still inside 1100, so a rise of S alone is not yet the return.
    start_step_out(); // out of 1100, over its PULA
    outcome = run_until_stop();
    EXPECT_EQ(outcome.reason, STOP_RETURN);
    EXPECT_EQ(cpu.pc, 0x1003);
    EXPECT_EQ(cpu.s, 0x01FF);
}

TEST_F(DebuggerRun, RunToStopsWhenPcReachesTheLine)
{
    poke(0x1000, {0x4C, 0x81, 0x05, 0x26, 0xFB, 0x01}); // INCA; CMPA #5; BNE 1000; NOP
    cpu.pc = 0x1000;
    start_run_to(0x1005);
    const TickOutcome outcome = run_until_stop();
    EXPECT_EQ(outcome.reason, STOP_TARGET);
    EXPECT_EQ(cpu.a, 5);
    // Five rounds of INCA, CMPA and BNE; the fifth BNE falls through, and the run stops before the
    // NOP.
    EXPECT_EQ(outcome.instructions, 15);
}

} // namespace
