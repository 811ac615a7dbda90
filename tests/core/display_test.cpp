// The display controller: glyph decoding, the marker, scrolling and the control
// codes, with the firmware's cursor word (BASIC 14K) and with the controller's own
// position (the 8K configuration).
#include <gtest/gtest.h>

#include <cstring>

#include "host/host_hooks.h"
#include "machine/display.h"
#include "machine/firmware.h"
#include "machine/frame_buffer.h"
#include "machine/memory.h"
#include "machine/screen_text.h"
#include "settings/settings.h"
#include "tests/core/clean_machine.h"

namespace {

// Counts calls of the refresh hook that the fixture installs. It lives across tests, so SetUp sets
// it to zero.
int refresh_count = 0;

// Glyphs of our own, each different: text glyphs keep line 0 blank, graphics have a
// vertical stroke in line 0. Glyph 0x20 (space) stays blank.
void install_test_glyphs()
{
    uint8_t* chargen = firmware + FIRMWARE_CHARGEN_OFFSET;
    for (int g = 0; g < 128; ++g) {
        for (int r = 0; r < 8; ++r)
            chargen[g * 8 + r] = 0;
        if (g == 0x20) continue;
        for (int r = 1; r < 8; ++r)
            chargen[g * 8 + r] = static_cast<uint8_t>(((g + 1) * 2 + r) | 1);
        if (g >= 0x60) chargen[g * 8] = 0x18;
    }
}

void set_word(int position)
{
    // The high byte comes first: position 300 is 0x012C and is stored as 01, 2C.
    memory.ram[CURSOR_WORD_ADDRESS] = static_cast<uint8_t>(position >> 8);
    memory.ram[CURSOR_WORD_ADDRESS + 1] = static_cast<uint8_t>(position & 0xFF);
}

// Sends a code the way BASIC 14K does: at the word's cell, then the word advances.
void put_14k(int position, int code)
{
    // The word must be in place before the write, since the controller takes its cell from it. It
    // is left at this position afterwards, so each caller passes the next one itself.
    set_word(position);
    display_write(code);
}

uint32_t pixel(int x, int y)
{
    return frame_buffer.pixels[y * FRAME_WIDTH + x];
}

bool same(const CellPattern& a, const CellPattern& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool cell_shows(int position, int code)
{
    // The comparison is by glyph, not by code, so codes that share a glyph, such as 0x41 and 0x61,
    // cannot be told apart here.
    return same(read_cell_at(position), glyph_cell(glyph_for_code(code)));
}

bool cell_blank(int position)
{
    return same(read_cell_at(position), CellPattern{});
}

bool marker_at(int position)
{
    CellPattern expected{};
    for (int k = 0; k < 7; ++k)
        expected.v[9][k] = 1;
    return same(read_cell_at(position), expected);
}

// Runs the display with the cursor word in use, which memory.basic = 1 selects. The test glyphs go
// in after the clean start and before anything is drawn, so every comparison sees the same shapes.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        install_test_glyphs();
        refresh_count = 0;
        host_hooks.refresh_display = [] { ++refresh_count; };
        memory.basic = 1;
        display_reset();
    }
    void TearDown() override { start_clean_machine(); }
};

