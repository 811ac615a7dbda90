// The message table: fixed row numbers, both languages, retired and free rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/message_table.h"
#include "settings/settings.h"

namespace {

struct RowCase {
    int row;
    const char* french;
    const char* english;
};

// A sample across the table, including texts whose spacing or spelling must stay
// exactly as the program has always shown them.
const RowCase ROW_CASES[] = {
    {0, " KESTRELIX %s - Emulateur des Proteus III", " KESTRELIX %s - Proteus III emulator"},
    {10, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {16,
     "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {35, "Code operation 6800 invalide", "Illegal 6800 operation code"},
    {53, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {57, "Initialisation prog.      Arrêt Défil", "Reset program           Scroll Lock"},
    {96, "Largeur", " Width"},
    {140, " KESTRELIX - Lecteur de cassette", " KESTRELIX - Tape unit"},
    {174,
     "Dans les listes déroulantes : double-clic pour copier la sélection dans le presse-papier",
     "In every listboxes : double-clic to copy selected data to clipboard"},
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
    for (int row : {-1, 180, 1000})
        EXPECT_STREQ(message_text(row), "") << row;
}

TEST_F(MessageTableTest, EveryShownRowHasBothTexts)
{
    // Rows other parts of the program display; an empty column would show a blank label.
    const int shown[] = {0,   1,   2,   3,   4,   5,   6,   8,   10,  11,  12,  15,  16,  22,  23,
                         24,  26,  28,  35,  40,  42,  48,  49,  53,  56,  57,  58,  59,  61,  63,
                         66,  70,  71,  72,  73,  76,  77,  78,  79,  80,  81,  82,  83,  88,  89,
                         90,  95,  96,  97,  98,  99,  120, 121, 122, 123, 124, 125, 127, 128, 129,
                         132, 133, 134, 140, 142, 143, 145, 150, 151, 152, 153, 155, 156, 157, 158,
                         159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 173, 174};
    for (int row : shown) {
        EXPECT_GT(std::strlen(message_text_in(row, 0)), 0u) << row;
        EXPECT_GT(std::strlen(message_text_in(row, 1)), 0u) << row;
        EXPECT_STRNE(message_text_in(row, 0), "?") << row;
    }
}

TEST_F(MessageTableTest, SimulationHelpQuotesTheButtonTexts)
{
    const std::string french = message_text_in(123, 0);
    const std::string english = message_text_in(123, 1);
    EXPECT_NE(french.find("\"" + std::string(message_text_in(128, 0)) + "\"."), std::string::npos);
    EXPECT_NE(french.find("\"" + std::string(message_text_in(129, 0)) + "\"."), std::string::npos);
    EXPECT_NE(english.find("'" + std::string(message_text_in(128, 1)) + "'."), std::string::npos);
    EXPECT_NE(english.find("'" + std::string(message_text_in(129, 1)) + "'."), std::string::npos);
    EXPECT_EQ(std::count(french.begin(), french.end(), '\n'), 2);
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), 2);
}

} // namespace
