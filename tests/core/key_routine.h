// A key routine of our own for tests that type into the machine, laid out like
// the firmware's: a wait loop on the key status, the instruction that reads the
// key, then it stores the code at X, steps X on, clears the status and waits again.
// Placed at 0x0200: the wait loop at 0x0200, the read at 0x0205.
#pragma once

#include <cstdint>

constexpr int KEY_ROUTINE_WAIT = 0x0200;
constexpr int KEY_ROUTINE_READ = 0x0205;

inline constexpr uint8_t KEY_ROUTINE[] = {
    0xB6, 0x80, 0x07, // 0200 LDAA $8007
    0x2A, 0xFB,       // 0203 BPL  $0200
    0xB6, 0x80, 0x06, // 0205 LDAA $8006
    0xA7, 0x00,       // 0208 STAA 0,X
    0x08,             // 020A INX
    0x7F, 0x80, 0x07, // 020B CLR  $8007
    0x20, 0xF0,       // 020E BRA  $0200
};