TEST_F(DisplayTest, CodesSelectTheirGlyphGroup)
{
    struct Case {
        int code;
        int glyph;
    };
    // The low five bits pick the glyph within a group of 32, and the upper bits pick the group.
    // The group starts at 0x20 for codes 20-3F, at 0x00 for 40-7F, at 0x60 for 80-BF and at 0x40
    // for C0-FF. So 0xA5 gives 0x60 + 5, and control codes have no glyph.
    const Case cases[] = {
        {0x00, -1},   {0x1F, -1},   {0x20, 0x20}, {0x3F, 0x3F}, {0x40, 0x00},
        {0x41, 0x01}, {0x61, 0x01}, {0x7F, 0x1F}, {0x80, 0x60}, {0xA5, 0x65},
        {0xBF, 0x7F}, {0xC1, 0x41}, {0xE1, 0x41}, {0xFF, 0x5F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyph_for_code(c.code), c.glyph) << std::hex << c.code;
}

TEST_F(DisplayTest, CapitalAndLowerCaseLandAtTheCursorWord)
{
    put_14k(0, 0x41);
    put_14k(1, 0xC1);
    put_14k(2, 0x61);
    EXPECT_TRUE(cell_shows(0, 0x41));
    EXPECT_TRUE(cell_shows(1, 0xC1));
    EXPECT_TRUE(cell_shows(2, 0x41)); // ASCII lower case shows as a capital
    EXPECT_FALSE(cell_shows(1, 0x41));
    EXPECT_EQ(screen_row_text(0), "AaA");
    // Cell (0, 1) starts at x = 32, y = 14.
    const CellPattern lower = glyph_cell(0x41);
    // Reading pixels at fixed coordinates checks the place of a cell on the screen independently
    // of read_cell_at, which could share a wrong offset with the drawing.
    for (int k = 0; k < CELL_WIDTH; ++k)
        EXPECT_EQ(pixel(32 + k, 14 + 3), lower.v[3][k] ? FOREGROUND_PIXEL : BACKGROUND_PIXEL);
}

TEST_F(DisplayTest, GraphicsRepeatTheirFirstLineBelowTheGlyph)
{
    const CellPattern cell = glyph_cell(glyph_for_code(0x85));
    for (int line = 8; line < CELL_HEIGHT; ++line)
        for (int k = 0; k < CELL_WIDTH; ++k)
            EXPECT_EQ(cell.v[line][k], cell.v[0][k]);
    EXPECT_EQ(cell.v[11][3], 1); // the stroke reaches the cell below
    EXPECT_EQ(glyph_cell(glyph_for_code(0x41)).v[11][3], 0);
}

TEST_F(DisplayTest, CharacterInTheLastCellIsDrawnThenScrolled)
{
    put_14k(64, 0x42);   // row 1
    // The order matters: the character is drawn at 1023 and then moves up with its row to 959.
    // Scrolling first would leave it on the bottom row, which has to be blank.
    put_14k(1023, 0x43); // last cell
    EXPECT_TRUE(cell_shows(0, 0x42));
    EXPECT_TRUE(cell_shows(1023 - 64, 0x43)); // row 14, column 63
    for (int q = 960; q < 1024; ++q)
        EXPECT_TRUE(cell_blank(q)) << q;
    // The margins stay background.
    EXPECT_EQ(pixel(0, 0), BACKGROUND_PIXEL);
    EXPECT_EQ(pixel(FRAME_WIDTH - 1, FRAME_HEIGHT - 1), BACKGROUND_PIXEL);
}

TEST_F(DisplayTest, LineFeedAndEscapeScrollOnlyFromTheLastRow)
{
    struct Case {
        int position;
        int code;
        bool scrolls;
    };
    // 959 is the last cell of row 14 and 960 the first of row 15, so the pairs sit on either side
    // of the boundary.
    const Case cases[] = {
        {959, 10, false}, {960, 10, true}, {1023, 10, true}, {959, 27, false}, {960, 27, true}};
    for (const Case& c : cases) {
        // Each case needs a fresh screen, because a scroll in one would move the mark that the
        // next one looks for.
        SetUp();
        put_14k(64, 0x44);
        put_14k(c.position, c.code);
        // The mark from row 1 stands at cell 0 after a scroll and at cell 64 without one, so both
        // outcomes are checked positively.
        EXPECT_EQ(cell_shows(0, 0x44), c.scrolls) << c.position << " " << c.code;
        EXPECT_EQ(cell_shows(64, 0x44), !c.scrolls) << c.position << " " << c.code;
    }
}

TEST_F(DisplayTest, BackspaceFromCellZeroChangesNothing)
{
    put_14k(0, 0x41);
    set_word(0);
    cursor_blink();
    cursor_blink(); // the marker is shown at 0
    // The picture is taken with the marker visible, so a backspace that moved it, or drew it in
    // the other phase, would change pixels.
    const std::vector<uint32_t> before(frame_buffer.pixels,
                                       frame_buffer.pixels + FRAME_WIDTH * FRAME_HEIGHT);
    display_write(8);
    EXPECT_EQ(text_display.cursor, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame_buffer.pixels));
    EXPECT_EQ(screen_row_text(0), "A");
}

TEST_F(DisplayTest, FormFeedPaintsEverythingAndShowsItAtOnce)
{
    put_14k(100, 0x41);
    // A colour that the display does not use is painted over everything, margins included, so any
    // pixel the form feed skips would stand out.
    for (uint32_t& p : frame_buffer.pixels)
        p = 0x123456;
    set_word(300);
    display_write(12);
    for (uint32_t p : frame_buffer.pixels)
        ASSERT_EQ(p, BACKGROUND_PIXEL);
    // Exactly one refresh is expected, so the drawing of the character before it must not have
    // asked for one.
    EXPECT_EQ(refresh_count, 1);
    EXPECT_EQ(text_display.cursor, 300); // the marker moved to the word before the clear
}

