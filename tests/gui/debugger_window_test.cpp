// The debugger window as a user drives it: F9 and the menu, the pause it holds,
// the register boxes, Exec in its modes run by the main window's tick, the patch
// group, the binary loader, copying a list to the clipboard, its keys and size.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/stepping.h"
#include "gui_fixture.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/main_window.h"
#include "machine/key_queue.h"
#include "machine/memory.h"
#include "settings/qt/file_chooser.h"

namespace {

// Every helper is static, so the captureless lambdas in the tests can call them too. dialog()
// dereferences debugger_window.dialog, which is null until F9 or the menu opens the window and
// null again after reject(): open the window before any helper that takes a control id.
class DebuggerWindowTest : public MainWindowTest {
  protected:
    static KxDialog& dialog() { return *debugger_window.dialog; }
    static void press_f9() { send_key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, 75); }
    // Sends the command a control would send, with no mouse event. It does not change the
    // control's own state: for a check box, call check_control first, then click, and the handler
    // finds the new state.
    static void click(int id) { dialog().send(DIALOG_COMMAND, id); }
    static void type_into(int id, const char* text) { set_control_text(dialog(), id, text); }
    // A run goes through the main window's own tick.
    static void run_tick() { timer_tick(); }
    // Reads the debugger's own flag, not a QTimer. A run started by Exec stays pending until a
    // test calls run_tick(), so a test decides how many ticks the machine gets.
    static bool timer_running() { return debugger.running; }
    // A small program in RAM: 1000 LDAA #$41; 1002 JSR 1100; 1005 BRA 1005.
    // 1100 STAA $2000; 1103 RTS.
    static void load_program()
    {
        // At 1005, 20 FE branches by -2 from 1007, back to 1005 itself. A run that nothing stops
        // therefore always ends its tick with PC at 1005.
        const uint8_t main[] = {0x86, 0x41, 0xBD, 0x11, 0x00, 0x20, 0xFE};
        const uint8_t sub[] = {0xB7, 0x20, 0x00, 0x39};
        std::copy(std::begin(main), std::end(main), memory.ram + 0x1000);
        std::copy(std::begin(sub), std::end(sub), memory.ram + 0x1100);
        cpu.pc = 0x1000;
        // With S at 01FF, JSR pushes the return address 1005 as 05 at 01FF and 10 at 01FE, and
        // leaves S at 01FD. The stack and follow-S tests count on these addresses.
        cpu.s = 0x01FF;
        // Masks the maskable interrupts, so that none diverts the program and the PC values the
        // tests expect stay exact.
        cpu.cc |= CC_I;
    }
};

// Three rules in turn: a second opening gives the same window, closing lifts the pause only if
// opening set it, and closing clears the watch address.
TEST_F(DebuggerWindowTest, OneWindowThatHoldsThePauseWhileOpen)
{
    ASSERT_FALSE(host_state.paused);
    press_f9();
    ASSERT_NE(debugger_window.dialog, nullptr);
    KxDialog* first = debugger_window.dialog;
    EXPECT_TRUE(host_state.paused);
    EXPECT_EQ(dialog().windowTitle().toStdString(), message_text(MESSAGE_DEBUGGER_TITLE));
    press_f9();
    run_command(COMMAND_DEBUGGER);
    // The same pointer after F9 and after the menu command: both bring back the open window
    // instead of making a second one.
    EXPECT_EQ(debugger_window.dialog, first);
    // The pause key does nothing while the window is open.
    run_command(COMMAND_PAUSE);
    EXPECT_TRUE(host_state.paused);
    dialog().reject(); // Escape or the close box
    EXPECT_EQ(debugger_window.dialog, nullptr);
    EXPECT_FALSE(host_state.paused);

    // A watch set by Exec goes with the window, from the page table too: the
    // watched page would otherwise stay on the slow path.
    press_f9();
    // Pages are indexed by the high byte of the address: 1234 >> 8 is 12. A null entry there sends
    // reads of the page round the direct table, where the watch can see them.
    set_watch_address(0x1234);
    ASSERT_EQ(memory_pages.read[0x12], nullptr);
    dialog().reject();
    EXPECT_EQ(memory.watch_address, -1);
    EXPECT_NE(memory_pages.read[0x12], nullptr);

    // Opened while paused, it leaves the machine paused.
    set_paused(1);
    // The pause was there before the window, so closing must not lift it, unlike the first close
    // above, where the window had set the pause itself.
    run_command(COMMAND_DEBUGGER);
    dialog().reject();
    EXPECT_TRUE(host_state.paused);
}

