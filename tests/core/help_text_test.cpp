// The help window's texts: entries as the list shows them, and the keyboard text
// checked against the keyboard's own table, key by key and column by column.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "debugger/breakpoints.h"
#include "host/message_table.h"
#include "machine/keyboard.h"
#include "settings/help_text.h"

namespace {

// Checks the help window's texts at two levels: how raw text is split into list entries, and
// whether what the texts say agrees with the code they describe. The general help's breakpoint
// examples go through the real parser, and the keyboard text is compared with key_table after
// build_key_table has filled it. The key labels are tested by themselves first, because the
// keyboard test uses key_code_label to find each code in its line. Language 0 is French and 1 is
// English throughout.
TEST(HelpText, LinesBecomeIndentedEntriesAndBackslashesRules)
{
    const std::string rule = "    " + std::string(120, '-');
    const std::string long_line(2000, 'x');
    // Seven lines go in: the leading newline makes an empty first one, a backslash turns its whole
    // line into a rule, dropping "ignored", and the last line counts without a final newline.
    const auto entries = help_entries("\nWarning\n\\\n\nText\n\\ignored\n" + long_line);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0], "    ");
    EXPECT_EQ(entries[1], "    Warning");
    EXPECT_EQ(entries[2], rule);
    EXPECT_EQ(entries[3], "    ");
    EXPECT_EQ(entries[4], "    Text");
    EXPECT_EQ(entries[5], rule);
    // The 2000 characters are cut so that the entry, indent included, holds 4 + 1019 = 1023.
    EXPECT_EQ(entries[6], "    " + std::string(1019, 'x'));
    // Empty text gives no entry at all, unlike a blank line, which gives an indented one.
    EXPECT_TRUE(help_entries("").empty());
}

TEST(HelpText, GeneralHelpHasItsEightSectionsInBothLanguages)
{
    for (int language : {0, 1}) {
        const auto entries = help_entries(message_text_in(MESSAGE_HELP_GENERAL, language));
        int rules = 0;
        for (const std::string& entry : entries)
            rules += entry == "    " + std::string(120, '-');
        EXPECT_EQ(rules, 8) << language; // View menu included
        // Stops here if the list is too short, before the entries below are indexed.
        ASSERT_GE(entries.size(), 3u);
        EXPECT_EQ(entries[0], "    ");
        EXPECT_EQ(entries[1], language == 0 ? "    Avertissement" : "    Warning");
        // These are spelled alike in both languages. They are sought in the raw text, as an entry
        // may be cut short.
        for (const char* fact :
             {"kestrelix-printer.txt", "kestrelix01.bmp", "F9", "PRINT#2", "CSAVE", "PBUG", "[-AD",
              "[CONDITION] [#N]", "<> < <= > >=", "kestrelix-extra.ini"})
            EXPECT_NE(std::string(message_text_in(MESSAGE_HELP_GENERAL, language)).find(fact),
                      std::string::npos)
                << fact;
    }
}

// The breakpoint examples the help gives are entries the list takes.
TEST(HelpText, BreakpointExamplesParse)
{
    for (const char* example : {"X C000 A=$41 #3", "W 0100-01FF", "L 120"}) {
        for (int language : {0, 1})
            EXPECT_NE(std::string(message_text_in(MESSAGE_HELP_GENERAL, language)).find(example),
                      std::string::npos)
                << example;
        // A fresh entry for each example, so that nothing parsed from the one before can carry
        // over.
        Breakpoint entry;
        std::string error;
        EXPECT_TRUE(parse_breakpoint(example, entry, error)) << example << ": " << error;
    }
}

