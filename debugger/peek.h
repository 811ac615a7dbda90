// Memory as the debugger's views see it: the bytes the bus would give, read
// without any of a read's effects. The watch comparison does not fire and the
// cassette data register shows the byte it holds instead of taking one from a
// playing tape, so refreshing a view never changes the machine being debugged.
#pragma once

int peek_byte(int address);
// High byte first, as the processor reads a word; the address wraps at FFFF.
int peek_word(int address);
