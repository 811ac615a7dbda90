// Qt's own texts (the OK and Cancel of message boxes, the file dialog's
// buttons and labels) in the program's language, from Qt's translations.
#pragma once

// Takes the settings' language (0 French, 1 English). French installs Qt's
// French catalogue when one is found; English removes it. Calling it again with
// the same language does nothing.
void apply_qt_language(int language);
