// The message table: fixed row numbers, both languages, retired and free rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/message_table.h"
#include "settings/settings.h"

namespace {

struct RowCase {
    MessageRow row;
    const char* french;
    const char* english;
};

// A sample across the table, including texts whose spacing or spelling must stay
// exactly as the program has always shown them.
const RowCase ROW_CASES[] = {
    {MESSAGE_WINDOW_TITLE, " KESTRELIX %s - Emulateur des Proteus III",
     " KESTRELIX %s - Proteus III emulator"},
    {MESSAGE_WARNING_CAPTION, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {MESSAGE_WARNING_ADVICE,
     "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {MESSAGE_INVALID_OPCODE, "Code operation 6800 invalide", "Illegal 6800 operation code"},
    {MESSAGE_MENU_SCREENSHOT, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {MESSAGE_MENU_PROGRAM_RESET, "Initialisation prog.      Arrêt Défil",
     "Reset program           Scroll Lock"},
    {MESSAGE_SETTINGS_WIDTH, "Largeur", " Width"},
    {MESSAGE_TAPE_TITLE, " KESTRELIX - Lecteur de cassette", " KESTRELIX - Tape unit"},
    {MESSAGE_DEBUGGER_COPY_HINT,
     "Listes : Ctrl+C ou clic droit pour copier la sélection ; double-clic sur une ligne de "
     "désassemblage : point d'arrêt",
     "Lists: Ctrl+C or right click copies the selection; double click on a disassembly line: "
     "breakpoint"},
};

class MessageTableTest : public ::testing::Test {
  protected:
    void SetUp() override { settings_reset(); }
    void TearDown() override { settings_reset(); }
};

TEST_F(MessageTableTest, RowsHoldTheirTextsInBothLanguages)
{
    for (const RowCase& c : ROW_CASES) {
        SCOPED_TRACE(c.row);
        EXPECT_STREQ(message_text_in(c.row, 0), c.french);
        EXPECT_STREQ(message_text_in(c.row, 1), c.english);
        settings.language = 0;
        EXPECT_STREQ(message_text(c.row), c.french);
        settings.language = 1;
        EXPECT_STREQ(message_text(c.row), c.english);
    }
}

TEST_F(MessageTableTest, RetiredFreeAndMissingRows)
{
    for (int row : {7, 43, 47, 113, 139, 149, 179}) {
        EXPECT_STREQ(message_text_in(row, 0), "?") << row;
        EXPECT_STREQ(message_text_in(row, 1), "?") << row;
    }
    for (int row : {14, 20, 100, 154, 172})
        EXPECT_STREQ(message_text_in(row, 1), "") << row;
    for (int row : {-1, int(MESSAGE_ROWS), 1000})
        EXPECT_STREQ(message_text(row), "") << row;
}

TEST_F(MessageTableTest, EveryShownRowHasBothTexts)
{
    // Rows other parts of the program display; an empty column would show a blank label.
    const auto shown = shown_message_rows();
    EXPECT_EQ(shown.front(), MESSAGE_WINDOW_TITLE);
    EXPECT_LT(shown.back(), MESSAGE_ROWS);
    for (MessageRow row : shown) {
        EXPECT_GT(std::strlen(message_text_in(row, 0)), 0u) << row;
        EXPECT_GT(std::strlen(message_text_in(row, 1)), 0u) << row;
        EXPECT_STRNE(message_text_in(row, 0), "?") << row;
    }
    // Every other row is free ("") or retired ("?") in both columns.
    for (int row = 0; row < MESSAGE_ROWS; ++row) {
        if (std::find(shown.begin(), shown.end(), row) != shown.end()) continue;
        const std::string french = message_text_in(row, 0);
        EXPECT_TRUE(french.empty() || french == "?") << row;
        EXPECT_EQ(french, message_text_in(row, 1)) << row;
    }
}

TEST_F(MessageTableTest, SimulationHelpQuotesTheButtonTexts)
{
    const std::string french = message_text_in(MESSAGE_TYPING_HELP, 0);
    const std::string english = message_text_in(MESSAGE_TYPING_HELP, 1);
    EXPECT_NE(
        french.find("\"" + std::string(message_text_in(MESSAGE_TYPING_FROM_CLIPBOARD, 0)) + "\"."),
        std::string::npos);
    EXPECT_NE(french.find("\"" + std::string(message_text_in(MESSAGE_TYPING_FROM_FILE, 0)) + "\"."),
              std::string::npos);
    EXPECT_NE(
        english.find("'" + std::string(message_text_in(MESSAGE_TYPING_FROM_CLIPBOARD, 1)) + "'."),
        std::string::npos);
    EXPECT_NE(english.find("'" + std::string(message_text_in(MESSAGE_TYPING_FROM_FILE, 1)) + "'."),
              std::string::npos);
    EXPECT_EQ(std::count(french.begin(), french.end(), '\n'), 2);
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), 2);
}

} // namespace