TEST_F(DebuggerWindowTest, RegisterBoxesShowApplyAndDiscard)
{
    // The values are A, B, X, S, PC and the flags. D0 is 1101 0000: the two top bits are not
    // shown, and the other six, H I N Z V C, read 0 1 0 0 0 0, which is the text the flags box
    // must hold.
    cpu = Cpu6800{0x41, 0x00, 0x0000, 0x01FF, 0xC003, 0xD0};
    press_f9();
    EXPECT_EQ(control_text(dialog(), DEBUG_PC), "C003");
    EXPECT_EQ(control_text(dialog(), DEBUG_FLAGS), " 0 1 0 0 0 0");
    EXPECT_EQ(list_count(dialog(), DEBUG_PC_LISTING), 20);
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0).substr(0, 4), "C003");
    EXPECT_EQ(list_count(dialog(), DEBUG_PORTS), 2);

    // A box that is no value of its register is refused with the reason, and
    // nothing changes.
    for (const char* bad : {"12G4", "zz", "", "12345"}) {
        // The answerer must exist before the click, because the box is modal and the click returns
        // only once it is answered. A new one in each round starts with no texts, so the count of
        // 1 belongs to this value alone.
        BoxAnswerer ok(QMessageBox::Ok);
        type_into(DEBUG_PC, bad);
        // A valid value in another box: A must still be 41 afterwards, which shows that Apply
        // writes either all the registers or none.
        type_into(DEBUG_A, "00");
        click(DEBUG_APPLY);
        ASSERT_EQ(ok.texts.size(), 1u) << bad;
        EXPECT_NE(ok.texts[0].find("PC"), std::string::npos) << ok.texts[0];
        EXPECT_EQ(cpu.pc, 0xC003) << bad;
        EXPECT_EQ(cpu.a, 0x41) << bad;
    }
    // Blanks around the digits are dropped and fewer than four digits are enough: " 12 " gives
    // 0012.
    type_into(DEBUG_PC, " 12 ");
    type_into(DEBUG_A, "0");
    click(DEBUG_APPLY);
    EXPECT_EQ(cpu.pc, 0x0012);
    EXPECT_EQ(cpu.a, 0x00);
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0).substr(0, 4), "0012");

    // Typing alone leaves the CPU as it is; Discard fills the box again from the register, here
    // 00.
    type_into(DEBUG_B, "77");
    click(DEBUG_DISCARD);
    EXPECT_EQ(control_text(dialog(), DEBUG_B), "00");
    EXPECT_EQ(cpu.b, 0x00);
}

// Walks one program through all the stages of a session, each starting where the one before
// stopped: 1000, 1002, 1100, 1103, then the loop at 1005.
TEST_F(DebuggerWindowTest, BreakOnARoutineRunToItStepAndGoOn)
{
    load_program();
    press_f9();
    EXPECT_TRUE(control_checked(dialog(), DEBUG_MODE_STEP));
    EXPECT_FALSE(control_checked(dialog(), DEBUG_BREAK_EXEC));

    // Next step: one instruction.
    click(DEBUG_EXEC);
    // No tick is needed: a single step runs within the click itself. LDAA #$41 is two bytes long,
    // so PC goes from 1000 to 1002.
    EXPECT_EQ(cpu.pc, 0x1002);
    EXPECT_EQ(control_text(dialog(), DEBUG_A), "41");

    // Go to the routine with an execution break on it.
    type_into(DEBUG_AT, "1100");
    check_control(dialog(), DEBUG_BREAK_EXEC, true);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    EXPECT_TRUE(timer_running());
    // Exec reads the At box as it starts the run; the address needs no Apply of its own.
    EXPECT_EQ(settings.debug_at_address, 0x1100);
    run_tick();
    EXPECT_FALSE(timer_running());
    // An execution break stops before its instruction: PC is on the STAA at 1100, which has not
    // stored anything yet. That leaves room to change A below and see the new value stored.
    EXPECT_EQ(cpu.pc, 0x1100);
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0).substr(0, 4), "1100");

    // Change a register and step through the store.
    type_into(DEBUG_A, "5A");
    click(DEBUG_APPLY);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_STEP);
    click(DEBUG_EXEC);
    // 5A and not 41: Apply had put the new value in the CPU before the step ran.
    EXPECT_EQ(memory.ram[0x2000], 0x5A);
    EXPECT_EQ(cpu.pc, 0x1103);

    // Go on: no break checked, so only Stop ends the run.
    check_control(dialog(), DEBUG_BREAK_EXEC, false);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    // RTS at 1103 returns to 1005 and the program loops there, so a whole tick passes and the run
    // is still on.
    run_tick();
    EXPECT_TRUE(timer_running());
    EXPECT_EQ(cpu.pc, 0x1005);
    click(DEBUG_STOP);
    EXPECT_FALSE(timer_running());
    EXPECT_FALSE(debugger.running);
}

// The step over starts on the JSR, three bytes at 1002, and must stop at 1005 once the routine has
// returned. It needs a stop address of its own, which must not show in the At box: 3000, as typed,
// stays there.
TEST_F(DebuggerWindowTest, StepOverAJsrStopsAfterItAndKeepsTheAtBox)
{
    load_program();
    cpu.pc = 0x1002;
    press_f9();
    type_into(DEBUG_AT, "3000");
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_STEP_OVER);
    click(DEBUG_EXEC);
    EXPECT_TRUE(timer_running());
    // Unlike a plain step, stepping over a call is a run: it starts at the click and ends in the
    // main window's tick.
    run_tick();
    EXPECT_EQ(cpu.pc, 0x1005);
    EXPECT_FALSE(timer_running());
    EXPECT_EQ(control_text(dialog(), DEBUG_AT), "3000");
}

