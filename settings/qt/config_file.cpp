// Until the file is read and written the program runs on the defaults and
// leaves any existing file alone.
#include "settings/qt/config_file.h"

#include "settings/settings.h"

void load_config_file()
{
    settings_reset();
    settings_apply_to_machine();
}

void write_config_file() {}
