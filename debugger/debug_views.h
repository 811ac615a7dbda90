// What the debugger window shows, as plain text: the register boxes, the flag
// digits, the ports, the PC listing, the disassembly and dump of the patch group,
// and the boxes' hexadecimal conversion. Every view reads memory with peek_byte,
// so refreshing it never disturbs the machine; the window only puts these texts
// in its controls.
#pragma once

#include <string>
#include <vector>

enum : int {
    PC_LISTING_LINES = 20,
    DUMP_SPAN = 4096,      // the patch group lists this much from its address
    DUMP_LINE_BUFFER = 72, // dump_line writes at most this, NUL included
    ADDRESS_BOX_CHARS = 4, // an address or a 16-bit register
    BYTE_BOX_CHARS = 2,    // a byte or an 8-bit register
};

// A box's text cut to max_chars, then read as the C library reads base 16:
// leading blanks, a sign, an optional 0x, digits up to the first other
// character. No digits gives 0; there is no range check.
long box_value(const std::string& text, int max_chars);

// "%04X" / "%02X" of the low 16 / 8 bits, as the boxes show numbers (capitals,
// as the listings).
std::string hex4(long value);
std::string hex2(long value);

// " 0 1 0 0 0 0": H I N Z V C, each digit after a space.
std::string flag_digits(int cc);

struct RegisterBoxes {
    std::string pc, a, b, x, s, cc;
};
RegisterBoxes register_boxes();
// The boxes into the registers: addresses and X, S from 4 characters, A, B and
// CC from 2, each converted as box_value does.
void apply_register_boxes(const RegisterBoxes& boxes);

// The 16 bytes from address (FFFF followed by 0000): "%04x", a tab and "%02x"
// for each, a tab, two spaces and the bytes as characters (20-7F as themselves,
// others as a dot). Returns 16.
int dump_line(char* buffer, int address);
std::string dump_line(int address);

// The 32 bytes of the I/O page, in two dump lines.
std::vector<std::string> port_lines();

// One instruction as the listings show it: the disassembler's line in capitals,
// and, when symbols are loaded, the label of a branch or jump target in place of
// its address and the line's own label after it ("JSR   INCH      ... START:").
// next is the address that follows it, not reduced to 16 bits.
std::string listing_line(int address, int& next);

struct PcListing {
    std::vector<std::string> lines;
    std::vector<int> addresses;
    // The address after the instruction of the first line when it is a JSR or a
    // BSR, reduced to 16 bits; -1 otherwise.
    int step_over_address;
};
// PC_LISTING_LINES instructions from start (reduced to 16 bits).
PcListing pc_listing(int start);

struct DumpGroup {
    std::string address_box, value_box;
    std::vector<std::string> listing; // instructions starting below the end
    std::vector<int> listing_addresses;
    std::vector<std::string> dump; // dump lines, 16 bytes each
};
// The patch group from its address up to DUMP_SPAN bytes on, but never past
// FFFF: an address of FFFF lists nothing and shows only its value.
DumpGroup dump_group(int dump_address);

// Modify: the value's low 8 bits written through the bus (ROM stays as it is,
// the I/O page acts as for a store); answers the next dump address, wrapping
// after FFFF.
int modify_byte(int dump_address, long value);

// A dump line typed over in place: the bytes whose hex digits changed are
// written, and where the digits stayed the characters that changed (through the
// bus, as Modify writes). shown is the line as dump_line gave it, edited the same
// line after the user's typing. False, with nothing written and the reason
// (DUMP_EDIT_*), when a field is not a byte or the columns were moved.
enum : int {
    DUMP_EDIT_OK = 0,
    DUMP_EDIT_COLUMNS = 1,  // the address, or the tabs between fields, changed
    DUMP_EDIT_NOT_BYTE = 2, // a field of the bytes is not 1 or 2 hex digits
};
struct DumpEdit {
    int status;
    int written;     // bytes written
    std::string bad; // the field refused
};
DumpEdit edit_dump_line(int address, const std::string& shown, const std::string& edited);

// The address after a JSR or BSR at address, reduced to 16 bits, or -1.
int call_return_address(int address);