TEST_F(DebuggerWindowTest, PatchGroupRefreshModifyAndLoad)
{
    press_f9();
    EXPECT_EQ(control_text(dialog(), DEBUG_ADDRESS), "F000");
    EXPECT_EQ(list_count(dialog(), DEBUG_MEMORY_DUMP), 256);

    type_into(DEBUG_ADDRESS, "0100");
    type_into(DEBUG_VALUE, "3E");
    // Modify writes the byte and moves the address on by one, 0100 to 0101, so that successive
    // bytes can be typed without touching the address box.
    click(DEBUG_MODIFY);
    EXPECT_EQ(memory.ram[0x0100], 0x3E);
    EXPECT_EQ(control_text(dialog(), DEBUG_ADDRESS), "0101");
    EXPECT_EQ(settings.debug_dump_address, 0x0101);

    // At the very last address both views come out empty instead of wrapping round to 0000.
    type_into(DEBUG_ADDRESS, "FFFF");
    click(DEBUG_REFRESH);
    EXPECT_EQ(list_count(dialog(), DEBUG_MEMORY_DUMP), 0);
    EXPECT_EQ(list_count(dialog(), DEBUG_MEMORY_LISTING), 0);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kx_debugger_load_" + std::to_string(::getpid()) + ".bin"))
                                 .string();
    // The text is written up to its terminating zero, so the file holds exactly three bytes, which
    // land at 0200, 0201 and 0202.
    std::ofstream(path, std::ios::binary) << "\x01\x02\x03";
    // The hook below captures nothing, so it can reach the path only through an object with static
    // storage.
    static std::string chosen;
    chosen = path;
    host_hooks.choose_file = [](int kind, std::string& out) {
        out = chosen;
        // 0 means that a file was chosen and -1 that the dialog was cancelled. Only the kind this
        // button should ask for gets the file; a request for another kind would load nothing and
        // fail the checks below.
        return kind == 7 ? 0 : -1;
    };
    // The address as typed, without Refresh, and the answer in the status line.
    type_into(DEBUG_ADDRESS, "0200");
    click(DEBUG_LOAD_BINARY);
    EXPECT_EQ(memory.ram[0x0200], 0x01);
    EXPECT_EQ(memory.ram[0x0202], 0x03);
    EXPECT_EQ(list_text(dialog(), DEBUG_MEMORY_DUMP, 0).substr(0, 12), "0200\t01\t02\t0");
    char loaded[128];
    // The expected line is built from the same message as the window's, with the number of bytes
    // and the start address, so it holds in either language.
    std::snprintf(loaded, sizeof loaded, message_text(MESSAGE_DEBUGGER_LOADED), 3, "0200");
    EXPECT_EQ(control_text(dialog(), DEBUG_COPY_HINT), loaded);
    std::filesystem::remove(path);
}

TEST_F(DebuggerWindowTest, CtrlCCopiesTheSelectedLinesAndADoubleClickSetsABreakpoint)
{
    load_program();
    press_f9();
    auto* list = qobject_cast<QListWidget*>(dialog_control(dialog(), DEBUG_MEMORY_DUMP));
    ASSERT_NE(list, nullptr);
    list->clearSelection();
    // Rows 1, 3 and 4 leave a gap at 2, which tells a copy of the selected lines from a copy of
    // the range between the first and the last.
    for (int row : {1, 3, 4})
        list->item(row)->setSelected(true);
    // A known text first: a copy that did nothing would leave "before" and fail, whatever an
    // earlier test had put on the clipboard.
    QApplication::clipboard()->setText("before");
    list->setFocus();
    ASSERT_FALSE(list->actions().isEmpty()); // the context menu's Copy, with Ctrl+C
    list->actions().front()->trigger();
    const std::string text = QApplication::clipboard()->text().toStdString();
    std::string expected;
    for (int row : {1, 3, 4}) {
        // The copied text differs from the list's: tabs become spaces, and each line, the last one
        // too, ends in CR LF.
        std::string line = list_text(dialog(), DEBUG_MEMORY_DUMP, row);
        for (char& c : line)
            if (c == '\t') c = ' ';
        expected += line + "\r\n";
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(list->actions().front()->shortcut(), QKeySequence(QKeySequence::Copy));

    // A double click on a line of the PC listing: an execution breakpoint
    // there, and a second one takes it away.
    auto* listing = qobject_cast<QListWidget*>(dialog_control(dialog(), DEBUG_PC_LISTING));
    // The double click carries no position; the handler takes the current row, so this must be set
    // before the notification is sent.
    listing->setCurrentRow(1); // 1002 JSR 1100
    dialog().send(DIALOG_COMMAND, DEBUG_PC_LISTING, NOTIFY_DOUBLE_CLICK);
    // Two lines, because row 0 belongs to the At box; breakpoints of the list start at row 1.
    ASSERT_EQ(list_count(dialog(), DEBUG_BREAKPOINT_LIST), 2);
    EXPECT_EQ(list_text(dialog(), DEBUG_BREAKPOINT_LIST, 1), "[x] X 1002  (0)");
    listing->setCurrentRow(1);
    dialog().send(DIALOG_COMMAND, DEBUG_PC_LISTING, NOTIFY_DOUBLE_CLICK);
    EXPECT_EQ(list_count(dialog(), DEBUG_BREAKPOINT_LIST), 1);
}

// Simulated typing is driven by the same tick as the CPU, so the window's pause must hold both:
// neither the position in the text nor PC may move.
TEST_F(DebuggerWindowTest, TypingWaitsWhileTheWindowIsOpen)
{
    load_text_bytes("10 PRINT 1\r");
    key_simulation.state = SIM_TYPING;
    press_f9();
    const int index = key_simulation.index;
    const Cpu6800 before = cpu;
    timer_tick();
    EXPECT_EQ(key_simulation.index, index);
    EXPECT_EQ(cpu.pc, before.pc);
    dialog().reject();
    // The simulation is global and was left in the middle of its text; without the reset it would
    // go on typing in the tests that follow.
    keysim_reset_state();
}

} // namespace