TEST_F(DisplayTest, CodeTwentySixBlanksTheCursorRowOnly)
{
    put_14k(127, 0x41); // row 1
    put_14k(128, 0x42); // row 2, first cell
    put_14k(150, 0x43);
    put_14k(191, 0x44);
    put_14k(192, 0x45); // row 3
    // The code is sent from the middle of row 2, cells 128 to 191. Cells 127 and 192 are the
    // nearest neighbours on either side and have to survive.
    put_14k(140, 26);
    EXPECT_TRUE(cell_shows(127, 0x41));
    for (int q = 128; q < 192; ++q)
        EXPECT_TRUE(cell_blank(q)) << q;
    EXPECT_TRUE(cell_shows(192, 0x45));
}

TEST_F(DisplayTest, OtherControlCodesChangeNothing)
{
    put_14k(70, 0x41);
    put_14k(71, 0x42);
    set_word(72);
    cursor_blink(); // the marker now sits at 72, in the phase that shows the cell
    const std::vector<uint32_t> before(frame_buffer.pixels,
                                       frame_buffer.pixels + FRAME_WIDTH * FRAME_HEIGHT);
    for (int code = 0; code < 32; ++code) {
        // These five codes do have an effect and are covered by the other tests.
        if (code == 8 || code == 10 || code == 12 || code == 26 || code == 27) continue;
        set_word(72);
        display_write(code);
        ASSERT_TRUE(std::equal(before.begin(), before.end(), frame_buffer.pixels)) << code;
    }
}

TEST_F(DisplayTest, MarkerBlinksAndGivesBackTheCellItLeaves)
{
    put_14k(5, 0x41);
    set_word(5);
    cursor_blink(); // phase 1: the cell's own content
    EXPECT_EQ(text_display.blink_phase, 1);
    EXPECT_TRUE(cell_shows(5, 0x41));
    cursor_blink(); // phase 0: blank cell with the underline
    EXPECT_TRUE(marker_at(5));
    EXPECT_EQ(screen_row_text(0), "     A"); // the marker does not hide the character
    // Moving the word alone draws nothing. The next blink takes the marker to cell 6 and restores
    // the character at 5, and the second blink brings the marker into view.
    set_word(6);
    cursor_blink();
    cursor_blink();
    EXPECT_TRUE(cell_shows(5, 0x41));
    EXPECT_TRUE(marker_at(6));
}

// The settings' Cursor box unticked: the marker is never drawn, and the cell it
// sits on shows at once, even with the machine paused; ticked again, it blinks.
TEST_F(DisplayTest, HiddenCursorLeavesTheCellAsItIs)
{
    put_14k(5, 0x41);
    set_word(5);
    cursor_blink();
    cursor_blink();
    ASSERT_TRUE(marker_at(5));
    settings.cursor_option = false;
    settings_apply_to_machine();
    EXPECT_TRUE(cell_shows(5, 0x41));
    for (int blink = 0; blink < 4; ++blink) {
        cursor_blink();
        EXPECT_TRUE(cell_shows(5, 0x41)) << blink;
    }
    set_word(6);
    cursor_blink();
    EXPECT_TRUE(cell_blank(6));
    settings.cursor_option = true;
    settings_apply_to_machine();
    if (text_display.blink_phase == 1) cursor_blink();
    EXPECT_TRUE(marker_at(6));
    settings_reset();
}

TEST_F(DisplayTest, CursorWordOutOfRangeIsIgnored)
{
    put_14k(10, 0x41);
    // The screen has 16 * 64 cells, so 1024 is the first position past the end.
    set_word(1024);
    display_write(0x42); // goes to the controller's current cell
    EXPECT_EQ(text_display.cursor, 10);
    // The new character replaces the one at cell 10, the last place the controller accepted.
    EXPECT_TRUE(cell_shows(10, 0x42));
}

TEST_F(DisplayTest, ResetKeepsTheCursorAndTheNextUpdateFollowsAClearedWord)
{
    put_14k(200, 0x41);
    // The reset clears the cells but leaves the cursor at 200, although the word is untouched too.
    display_reset();
    EXPECT_EQ(text_display.cursor, 200);
    EXPECT_TRUE(cell_blank(200));
    // Clearing memory makes the word 0, and the controller learns of it only at the next blink.
    // The second blink is needed to reach the phase in which the marker shows.
    std::memset(memory.ram, 0, sizeof memory.ram);
    cursor_blink();
    cursor_blink();
    EXPECT_EQ(text_display.cursor, 0);
    EXPECT_TRUE(marker_at(0));
}

