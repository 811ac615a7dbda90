// Placeholder until the message table is filled.
#include "host/message_table.h"

const char* message_text(int) { return ""; }
const char* message_text_in(int, int) { return ""; }