namespace {

// Adds a program folder of its own to the window's fixture, so that what the debugger keeps on
// disk stays out of the real folder. The process id in the name keeps test runs side by side
// apart.
class DebuggerExtrasTest : public DebuggerWindowTest {
  protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kx_debugger_extra_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        DebuggerWindowTest::SetUp();
        // Set after the base class's SetUp, which could otherwise replace it. It is a plain
        // string, hence the slash at the end.
        program_dir = folder.string() + "/";
    }
    void TearDown() override
    {
        // The base class goes first, so the folder still exists for whatever it does while closing
        // down.
        DebuggerWindowTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    static int breakpoint_lines() { return list_count(dialog(), DEBUG_BREAKPOINT_LIST); }
};

TEST_F(DebuggerExtrasTest, BreakpointsAreAddedToggledRemovedAndKept)
{
    load_program();
    press_f9();
    EXPECT_EQ(breakpoint_lines(), 1); // the At box's
    // A write breakpoint with a condition: it stops on a store to 2000 only while A is 41, which
    // the program's LDAA has just made true.
    type_into(DEBUG_BREAKPOINT_TEXT, "W 2000 A=$41");
    click(DEBUG_BREAKPOINT_ADD);
    ASSERT_EQ(breakpoint_lines(), 2);
    EXPECT_EQ(list_text(dialog(), DEBUG_BREAKPOINT_LIST, 1), "[x] W 2000 A=$41  (0)");
    {
        BoxAnswerer ok(QMessageBox::Ok);
        type_into(DEBUG_BREAKPOINT_TEXT, "Q 1");
        click(DEBUG_BREAKPOINT_ADD);
        // "Q 1" is no breakpoint: one box says so, and the list keeps its two lines.
        ASSERT_EQ(ok.texts.size(), 1u);
    }
    EXPECT_EQ(breakpoint_lines(), 2);

    // Go: the store in the subroutine stops the run, after the instruction.
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    run_tick();
    EXPECT_FALSE(timer_running());
    EXPECT_EQ(cpu.pc, 0x1103);
    // PC has passed the store, yet the listing starts at 1100, the instruction that caused the
    // stop. After an execution break the two are the same.
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0).substr(0, 4), "1100");
    // The number in brackets counts the hits. It starts again from 0 at the next opening, as the
    // line after it shows, while the breakpoint and its state are kept.
    EXPECT_EQ(list_text(dialog(), DEBUG_BREAKPOINT_LIST, 1), "[x] W 2000 A=$41  (1)");

    // Kept for the next opening, disabled.
    list_select(dialog(), DEBUG_BREAKPOINT_LIST, 1, true);
    click(DEBUG_BREAKPOINT_ENABLE);
    dialog().reject();
    press_f9();
    ASSERT_EQ(breakpoint_lines(), 2);
    EXPECT_EQ(list_text(dialog(), DEBUG_BREAKPOINT_LIST, 1), "[ ] W 2000 A=$41  (0)");
    list_select(dialog(), DEBUG_BREAKPOINT_LIST, 1, true);
    click(DEBUG_BREAKPOINT_REMOVE);
    EXPECT_EQ(breakpoint_lines(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "kestrelix-extra.ini"));
}

TEST_F(DebuggerExtrasTest, StepBackRunToLineAndStepOut)
{
    load_program();
    press_f9();
    click(DEBUG_EXEC); // LDAA #$41
    click(DEBUG_EXEC); // JSR 1100
    click(DEBUG_EXEC); // STAA $2000
    EXPECT_EQ(memory.ram[0x2000], 0x41);
    // One line per instruction run, the latest first: row 0 is the STAA at 1100.
    EXPECT_EQ(list_count(dialog(), DEBUG_HISTORY), 3);
    EXPECT_EQ(list_text(dialog(), DEBUG_HISTORY, 0).substr(0, 4), "1100");
    // Undoes the last instruction whole: the byte at 2000 is 00 again, PC is back on the store,
    // and its line leaves the history.
    click(DEBUG_STEP_BACK);
    EXPECT_EQ(memory.ram[0x2000], 0x00);
    EXPECT_EQ(cpu.pc, 0x1100);
    EXPECT_EQ(list_count(dialog(), DEBUG_HISTORY), 2);

    // Runs the store and the RTS, and stops at 1005 where the caller goes on. The return ends it,
    // with no breakpoint set.
    click(DEBUG_STEP_OUT);
    EXPECT_TRUE(timer_running());
    run_tick();
    EXPECT_EQ(cpu.pc, 0x1005);
    EXPECT_FALSE(timer_running());

    // Instructions passed during a run are recorded like single steps: the three clicks undo the
    // RTS, the STAA and the JSR, which brings PC back to 1002.
    click(DEBUG_STEP_BACK);
    click(DEBUG_STEP_BACK);
    click(DEBUG_STEP_BACK);
    ASSERT_EQ(cpu.pc, 0x1002);
    // The listing now starts at 1002, so 1005 is row 1. Row 0 is deselected first, leaving one
    // line to run to.
    list_select(dialog(), DEBUG_PC_LISTING, 0, false);
    list_select(dialog(), DEBUG_PC_LISTING, 1, true); // 1005, after the call
    click(DEBUG_RUN_TO_LINE);
    run_tick();
    EXPECT_EQ(cpu.pc, 0x1005);
}

