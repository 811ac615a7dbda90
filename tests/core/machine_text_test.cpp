// The one text conversion, both ways: host text in any of its encodings and
// line ends becomes the machine's codes and comes back as the text the machine
// shows; names and messages never carry a control byte raw to a terminal; and
// numbers in listings are written as the interpreter writes them.
#include <gtest/gtest.h>

#include <string>

#include "debugger/basic_listing.h"
#include "machine/machine_text.h"

namespace {

TEST(TextPath, HostTextRoundTripsThroughTheMachinesCodes)
{
    struct Case {
        std::string in;  // as the host wrote it
        std::string out; // as it comes back from the machine's codes
        size_t dropped;  // characters the machine cannot show
    };
    const Case cases[] = {
        {"PRINT \"abc xyz\"", "PRINT \"abc xyz\"", 0}, // lower case
        {"caf\xC3\xA9", "café", 0},                    // é in UTF-8
        {"caf\xE9", "café", 0},                        // é in Windows-1252
        {"─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬━┃█▌▐╱╲╳◆●", "─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬━┃█▌▐╱╲╳◆●", 0},
        {"A\r\nB\nC\rD", "A\nB\nC\nD", 0}, // every line end one Return
        {"10 DATA a,b:REM {|}~", "10 DATA a,b:REM {|}~", 0},
        {"A\tB\x01", "AB", 2}, // controls left out
        {"\xEF\xBB\xBF"
         "OK",
         "OK", 0},                           // a byte-order mark
        {"x\xE2\x98\xBAy\xC3\xA0", "xy", 2}, // ☺ and à: not on the machine
        {"\x80\x81 caf\xE9", " café", 2},    // Windows-1252 signs
    };
    for (const Case& c : cases) {
        size_t dropped = 99;
        const std::string codes = machine_codes_from_text(c.in, dropped);
        EXPECT_EQ(text_from_machine_codes(codes), c.out) << c.in;
        EXPECT_EQ(dropped, c.dropped) << c.in;
        // And what came out goes in again as the same codes.
        EXPECT_EQ(machine_codes_from_text(text_from_machine_codes(codes)), codes) << c.in;
    }
}

TEST(TextPath, ControlBytesAreShownEscaped)
{
    EXPECT_EQ(escaped_control_bytes("A\x1B[2J\x07\x7F"
                                    "b"),
              "A\\x1B[2J\\x07\\x7Fb");
    EXPECT_EQ(escaped_control_bytes("caf\xC3\xA9"), "caf\xC3\xA9");
    // A tape name: its bytes as the machine shows them, controls escaped.
    EXPECT_EQ(machine_name_text("\xC1\xDF"
                                "B\r\x1B"),
              "aéB\\x0D\\x1B");
}

TEST(TextPath, NumbersAreListedAsTheInterpreterWritesThem)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0, 9, "0"},
        {0.5, 9, ".5"},
        {0.01, 9, ".01"},
        {0.001, 9, "1E-03"},
        {2.5, 9, "2.5"},
        {100, 9, "100"},
        {1e8, 9, "100000000"},
        {1e9, 9, "1E+09"},
        {123456789, 9, "123456789"},
        {123456789, 7, "1.234568E+08"},
        {1e6, 7, "1000000"},
        {1e7, 7, "1E+07"},
        {1.5e-3, 7, "1.5E-03"},
        {3.25e12, 9, "3.25E+12"},
        {1e-20, 9, "1E-20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(basic_number_listed(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

} // namespace
