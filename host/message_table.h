// Every user-visible text of the program, in French (column 0) and English
// (column 1), addressed by row number. Texts are UTF-8.
#pragma once

enum : int { MESSAGE_ROWS = 180 };

// The text of a row in the current language (settings.language); "" for a row
// that does not exist.
const char* message_text(int row);

// The text of a row in a given language (0 French, 1 English).
const char* message_text_in(int row, int language);