TEST_F(DebuggerExtrasTest, SymbolsShowInListingsAndBoxes)
{
    load_program();
    const std::string path = (folder / "program.sym").string();
    std::ofstream(path) << "MAIN = $1000\nSTORE = $1100\n";
    static std::string chosen;
    chosen = path;
    host_hooks.choose_file = [](int kind, std::string& out) {
        out = chosen;
        return kind == FILE_KIND_SYMBOLS ? 0 : -1;
    };
    press_f9();
    click(DEBUG_LOAD_SYMBOLS);
    // A label shows twice: after the line at its own address, MAIN at 1000, and in place of the
    // number in an operand, where JSR 1100 reads JSR STORE.
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0), "1000 8641      LDAA  #$41      MAIN:");
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 1).substr(15, 12), "JSR   STORE ");
    type_into(DEBUG_ADDRESS, "STORE");
    // The address box takes a name as well as hexadecimal digits: STORE gives 1100. A name that is
    // not known gets a box, and the dump stays where it was.
    click(DEBUG_REFRESH);
    EXPECT_EQ(settings.debug_dump_address, 0x1100);
    {
        BoxAnswerer ok(QMessageBox::Ok);
        type_into(DEBUG_ADDRESS, "NOWHERE");
        click(DEBUG_REFRESH);
        EXPECT_EQ(ok.texts.size(), 1u);
    }
    EXPECT_EQ(settings.debug_dump_address, 0x1100);
    // Remembered: the next opening loads it again.
    dialog().reject();
    // From here the chooser always cancels, so the label in the next listing can only come from
    // the remembered file.
    host_hooks.choose_file = [](int, std::string&) { return -1; };
    press_f9();
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0), "1000 8641      LDAA  #$41      MAIN:");
    // The firmware's own labels are there too.
    type_into(DEBUG_AT, "INCH");
    check_control(dialog(), DEBUG_BREAK_EXEC, true);
    click(DEBUG_EXEC);
    // Only the lower bound is checked, not the exact address of the label.
    EXPECT_GE(settings.debug_at_address, 0xC800);
}

} // namespace

namespace {

TEST_F(DebuggerExtrasTest, BasicViewShowsTheProgramItsLineAndVariables)
{
    run_slice(2000000); // the boot, up to the prompt
    // Each program line ends in a Return, but RUN does not: the program must not start before the
    // window is open and the breakpoint set.
    load_text_bytes("10 A=1\r20 A=A+1\r30 IF A<5 THEN 20\rRUN");
    keysim_use_firmware_addresses();
    key_simulation.state = SIM_TYPING;
    // Typing is stepped by hand until its text is used up; the limit ends the loop even if the
    // simulation never goes idle.
    for (int step = 0; step < 10000 && key_simulation.state != SIM_IDLE; ++step)
        keyboard_simulation_step();
    run_slice(200000);
    // The Return goes straight into the keyboard registers, the code in one and bit 7 of the other
    // to say that a key is ready. The window's pause then keeps it waiting until Exec.
    memory.io[io_index(IO_KEY_DATA)] = 0x0D; // Return, given once the window is open
    memory.io[io_index(IO_KEY_STATUS)] = 0x80;
    press_f9();
    ASSERT_EQ(list_count(dialog(), DEBUG_BASIC_PROGRAM), 3);
    EXPECT_EQ(list_text(dialog(), DEBUG_BASIC_PROGRAM, 2), "  30 IF A<5 THEN 20");
    EXPECT_EQ(control_text(dialog(), DEBUG_BASIC_LINE),
              message_text(MESSAGE_DEBUGGER_BASIC_DIRECT));

    type_into(DEBUG_BREAKPOINT_TEXT, "L 20");
    click(DEBUG_BREAKPOINT_ADD);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    for (int tick = 0; tick < 50 && timer_running(); ++tick)
        run_tick();
    EXPECT_FALSE(timer_running());
    EXPECT_EQ(list_text(dialog(), DEBUG_BASIC_PROGRAM, 1), "> 20 A=A+1");
    ASSERT_GE(list_count(dialog(), DEBUG_BASIC_VARIABLES), 1);
    EXPECT_EQ(list_text(dialog(), DEBUG_BASIC_VARIABLES, 0), "A = 1");
}

} // namespace

