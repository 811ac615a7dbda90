// Runs the built-in firmware through kestrelix-run in a fresh folder of its own
// and gives back what the runner printed: the screen rows, the memory dumps, the
// files the machine wrote (printer, tape).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

struct FirmwareRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> screen; // the 16 rows when --screen was asked, else empty

    // The rows of the screen that are not empty, top to bottom.
    std::vector<std::string> text_rows() const
    {
        std::vector<std::string> rows;
        for (const std::string& row : screen)
            if (!row.empty()) rows.push_back(row);
        return rows;
    }
    std::string last_row() const
    {
        const std::vector<std::string> rows = text_rows();
        return rows.empty() ? std::string() : rows.back();
    }
    bool shows(const std::string& row) const
    {
        for (const std::string& r : screen)
            if (r == row) return true;
        return false;
    }
    bool shows_part(const std::string& text) const
    {
        for (const std::string& r : screen)
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
    // The bytes of a --dump, from its "XXXX: XX XX ..." lines.
    std::vector<int> dumped() const
    {
        std::vector<int> bytes;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() < 6 || line[4] != ':') continue;
            std::istringstream fields(line.substr(5));
            std::string hex;
            while (fields >> hex)
                bytes.push_back(std::stoi(hex, nullptr, 16));
        }
        return bytes;
    }
};

// A text of the screen rows for failure messages.
inline std::string screen_text(const FirmwareRun& r)
{
    std::string text;
    for (const std::string& row : r.screen)
        text += "|" + row + "\n";
    return text + r.err;
}

// --press arguments that type `text` (and Enter) one key every 100000 cycles,
// starting `from` cycles after the typed text.
inline std::string presses(const std::string& text, long from)
{
    std::string args;
    long at = from;
    char hex[8];
    for (const char c : text + "\r") {
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        args += " --press " + std::to_string(at) + ":" + hex;
        at += 100000;
    }
    return args;
}

// The address of a label of a firmware image ("monitor", "basic8k", "basic14k") as
// the build assembled it, from the symbol file beside the image; -1 when absent.
// Tests that poke the firmware's own variables take their addresses from here, so
// a change of the memory map cannot leave them poking the wrong byte.
inline int firmware_symbol(const std::string& image, const std::string& name)
{
    std::ifstream in(std::filesystem::path(KX_RUN_PATH).parent_path() / "firmware" /
                     (image + ".sym"));
    const std::string prefix = name + " = $";
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(prefix.size()), nullptr, 16);
    return -1;
}

// A BASIC program keyed in as a user would: typed, the screen cleared, RUN,
// then the answers typed (INPUT answers, commands). `printed` is what the screen
// shows between "RUN" and the last prompt. Transcripts run on both BASICs unless
// they use what BASIC 8K's dialect lacks.
struct BasicTranscript {
    const char* name;
    std::vector<std::string> program;
    std::vector<std::string> printed;
    std::vector<std::string> answers = {};
    bool only_14k = false;
    // What BASIC 8K prints where its 7 digits differ from 14K's 9 (empty: the same).
    std::vector<std::string> printed_8k = {};
};

class FirmwareTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart the runs of other checkouts on the same machine.
        std::string name = std::string("kx_fw_") + std::to_string(getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    // Runs the runner with these arguments; `typed` (if any) is typed through the
    // keyboard simulation, each line ending with a carriage return and line feed.
    FirmwareRun run(const std::string& arguments, const std::vector<std::string>& typed = {}) const
    {
        std::string args = arguments;
        if (!typed.empty()) {
            std::string text;
            for (const std::string& line : typed)
                text += line + "\r\n";
            write("typed.txt", text);
            args += " --type typed.txt";
        }
        FirmwareRun r;
        r.status = run_shell(shell_quote(KX_RUN_PATH) + " " + args + " > out.txt 2> err.txt < " +
                                 NULL_DEVICE,
                             dir.string());
        r.out = read("out.txt");
        r.err = read("err.txt");
        if (args.find("--screen") != std::string::npos) {
            std::istringstream in(r.out);
            std::string line;
            while (r.screen.size() < 16 && std::getline(in, line))
                r.screen.push_back(line);
        }
        return r;
    }

    // The same transcript on either BASIC; `arguments` name no --basic. The 8K
    // configuration starts in the monitor, whose B starts BASIC 8K.
    FirmwareRun run_basic(bool eight, const std::string& arguments,
                          std::vector<std::string> typed) const
    {
        if (!eight) return run("--basic 14k " + arguments, typed);
        typed.insert(typed.begin(), "b");
        return run("--basic 8k " + arguments, typed);
    }

    // Runs a transcript in 16K and compares the whole screen with it; on BASIC
    // 8K (`eight`) the prompt is READY.
    void expect_transcript(const BasicTranscript& t, bool eight = false) const
    {
        if (eight && t.only_14k) return;
        std::vector<std::string> typed = t.program;
        typed.push_back("CLS");
        typed.push_back("RUN");
        typed.insert(typed.end(), t.answers.begin(), t.answers.end());
        const FirmwareRun r = run_basic(eight, "--ram 16k --screen", typed);
        const std::string prompt = eight ? "READY" : "PRET";
        std::vector<std::string> expected = {prompt, "RUN"};
        const auto& printed = eight && !t.printed_8k.empty() ? t.printed_8k : t.printed;
        for (const std::string& row : printed) // a prompt in between too
            expected.push_back(row == "PRET" ? prompt : row);
        expected.push_back(prompt);
        EXPECT_EQ(r.text_rows(), expected) << t.name << (eight ? " (8K)" : "") << "\n"
                                           << screen_text(r);
    }
};

// The two BASICs a transcript table runs on: false = 14K, true = 8K.
constexpr bool BOTH_BASICS[] = {false, true};

// A row of BASIC 14K's screen as BASIC 8K shows it: its prompt, break and tape
// messages in English.
inline std::string english_row(const std::string& row)
{
    if (row == "PRET") return "READY";
    if (row == "ERREUR DE LECTURE CASSETTE") return "?TP ERROR";
    if (row.rfind("ARRET EN LIGNE ", 0) == 0) return "BREAK IN " + row.substr(15);
    return row;
}
inline std::vector<std::string> rows_for(bool eight, std::vector<std::string> rows)
{
    if (eight)
        for (std::string& row : rows)
            row = english_row(row);
    return rows;
}
