// All-zero images, for building the core before the firmware can be assembled.
#include "machine/firmware.h"

const uint8_t FIRMWARE_BUILTIN[FIRMWARE_SIZE] = {};