namespace {

// While a run goes on, the keys typed in the main window reach the machine: a
// program that waits for a key and stores it runs on with it.
TEST_F(DebuggerWindowTest, KeysReachTheMachineWhileTheDebuggerRunsIt)
{
    // 1000 LDAA $8007; 1003 BPL 1000; 1005 LDAA $8006; 1008 STAA $2000; 100B BRA 100B
    const uint8_t code[] = {0xB6, 0x80, 0x07, 0x2A, 0xFB, 0xB6, 0x80,
                            0x06, 0xB7, 0x20, 0x00, 0x20, 0xFE};
    // The program polls: BPL goes back to 1000 as long as bit 7 of $8007 is clear. FB is -5,
    // counted from 1005.
    std::copy(std::begin(code), std::end(code), memory.ram + 0x1000);
    cpu.pc = 0x1000;
    cpu.cc |= CC_I;
    memory.io[io_index(IO_KEY_STATUS)] = 0;
    press_f9();
    // The dump is put on 2000 before the run, so that its last check can show the view redrawn by
    // the stop alone.
    type_into(DEBUG_ADDRESS, "2000");
    click(DEBUG_REFRESH);
    type_into(DEBUG_AT, "100B");
    check_control(dialog(), DEBUG_BREAK_EXEC, true);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    run_tick();
    // One tick without a key must leave the program in its loop; otherwise the byte stored later
    // would prove nothing about the key.
    ASSERT_TRUE(debugger.running);
    EXPECT_FALSE(host_state.paused); // the run lifts the window's pause
    key_press(0x41, 0, false);       // A, from the main window's keyboard
    for (int tick = 0; tick < 5 && debugger.running; ++tick)
        run_tick();
    EXPECT_FALSE(debugger.running);
    EXPECT_EQ(cpu.pc, 0x100B);
    // Only that some code arrived is checked; the dump is then compared with whatever byte is in
    // memory.
    ASSERT_NE(memory.ram[0x2000], 0);
    EXPECT_TRUE(host_state.paused);
    // The dump shows the new byte at the stop, without Refresh.
    char line[16];
    std::snprintf(line, sizeof line, "2000\t%02X", memory.ram[0x2000]);
    EXPECT_EQ(list_text(dialog(), DEBUG_MEMORY_DUMP, 0).substr(0, 7), line);
}

TEST_F(DebuggerWindowTest, TheKeysOfTheTradeAndTheirTips)
{
    load_program();
    press_f9();
    dialog().show();
    dialog().activateWindow();
    QApplication::setActiveWindow(&dialog());
    auto key = [](int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The target is looked up again for each event, since the press may move the focus. The
        // keys go to the focused control, as real ones do, so they must work from there and not
        // only on the dialog itself.
        QKeyEvent press(QEvent::KeyPress, qt_key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers);
        QApplication::sendEvent(dialog().focusWidget() ? dialog().focusWidget() : &dialog(),
                                &press);
        QApplication::sendEvent(dialog().focusWidget() ? dialog().focusWidget() : &dialog(),
                                &release);
    };
    key(Qt::Key_F11); // step into: LDAA #$41
    EXPECT_EQ(cpu.pc, 0x1002);
    key(Qt::Key_F10); // step over the JSR
    EXPECT_TRUE(debugger.running);
    run_tick();
    EXPECT_EQ(cpu.pc, 0x1005);
    EXPECT_EQ(memory.ram[0x2000], 0x41);
    // No mode has been chosen in this test, so the key starts a free run without the Go button
    // being checked first.
    key(Qt::Key_F5); // go: runs until Stop
    EXPECT_TRUE(debugger.running);
    click(DEBUG_STOP);
    EXPECT_NE(dialog_control(dialog(), DEBUG_EXEC)->toolTip().indexOf("F5"), -1);
    EXPECT_NE(dialog_control(dialog(), DEBUG_STEP_OUT)->toolTip().indexOf("F11"), -1);
    EXPECT_NE(dialog_control(dialog(), DEBUG_RUN_TO_LINE)->toolTip().indexOf("F10"), -1);
}

TEST_F(DebuggerWindowTest, TheWindowGrowsItsViewsAndTheFrenchBoxesAreFrench)
{
    settings.language = 0;
    press_f9();
    EXPECT_EQ(control_text(dialog(), DEBUG_BREAK_WRITE),
              message_text(MESSAGE_DEBUGGER_CHECK_WRITE));
    EXPECT_EQ(control_text(dialog(), DEBUG_BREAK_READ), "Lecture");
    QWidget* listing = dialog_control(dialog(), DEBUG_PC_LISTING);
    QWidget* dump = dialog_control(dialog(), DEBUG_MEMORY_DUMP);
    QWidget* list = dialog_control(dialog(), DEBUG_BREAKPOINT_LIST);
    // Taken before the resize below, as the later checks compare each view with its own earlier
    // size.
    const QSize listing_before = listing->size(), dump_before = dump->size(),
                list_before = list->size();
    dialog().resize(1600, 1100); // beyond the template whatever the screen
    EXPECT_GT(listing->height(), listing_before.height());
    EXPECT_GT(dump->height(), dump_before.height());
    EXPECT_GT(list->height(), list_before.height());
    EXPECT_GT(list->width(), list_before.width());
    // Nothing overlaps its neighbour below.
    EXPECT_LE(listing->geometry().bottom(),
              dialog_control(dialog(), DEBUG_MEMORY_GROUP)->geometry().top());
    EXPECT_LE(dump->geometry().bottom(),
              dialog_control(dialog(), DEBUG_COPY_HINT)->geometry().top());
}

TEST_F(DebuggerWindowTest, AQuickLoadAsksFirstWhileTheDebuggerIsOpen)
{
    // PC marks the two states: 0100 in the saved one and 0200 in the running one, so it tells
    // whether the load took place.
    cpu.pc = 0x0100;
    main_window_action(COMMAND_QUICK_SAVE)->trigger();
    cpu.pc = 0x0200;
    press_f9();
    {
        BoxAnswerer cancel(QMessageBox::Cancel);
        main_window_action(COMMAND_QUICK_LOAD)->trigger();
        ASSERT_EQ(cancel.texts.size(), 1u);
        EXPECT_EQ(cancel.texts[0], message_text(MESSAGE_DEBUGGER_QUICK_LOAD_CONFIRM));
    }
    // Cancel leaves the machine as it was; OK loads it, and the listing follows to 0100 without
    // Refresh.
    EXPECT_EQ(cpu.pc, 0x0200);
    {
        BoxAnswerer ok(QMessageBox::Ok);
        main_window_action(COMMAND_QUICK_LOAD)->trigger();
    }
    EXPECT_EQ(cpu.pc, 0x0100);
    EXPECT_EQ(list_text(dialog(), DEBUG_PC_LISTING, 0).substr(0, 4), "0100");
}

} // namespace

