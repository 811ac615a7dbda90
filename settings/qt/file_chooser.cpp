// Until the chooser exists every request is cancelled, as a user closing it would.
#include "settings/qt/file_chooser.h"

int run_file_chooser(int, std::string&)
{
    return -1;
}
