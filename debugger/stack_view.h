// The stack as the debugger shows it: the bytes from S+1 upwards, and beside
// each pair that a subroutine call left there the place it returns to, named by
// the symbols ("INCH+5"); the call that pushed it is known too.
#pragma once

#include <string>
#include <vector>

enum : int {
    STACK_VIEW_BYTES = 32,
};

struct StackLine {
    int address;
    int value;
    int return_address; // the pair from here is a return address, or -1
    int call_address;   // of the JSR or BSR before it, or -1
    std::string text;   // "7FFE  C9  -> C9E5 INCH+5"
};

// Up to `bytes` bytes from S+1, never past the end of RAM. Read with peek_byte.
std::vector<StackLine> stack_view(int bytes = STACK_VIEW_BYTES);

// The address as the symbols name it: the label there, or the nearest label
// below within 256 bytes and the distance ("INCH+5"); "" for none.
std::string symbol_with_offset(int address);
