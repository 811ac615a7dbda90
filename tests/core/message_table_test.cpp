// The message table: fixed row numbers, both languages, retired and free rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/message_table.h"
#include "settings/settings.h"

namespace {

// The texts are compared whole, so leading spaces, padding before a key name and line breaks in a
// row all count.
struct RowCase {
    MessageRow row;
    const char* french;
    const char* english;
};

// A sample across the table, including texts whose spacing or spelling must stay
// exactly as the program has always shown them.
const RowCase ROW_CASES[] = {
    {MESSAGE_WINDOW_TITLE, " KESTRELIX %s - Émulateur des Proteus III",
     " KESTRELIX %s - Proteus III emulator"},
    {MESSAGE_WARNING_CAPTION, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {MESSAGE_WARNING_ADVICE,
     "Si l'anomalie persiste, réinitialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {MESSAGE_INVALID_OPCODE, "Code opération 6800 invalide", "Illegal 6800 operation code"},
    {MESSAGE_MENU_SCREENSHOT, "Copier l'écran...", "Save screenshot..."},
    {MESSAGE_MENU_QUICK_SCREENSHOT, "Copi&e d'écran rapide          F12",
     "Quick screenshot          F12"},
    {MESSAGE_REBOOT_NEEDED, "Redémarrage nécessaire - Voulez-vous continuer ?",
     "Reboot needed - Do you want to continue?"},
    {MESSAGE_CONFIRM_HARD_RESET, "Démarrage à froid ? Le programme en mémoire sera perdu.",
     "Hard reset? The program in memory will be lost."},
    {MESSAGE_ABOUT_TITLE, " À propos de KESTRELIX", " About KESTRELIX"},
    {MESSAGE_CLIPBOARD_ERROR, "Accès au presse-papiers impossible", "Clipboard access error"},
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

// The tests switch settings.language, which the whole test program shares, so the settings are
// reset on both sides of each test and no language choice reaches the next one.
class MessageTableTest : public ::testing::Test {
  protected:
    void SetUp() override { settings_reset(); }
    void TearDown() override { settings_reset(); }
};

TEST_F(MessageTableTest, RowsHoldTheirTextsInBothLanguages)
{
    for (const RowCase& c : ROW_CASES) {
        // The comparisons below don't print the row, so the trace names it when one fails.
        SCOPED_TRACE(c.row);
        EXPECT_STREQ(message_text_in(c.row, 0), c.french);
        EXPECT_STREQ(message_text_in(c.row, 1), c.english);
        // message_text takes no language and follows the setting at each call: 0 must give the
        // same text as column 0 of message_text_in, 1 that of column 1.
        settings.language = 0;
        EXPECT_STREQ(message_text(c.row), c.french);
        settings.language = 1;
        EXPECT_STREQ(message_text(c.row), c.english);
    }
}

TEST_F(MessageTableTest, RetiredFreeAndMissingRows)
{
    // A retired row answers "?" in both columns, which tells it apart from a free row's empty
    // text.
    for (int row : {7, 43, 47, 113, 139, 149, 179}) {
        EXPECT_STREQ(message_text_in(row, 0), "?") << row;
        EXPECT_STREQ(message_text_in(row, 1), "?") << row;
    }
    for (int row : {14, 20, 100, 154, 172})
        EXPECT_STREQ(message_text_in(row, 1), "") << row;
    // One below the first row, one past the last and one far outside: each must give an empty
    // string, and a null pointer would fail the comparison too. The cast gives the braced list a
    // single element type.
    for (int row : {-1, int(MESSAGE_ROWS), 1000})
        EXPECT_STREQ(message_text(row), "") << row;
}

// The list from shown_message_rows splits the table in two: rows in it need real texts in both
// columns, and the remaining rows must hold none. A text added to the table but not to that list
// fails the second loop.
TEST_F(MessageTableTest, EveryShownRowHasBothTexts)
{
    // Rows other parts of the program display; an empty column would show a blank label.
    const auto shown = shown_message_rows();
    EXPECT_EQ(shown.front(), MESSAGE_WINDOW_TITLE);
    EXPECT_LT(shown.back(), MESSAGE_ROWS);
    for (MessageRow row : shown) {
        EXPECT_GT(std::strlen(message_text_in(row, 0)), 0u) << row;
        EXPECT_GT(std::strlen(message_text_in(row, 1)), 0u) << row;
        // A "?" is one character long and would pass the length checks, so it is ruled out
        // separately.
        EXPECT_STRNE(message_text_in(row, 0), "?") << row;
    }
    // Every other row is free ("") or retired ("?") in both columns.
    for (int row = 0; row < MESSAGE_ROWS; ++row) {
        if (std::find(shown.begin(), shown.end(), row) != shown.end()) continue;
        // Held as a std::string so that the comparisons below look at characters, not at pointers.
        const std::string french = message_text_in(row, 0);
        EXPECT_TRUE(french.empty() || french == "?") << row;
        // Equality carries the rule over to the English column: "" beside "?" fails, although each
        // is allowed by itself.
        EXPECT_EQ(french, message_text_in(row, 1)) << row;
    }
}

// Typography and spelling across every shown row: English puts no space before
// "?" or ":" and spells "license"; French writes its capitals with their accents
// and "presse-papiers" with its s. (The debugger's copy hint is its own.)
TEST_F(MessageTableTest, EveryRowKeepsEachLanguagesTypography)
{
    for (MessageRow row : shown_message_rows()) {
        if (row == MESSAGE_DEBUGGER_COPY_HINT) continue;
        SCOPED_TRACE(row);
        const std::string english = message_text_in(row, 1);
        const std::string french = message_text_in(row, 0);
        // The first two are faults in English only; French rightly has the space, as in "continuer
        // ?".
        for (const char* fault : {" ?", " :", "licence"})
            EXPECT_EQ(english.find(fault), std::string::npos) << fault << " in " << english;
        // The search is by exact bytes, so "A propos" is found while "À propos" passes.
        for (const char* fault : {"A propos", "Emulateur", "Echap", "fenetre", "l' ", "réinitit"})
            EXPECT_EQ(french.find(fault), std::string::npos) << fault << " in " << french;
        // Visits each occurrence in the row. "presse-papier" has 13 characters, so 14 are taken to
        // include the s; at the end of the text substr returns just the 13, and the comparison
        // fails.
        for (size_t at = french.find("presse-papier"); at != std::string::npos;
             at = french.find("presse-papier", at + 1))
            EXPECT_EQ(french.substr(at, 14), "presse-papiers") << french;
    }
}

TEST_F(MessageTableTest, SimulationHelpQuotesTheButtonTexts)
{
    // The expected quotations are built from the button rows themselves, so rewording a button
    // without its help text fails here. French quotes with double marks, English with single ones,
    // and a full stop must follow each quotation.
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
    // Two line breaks make three lines of help in either language.
    EXPECT_EQ(std::count(french.begin(), french.end(), '\n'), 2);
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), 2);
}

} // namespace