// The 8K configuration: the controller keeps the write position itself.
class OwnCursorTest : public DisplayTest {
  protected:
    void SetUp() override
    {
        // The base SetUp selects the cursor word mode, so the switch to 0 has to come after it.
        DisplayTest::SetUp();
        memory.basic = 0;
        set_word(0x0123); // never read in this mode
    }
    void type(const char* text)
    {
        for (; *text; ++text)
            display_write(static_cast<uint8_t>(*text));
    }
};

TEST_F(OwnCursorTest, PrintableCodesAdvanceAndTheMarkerFollows)
{
    type("AB");
    EXPECT_EQ(text_display.cursor, 2);
    EXPECT_EQ(screen_row_text(0), "AB");
    // A write leaves the marker visible at the new position at once, so a single blink hides it
    // and a second one shows it again.
    EXPECT_TRUE(marker_at(2));
    cursor_blink();
    EXPECT_TRUE(cell_blank(2));
    cursor_blink();
    EXPECT_TRUE(marker_at(2));
}

TEST_F(OwnCursorTest, MovesAndScrollsByCode)
{
    struct Case {
        int from;
        int code;
        int to;
        bool scrolls;
    };
    // Carriage return goes to the start of the next row, so 70 becomes 128; line feed keeps the
    // column, so 70 becomes 134. On the last row both scroll instead: the return lands on 960 and
    // the line feed stays at 1000.
    const Case cases[] = {
        {5, 'X', 6, false},     {1023, 'X', 960, true}, {70, 13, 128, false},
        {1000, 13, 960, true},  {960, 13, 960, true},   {70, 10, 134, false},
        {1000, 10, 1000, true}, {65, 8, 64, false},     {0, 8, 0, false},
        {300, 12, 0, false},    {300, 9, 300, false},   {300, 27, 300, false},
        {300, 26, 300, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Form feed sets the cursor to 0, the known start from which the spaces below walk up to
        // the wanted cell.
        display_write(12);
        // The return moves from 0 to 64 and the mark leaves the cursor at 65, the smallest start
        // it can be used with. Cases starting lower get no mark, and they expect no scroll.
        if (c.from > 64) type("\rM"); // a mark on row 1, column 0
        while (text_display.cursor != c.from)
            display_write(' ');
        display_write(c.code);
        EXPECT_EQ(text_display.cursor, c.to) << c.from << " " << c.code;
        // The mark reaches cell 0 only if the screen moved up by one row.
        EXPECT_EQ(cell_shows(0, 'M'), c.scrolls) << c.from << " " << c.code;
        if (c.code == 12) {
            EXPECT_TRUE(cell_blank(64)) << "form feed clears";
        }
        EXPECT_TRUE(marker_at(c.to)) << c.from << " " << c.code;
    }
}

TEST_F(OwnCursorTest, WritingPastTheLastCellKeepsWritingOnTheLastRow)
{
    display_write(12);
    // Each row of 64 gets its own letter, starting at 'A'. The 1024th character fills the last
    // cell and scrolls, so the three left over are 'Q' and go to cells 960 to 962.
    for (int i = 0; i < 16 * 64 + 3; ++i)
        display_write('A' + (i / 64) % 26);
    // The last full row written was 'P' (row 15 before the scroll), now row 14.
    EXPECT_EQ(screen_row_text(14), std::string(64, 'P'));
    EXPECT_EQ(screen_row_text(15), "QQQ");
    EXPECT_EQ(text_display.cursor, 963);
}

TEST_F(OwnCursorTest, BackspaceErasesNothingAndClearLineKeepsTheCursor)
{
    type("ABC");
    display_write(8);
    EXPECT_EQ(text_display.cursor, 2);
    EXPECT_EQ(screen_row_text(0), "ABC");
    // The return leads from cell 2 to 64, the three letters to 67 and the backspace to 66. Code 26
    // then clears row 1 around the cursor, with row 0 untouched.
    type("\rDEF");
    display_write(8);
    display_write(26);
    EXPECT_EQ(screen_row_text(0), "ABC");
    EXPECT_EQ(screen_row_text(1), "");
    EXPECT_EQ(text_display.cursor, 66);
    EXPECT_TRUE(marker_at(66));
}

} // namespace
