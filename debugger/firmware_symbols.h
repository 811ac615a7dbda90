// The symbol files of the firmware, as the build assembled them: the texts that
// kestrelix-asm wrote with --symbols, built into the program (empty when the
// firmware is a stub).
#pragma once

extern const char* const FIRMWARE_SYMBOLS_MONITOR;
extern const char* const FIRMWARE_SYMBOLS_BASIC8K;
extern const char* const FIRMWARE_SYMBOLS_BASIC14K;