namespace {

TEST_F(DebuggerWindowTest, StackWatchesCyclesAndChangedRegisters)
{
    load_program();
    press_f9();
    // A watch is an expression: a byte in memory between brackets, or a register such as X. "Q" is
    // neither, so it is refused with a box and not added.
    type_into(DEBUG_WATCH_TEXT, "[$2000]");
    click(DEBUG_WATCH_ADD);
    type_into(DEBUG_WATCH_TEXT, "X");
    click(DEBUG_WATCH_ADD);
    {
        BoxAnswerer ok(QMessageBox::Ok);
        type_into(DEBUG_WATCH_TEXT, "Q");
        click(DEBUG_WATCH_ADD);
        ASSERT_EQ(ok.texts.size(), 1u);
    }
    ASSERT_EQ(list_count(dialog(), DEBUG_WATCHES), 2);
    EXPECT_EQ(list_text(dialog(), DEBUG_WATCHES, 0), "[$2000] = $00 (0)");
    click(DEBUG_EXEC); // LDAA #$41: A changes, B does not
    // A register changed by the last step is marked through its box's style sheet; an empty sheet
    // means unchanged.
    EXPECT_NE(dialog_control(dialog(), DEBUG_A)->styleSheet(), "");
    EXPECT_EQ(dialog_control(dialog(), DEBUG_B)->styleSheet(), "");
    char since[64];
    // LDAA with an immediate operand takes 2 cycles. The message takes the count as text, hence
    // "2" and not a number.
    std::snprintf(since, sizeof since, message_text(MESSAGE_DEBUGGER_CYCLES_SINCE), "2");
    EXPECT_EQ(control_text(dialog(), DEBUG_CYCLES_SINCE_STOP), since);
    click(DEBUG_EXEC); // JSR 1100
    ASSERT_GE(list_count(dialog(), DEBUG_STACK), 2);
    // S is 01FD after the call, so the top byte is at 01FE. It holds 10, and with the 05 above it
    // makes 1005, the address the line shows as a return.
    EXPECT_EQ(list_text(dialog(), DEBUG_STACK, 0), "01FE  10  -> 1005");
    click(DEBUG_EXEC); // STAA $2000: the watch follows
    // The same byte three ways: 41 in hexadecimal, 65 in decimal, and the character A.
    EXPECT_EQ(list_text(dialog(), DEBUG_WATCHES, 0), "[$2000] = $41 (65) 'A'");
    // Kept for the next opening; a double click takes one away.
    dialog().reject();
    press_f9();
    ASSERT_EQ(list_count(dialog(), DEBUG_WATCHES), 2);
    auto* list = qobject_cast<QListWidget*>(dialog_control(dialog(), DEBUG_WATCHES));
    list->setCurrentRow(1);
    dialog().send(DIALOG_COMMAND, DEBUG_WATCHES, NOTIFY_DOUBLE_CLICK);
    EXPECT_EQ(list_count(dialog(), DEBUG_WATCHES), 1);
}

} // namespace

