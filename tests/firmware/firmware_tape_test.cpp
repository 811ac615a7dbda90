// Tape records written and read by the monitor's S and L commands: the bytes on
// the tape, the round trip, choosing a record by name, and damaged records.
#include "firmware_harness.h"

namespace {

class FirmwareTape : public FirmwareTest {
  protected:
    // 256 bytes with every value, saved from $0200 as "TST".
    std::string pattern() const
    {
        std::string bytes;
        for (int i = 0; i < 256; ++i)
            bytes += static_cast<char>((i * 37 + 11) & 0xFF);
        return bytes;
    }
    void save_pattern() const
    {
        write("data.bin", pattern());
        const FirmwareRun r =
            run("--basic 8k --tape t.k7 --tape-writable --load data.bin@0200", {"s 200 2ff tst"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    FirmwareRun load(const std::string& command, const std::string& dump = "0200-02FF") const
    {
        return run("--basic 8k --screen --tape t.k7 --dump " + dump, {command});
    }
};

std::vector<int> bytes_of(const std::string& text)
{
    std::vector<int> bytes;
    for (char c : text)
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

TEST_F(FirmwareTape, RecordLayout)
{
    save_pattern();
    const std::string tape = read("t.k7");
    // Leader, marker and name, header block (length 5, type 1, start $0200,
    // length $0100, checksum $F7), two blocks of 128, the empty block, trailer.
    ASSERT_EQ(tape.size(), 40u + 6 + 14 + 2 * 2 * 130 + 2 + 40);
    EXPECT_EQ(tape.substr(0, 40), std::string(40, '\0'));
    EXPECT_EQ(tape.substr(40, 6), "TZTST\r");
    EXPECT_EQ(tape.substr(46, 14), "0E0A0B0@0A0@?G");
    EXPECT_EQ(tape.substr(60, 2), "8@"); // a full block: 128 bytes
    EXPECT_EQ(tape.substr(tape.size() - 42, 2), "0@");
    EXPECT_EQ(tape.substr(tape.size() - 40), std::string(40, '\0'));
    // Every data character is a half-byte: high + $30, low + $40.
    for (size_t i = 46; i < tape.size() - 40; ++i) {
        const int c = static_cast<unsigned char>(tape[i]);
        EXPECT_EQ(c >> 4, i % 2 == 0 ? 3 : 4) << "byte " << i;
    }
}

TEST_F(FirmwareTape, SaveThenLoadRoundTrips)
{
    save_pattern();
    const FirmwareRun r = load("l");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows("TST 0200-02FF")) << screen_text(r);
    EXPECT_EQ(r.last_row(), "*") << screen_text(r);
    EXPECT_EQ(r.dumped(), bytes_of(pattern()));
}

TEST_F(FirmwareTape, LoadPicksTheRecordByName)
{
    write("data.bin", pattern());
    ASSERT_EQ(run("--basic 8k --tape t.k7 --tape-writable --load data.bin@0200",
                  {"s 200 20f one", "s 210 21f t w o"})
                  .status,
              0);
    const FirmwareRun r = load("l two", "0200-021F");
    EXPECT_TRUE(r.shows("TWO 0210-021F")) << screen_text(r);
    std::vector<int> expected(16, 0);
    const std::vector<int> second = bytes_of(pattern().substr(16, 16));
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(r.dumped(), expected);

    const FirmwareRun missing = load("l thr", "0200-0201");
    EXPECT_TRUE(missing.shows("TAPE END")) << screen_text(missing);
}

TEST_F(FirmwareTape, DamagedRecordsAreRefused)
{
    struct Case {
        const char* what;
        size_t at;       // offset in the tape
        int value;       // new byte, or -1 to cut the tape there
        int blocks_kept; // 128-byte blocks already in memory when the error is seen
    };
    // Offsets: the header block is 46-59, the first data block 60-319, the
    // second 320-579.
    const Case cases[] = {
        {"a data byte changed", 100, '5', 0},
        {"a character that is no half-byte", 101, 'Z', 0},
        {"the checksum of the second block", 578, '0', 1},
        {"the header's checksum", 58, '1', 0},
        {"the tape cut inside the second block", 400, -1, 1},
    };
    save_pattern();
    const std::string good = read("t.k7");
    for (const Case& c : cases) {
        std::string tape = good;
        if (c.value < 0)
            tape.resize(c.at);
        else
            tape[c.at] = static_cast<char>(c.value == tape[c.at] ? c.value + 1 : c.value);
        write("t.k7", tape);
        const FirmwareRun r = load("l");
        EXPECT_TRUE(r.shows("TAPE ERROR")) << c.what << "\n" << screen_text(r);
        EXPECT_EQ(r.last_row(), "*") << c.what;
        std::vector<int> expected = bytes_of(pattern().substr(0, 128 * c.blocks_kept));
        expected.resize(256, 0);
        EXPECT_EQ(r.dumped(), expected) << c.what;
    }
}

TEST_F(FirmwareTape, AnEmptyTapeEnds)
{
    write("t.k7", "");
    const FirmwareRun r = load("l", "0200-0201");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows("TAPE END")) << screen_text(r);
    EXPECT_EQ(r.last_row(), "*");
}

} // namespace
