// A started main window for each test, with its tick stopped so that nothing
// runs behind the test's back, in a program folder of its own that holds a
// configuration file of defaults (no first-start About box), and a helper that
// answers message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "debugger/qt/debugger_window.h"
#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "machine/firmware.h"
#include "machine/key_queue.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/screen_text.h"
#include "machine/tape.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "tests/core/clean_machine.h"

// The window's clock in tests: every reading is a whole tick later, so that each
// timer_tick runs the pieces of one tick (the very first runs one piece), whatever
// the host's own speed.
inline int64_t test_tick_clock()
{
    static int64_t now = 0;
    now += TICK_MILLISECONDS * 1000;
    return now;
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        program_folder = std::filesystem::temp_directory_path() /
                         ("kx_gui_" + std::to_string(getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(program_folder);
        std::filesystem::create_directories(program_folder);
        program_dir = (program_folder / "").string();
        tape.directory = program_dir;
        write_default_config();
        debugger_window_reset();
        ASSERT_TRUE(start_up());
        window()->timer->stop();
        warp.clock_us = test_tick_clock;
        QApplication::processEvents();
    }

    void TearDown() override
    {
        host_state.exit_done = true; // tests of the exit sequence run it themselves
        delete host_state.main_window;
        host_state_reset();
        debugger_window_reset();
        start_clean_machine();
        std::error_code ignored;
        std::filesystem::remove_all(program_folder, ignored);
    }

    void write_default_config() const
    {
        const Settings kept = settings;
        const MachineConfiguration kept_machine = machine_configuration;
        settings_reset();
        const std::vector<uint8_t> bytes =
            config_bytes({settings, machine_configuration, true, ""});
        settings = kept;
        machine_configuration = kept_machine;
        std::ofstream out(program_folder / CONFIG_FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path program_folder;

    static MainWindow* window() { return static_cast<MainWindow*>(host_state.main_window); }
};

// Presses a button of each message box that opens, once the box has been seen a
// few times by its own event loop (so that events queued before it are handled).
class BoxAnswerer {
  public:
    // A button of the box's own is named by its text instead.
    explicit BoxAnswerer(QMessageBox::StandardButton button, const std::string& text = {})
        : button_(button), text_(text)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<int> paused_while_open;
    std::vector<std::string> button_texts; // the text of the button it clicks
    std::vector<QMessageBox::Icon> icons;
    std::vector<int> widths; // as shown, to hold the caption whole

  private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (box != last_) {
            last_ = box;
            polls_ = 0;
            texts.push_back(box->text().toStdString());
            captions.push_back(box->windowTitle().toStdString());
            paused_while_open.push_back(is_paused());
            QAbstractButton* chosen = choice(box);
            button_texts.push_back(chosen != nullptr ? chosen->text().toStdString() : "");
            icons.push_back(box->icon());
            widths.push_back(box->width());
        } else if (++polls_ >= 3) {
            if (QAbstractButton* chosen = choice(box)) chosen->click();
        }
    }
    QAbstractButton* choice(QMessageBox* box) const
    {
        if (text_.empty()) return box->button(button_);
        for (QAbstractButton* button : box->buttons())
            if (button->text().toStdString() == text_) return button;
        return nullptr;
    }

    QMessageBox::StandardButton button_;
    std::string text_;
    QTimer timer_;
    QPointer<QMessageBox> last_;
    int polls_ = 0;
};

// The built-in firmware is the all-zero stub of a build without the assembler.
inline bool firmware_is_stub()
{
    return std::all_of(FIRMWARE_BUILTIN, FIRMWARE_BUILTIN + FIRMWARE_SIZE,
                       [](uint8_t byte) { return byte == 0; });
}

inline void run_ticks(int ticks)
{
    for (int tick = 0; tick < ticks; ++tick)
        timer_tick();
}

// Runs the ticks until the keyboard simulation has typed everything, then a few
// more for the firmware to finish the last line.
inline void run_until_typed()
{
    for (int tick = 0; tick < 3000 && key_simulation.state != SIM_IDLE; ++tick)
        timer_tick();
    run_ticks(20);
}

// The 16 rows, for a failure message.
inline std::string screen_dump()
{
    std::string all;
    for (const std::string& row : screen_text())
        all += row + "\n";
    return all;
}

// A row that reads exactly `text` (trailing spaces are never part of a row).
inline bool screen_has_row(const std::string& text)
{
    for (const std::string& row : screen_text())
        if (row == text) return true;
    return false;
}

inline void send_key(QEvent::Type type, int qt_key, Qt::KeyboardModifiers modifiers, int scan_code,
                     bool auto_repeat = false)
{
    QKeyEvent event(type, qt_key, modifiers, quint32(scan_code), 0, 0, QString(), auto_repeat);
    QApplication::sendEvent(host_state.display, &event);
}