namespace {

TEST_F(DebuggerWindowTest, TheDumpIsTypedOverInPlaceAndFollowsARegister)
{
    load_program();
    press_f9();
    type_into(DEBUG_ADDRESS, "2000");
    click(DEBUG_REFRESH);
    auto* dump = qobject_cast<QListWidget*>(dialog_control(dialog(), DEBUG_MEMORY_DUMP));
    ASSERT_NE(dump, nullptr);
    ASSERT_TRUE(dump->item(0)->flags() & Qt::ItemIsEditable);
    std::string line = dump->item(0)->text().toStdString();
    // The first byte starts at offset 5, after four address digits and a tab.
    line.replace(5, 2, "7E"); // 2000: 7E
    // Changing the item's text signals the list just as the end of an edit in place does, so the
    // byte is written before this call returns.
    dump->item(0)->setText(QString::fromStdString(line));
    EXPECT_EQ(memory.ram[0x2000], 0x7E);
    // Lets work queued by the edit run before the row is read again.
    QApplication::processEvents();
    EXPECT_EQ(list_text(dialog(), DEBUG_MEMORY_DUMP, 0).substr(0, 7), "2000\t7E");
    {
        BoxAnswerer ok(QMessageBox::Ok);
        line = dump->item(0)->text().toStdString();
        line.replace(5, 2, "ZZ");
        dump->item(0)->setText(QString::fromStdString(line));
        ASSERT_EQ(ok.texts.size(), 1u);
    }
    EXPECT_EQ(memory.ram[0x2000], 0x7E);

    // Following S: after the JSR the view starts at the new S.
    type_into(DEBUG_ADDRESS, "s");
    // A register name makes the dump follow that register. Lower case is taken too, and the box
    // then shows "S" and not the address.
    click(DEBUG_REFRESH);
    EXPECT_EQ(settings.debug_dump_address, 0x01FF);
    click(DEBUG_EXEC); // LDAA #$41
    click(DEBUG_EXEC); // JSR 1100: S is 01FD
    // The JSR pushed two bytes, 01FF - 2 = 01FD, and the view moved along with S without another
    // Refresh.
    EXPECT_EQ(settings.debug_dump_address, 0x01FD);
    EXPECT_EQ(control_text(dialog(), DEBUG_ADDRESS), "S");
    EXPECT_EQ(list_text(dialog(), DEBUG_MEMORY_DUMP, 0).substr(0, 4), "01FD");
}

} // namespace

namespace {

TEST_F(DebuggerWindowTest, WithoutTheHistoryARunGoesByTheBreakMarks)
{
    load_program();
    press_f9();
    EXPECT_TRUE(control_checked(dialog(), DEBUG_HISTORY_RECORD));
    click(DEBUG_EXEC); // a step, recorded
    EXPECT_EQ(list_count(dialog(), DEBUG_HISTORY), 1);
    check_control(dialog(), DEBUG_HISTORY_RECORD, false);
    // The box was unchecked just above; this sends its command, which copies the new state into
    // debugger.record_history.
    click(DEBUG_HISTORY_RECORD);
    EXPECT_FALSE(debugger.record_history);
    type_into(DEBUG_BREAKPOINT_TEXT, "W 2000");
    click(DEBUG_BREAKPOINT_ADD);
    check_radio_button(dialog(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_MODE_GO);
    click(DEBUG_EXEC);
    run_tick();
    EXPECT_FALSE(debugger.running);
    EXPECT_EQ(cpu.pc, 0x1103); // after the store, as with the history
    // Still the one step recorded earlier: the run added no line, and turning the recording off
    // did not clear the list.
    EXPECT_EQ(list_count(dialog(), DEBUG_HISTORY), 1);
    // Kept for the next opening.
    dialog().reject();
    press_f9();
    EXPECT_FALSE(control_checked(dialog(), DEBUG_HISTORY_RECORD));
    // The choice outlives the window, so it is put back for the tests that follow.
    check_control(dialog(), DEBUG_HISTORY_RECORD, true);
    click(DEBUG_HISTORY_RECORD);
}

} // namespace

namespace {

TEST_F(DebuggerWindowTest, AClickInTheMarginTogglesAnExecutionBreakpoint)
{
    load_program();
    press_f9();
    dialog().show();
    auto* listing = qobject_cast<QListWidget*>(dialog_control(dialog(), DEBUG_PC_LISTING));
    ASSERT_NE(listing, nullptr);
    // The row's place is known only once the list is laid out, hence the show() before it.
    const QRect line = listing->visualItemRect(listing->item(1)); // 1002 JSR 1100
    auto click_margin = [&] {
        const QPointF at(3, line.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, listing->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(listing->viewport(), &press);
    };
    click_margin();
    ASSERT_EQ(list_count(dialog(), DEBUG_BREAKPOINT_LIST), 2);
    EXPECT_EQ(list_text(dialog(), DEBUG_BREAKPOINT_LIST, 1), "[x] X 1002  (0)");
    // The breakpoint also shows in the listing, as an icon on its line.
    EXPECT_FALSE(listing->item(1)->icon().isNull());
    click_margin();
    EXPECT_EQ(list_count(dialog(), DEBUG_BREAKPOINT_LIST), 1);
}

} // namespace

namespace {

TEST_F(DebuggerWindowTest, TheWindowKeepsItsSizeAndPlaceOnTheScreen)
{
    press_f9();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    EXPECT_TRUE(room.contains(dialog().geometry())) << "opened off the screen";
    // A place wholly inside the free area, with at least 20 pixels on each side, so nothing has to
    // be moved or cut when it is restored.
    const QRect wanted(room.left() + 20, room.top() + 40, room.width() - 60, room.height() - 80);
    dialog().setGeometry(wanted);
    dialog().reject();
    press_f9();
    // The size must come back exactly; of the place, only that it lies on the screen is checked.
    EXPECT_EQ(dialog().geometry().size(), wanted.size());
    EXPECT_TRUE(room.contains(dialog().geometry()));
    // A place saved off the screen (another monitor, gone) comes back onto it.
    dialog().setGeometry(QRect(room.right() + 500, room.bottom() + 500, 400, 300));
    dialog().reject();
    press_f9();
    EXPECT_TRUE(room.contains(dialog().geometry()));
}

} // namespace
