// The key table and the key press that fills the keyboard registers.
#include <gtest/gtest.h>

#include "machine/keyboard.h"
#include "machine/memory.h"
#include "tests/core/clean_machine.h"

namespace {

// Presses keys through key_down and reads the result from the keyboard's data and status registers
// in memory.io. The fixture starts each test with a clean machine and a freshly built key table,
// which key_down looks codes up in. These constants are the modifier values passed to it, and also
// the table's column numbers.
enum : int {
    NONE = 0,
    SHIFT = 1,
    RCTRL = 2,
    SHIFT_RCTRL = 3,
    LCTRL = 4,
};

int key_data()
{
    return memory.io[io_index(IO_KEY_DATA)];
}
int key_status()
{
    return memory.io[io_index(IO_KEY_STATUS)];
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        build_key_table();
    }
};

TEST_F(KeyboardTest, KeysSendTheirCodeForEachModifier)
{
    struct Case {
        int virtual_key;
        int modifiers;
        int code; // 0 = nothing sent
    };
    // Right Ctrl sets the top bit of a letter or digit (0x41 becomes 0xC1, 0x30 becomes 0xB0),
    // while left Ctrl subtracts 0x40 from a letter (0x5A becomes 0x1A).
    const Case cases[] = {
        {'A', NONE, 0x41},   {'A', RCTRL, 0xC1},     {'A', LCTRL, 0x01},
        {'A', SHIFT, 0},     {'K', SHIFT, 0x5B},     {'K', SHIFT_RCTRL, 0xDB},
        {'P', SHIFT, 0x40},  {'P', SHIFT_RCTRL, 0},  {'Z', LCTRL, 0x1A},
        {' ', NONE, 0x20},   {' ', SHIFT, 0},        {' ', SHIFT_RCTRL, 0xC0},
        {'0', SHIFT, 0},     {'0', RCTRL, 0xB0},     {'9', SHIFT_RCTRL, 0xA9},
        {0xBB, SHIFT, 0x2B}, {0xDC, SHIFT_RCTRL, 0}, {0xE2, SHIFT, 0x3E},
        {0x70, NONE, 0},     // F1 has no row
        {0x09, NONE, 0},     // nor Tab
        {0x60, NONE, 0},     // nor the numeric pad
        {0x141, NONE, 0x41}, // only the low 8 bits of the key count
    };
    for (const Case& c : cases) {
        // Both registers start with values no case expects, so one left untouched shows up.
        // Without a code, only bit 7 of the status is cleared: 0xFF becomes 0x7F.
        memory.io[io_index(IO_KEY_STATUS)] = 0xFF;
        memory.io[io_index(IO_KEY_DATA)] = 0x77;
        key_down(c.virtual_key, c.modifiers);
        EXPECT_EQ(key_data(), c.code) << std::hex << c.virtual_key << " " << c.modifiers;
        // A code sets exactly 0x80; nothing withdraws a waiting code, other bits kept.
        EXPECT_EQ(key_status(), c.code ? 0x80 : 0x7F) << std::hex << c.virtual_key;
    }
}

TEST_F(KeyboardTest, ArrowsEscapeBackspaceAndReturnIgnoreModifiersUpToLeftCtrl)
{
    const int keys[] = {0x25, 0x26, 0x27, 0x28, 0x1B, 0x08, 0x0D};
    const int codes[] = {0x08, 0x0B, 0x09, 0x0A, 0x1B, 0x08, 0x0D};
    for (int i = 0; i < 7; ++i) {
        for (int m = 0; m < 8; ++m) {
            key_down(keys[i], m);
            // Values 5 to 7 would combine left Ctrl with another modifier and send nothing; the 0
            // also proves that the code left by m = 4 was cleared.
            EXPECT_EQ(key_data(), m < 5 ? codes[i] : 0) << std::hex << keys[i] << " " << m;
        }
    }
}

// This is key_down's rule. key_press, used for queued typing, leaves a waiting code alone in the
// same situation.
TEST_F(KeyboardTest, AKeyThatSendsNothingWithdrawsTheWaitingCode)
{
    key_down('B', NONE);
    ASSERT_EQ(key_status(), 0x80);
    key_down('B', SHIFT);
    EXPECT_EQ(key_data(), 0);
    EXPECT_EQ(key_status(), 0x00);
    key_down('B', NONE); // an auto-repeat sends the code again
    key_down('B', NONE);
    EXPECT_EQ(key_data(), 0x42);
    EXPECT_EQ(key_status(), 0x80);
}

TEST_F(KeyboardTest, RebuildingStartsFromTheDefaults)
{
    // One cell has a default to restore, the other belongs to a key without a row, so rebuilding
    // must clear cells as well as fill them.
    key_table.codes['A'][0] = 0x99;
    key_table.codes[0x70][0] = 0x55;
    build_key_table();
    EXPECT_EQ(key_table.codes['A'][0], 0x41);
    EXPECT_EQ(key_table.codes[0x70][0], 0);
    int rows = 0;
    for (int vk = 0; vk < KEY_TABLE_ROWS; ++vk) {
        bool any = false;
        for (int m = 0; m < KEY_MODIFIER_COLUMNS; ++m)
            any = any || key_table.codes[vk][m] != 0;
        rows += any;
    }
    // Counts keys with at least one code, so giving a new key a code, or taking a key's last one
    // away, changes this number.
    EXPECT_EQ(rows, 50);
}

} // namespace