TEST(HelpText, KeyCodesAreShownAsTheMachineShowsThem)
{
    struct Case {
        int code;
        const char* label;
    };
    // Control codes show as ^ and the code plus 0x40 (0x1A gives ^Z) unless they have a name such
    // as CR. Lower-case letters sit 0x60 above ASCII (0xC1 - 0x60 = 0x61, "a"), and 0xC0, just
    // below them, falls back to © and its hex digits.
    const Case cases[] = {{0x00, ""},    {0x41, "A"},  {0x5B, "["},   {0xC1, "a"},   {0xDA, "z"},
                          {0xDF, "é"},   {0x01, "^A"}, {0x1A, "^Z"},  {0x0D, "CR"},  {0x08, "BS"},
                          {0x1B, "ESC"}, {0x20, "SP"}, {0xB1, "©B1"}, {0xA0, "©A0"}, {0xC0, "©C0"},
                          {0x2B, "+"},   {0x3F, "?"},  {0x40, "@"}};
    for (const Case& c : cases)
        EXPECT_EQ(key_code_label(c.code), c.label) << std::hex << c.code;
}

// In either language: every key with its five codes, the HERE IS key named in
// the legend, the window's own keys, and the language's own words only.
TEST(HelpText, KeyboardTextAgreesWithTheKeyTableInBothLanguages)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        keyboard_reset_state(); // the text must not depend on what the table holds now
        const std::string text = keyboard_help_text(language);
        // Still zero after the text was made: keyboard_help_text must not leave the shared table
        // filled. The table is built only now, for the comparisons below.
        EXPECT_EQ(key_table.codes['A'][0], 0);
        build_key_table();

        // Every key that sends anything is listed, and nothing else.
        std::set<int> listed;
        for (const HelpKey& key : keyboard_help_keys(language))
            listed.insert(key.virtual_key);
        for (int key = 0; key < KEY_TABLE_ROWS; ++key) {
            bool sends = false;
            // One non-zero code in any modifier column is enough for the key to need a line.
            for (int column = 0; column < KEY_MODIFIER_COLUMNS; ++column)
                sends = sends || key_table.codes[key][column] != 0;
            EXPECT_EQ(listed.count(key), sends ? 1u : 0u) << std::hex << key;
        }

        // Each key's line holds its five codes, in column order.
        for (const HelpKey& key : keyboard_help_keys(language)) {
            SCOPED_TRACE(key.name);
            // The space after the name keeps a short name from matching a longer one, as F1 would
            // match F11.
            const std::string start = "  " + key.name + " ";
            size_t at = text.find("\n" + start);
            ASSERT_NE(at, std::string::npos);
            // The match is at the newline before the line, hence the + 1; the length leaves out
            // both newlines.
            const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
            size_t from = start.size();
            for (int column = 0; column < KEY_MODIFIER_COLUMNS; ++column) {
                const std::string label = key_code_label(key_table.codes[key.virtual_key][column]);
                // A column without a code has an empty label, so there is nothing to look for.
                if (label.empty()) continue;
                // Starting one back lets the space after the name serve as the one before the
                // first label. For a one-letter name, from is 4 and the search starts at index 3.
                const size_t found = line.find(" " + label, from - 1);
                ASSERT_NE(found, std::string::npos) << column << " " << line;
                // Moves just past the label found, so the next one must come later in the line;
                // this is what checks the column order.
                from = found + label.size() + 1;
            }
        }
        const auto specials =
            language == 0
                ? std::vector<std::string>{"Pause",      "Arrêt Défil", "F12",    "F11",  "F9",
                                           "Page préc.", "Page suiv.",  "Espace", "Échap"}
                : std::vector<std::string>{"Pause",   "Scroll Lock", "F12",   "F11",   "F9",
                                           "Page Up", "Page Down",   "Space", "Escape"};
        for (const std::string& special : specials)
            EXPECT_NE(text.find("\n  " + special), std::string::npos) << special;
        EXPECT_NE(text.find("HERE IS"), std::string::npos);
        // rfind from position 0 can match only at the very start of the text.
        EXPECT_EQ(text.rfind("=====", 0), 0u); // framed title
        // Indexed by the language that must not contain the phrase: the French text (0) must lack
        // "PC keyboard", and 1 - language picks the phrase it must have.
        const char* other_language[] = {"PC keyboard", "CLAVIER DU PROTEUS"};
        EXPECT_EQ(text.find(other_language[language]), std::string::npos);
        EXPECT_NE(text.find(other_language[1 - language]), std::string::npos);
        // Empties the table again, so that it is not left built for whatever runs next.
        keyboard_reset_state();
    }
}

} // namespace
