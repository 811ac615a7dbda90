// The version text: the build date as year, month and day joined by full stops
// (2015.04.15), shown in the main window's title and in the About box.
#pragma once

#include <string>

// From a date in the compiler's form, "Apr 15 2015" (a day below 10 may start
// with a space). A text of another shape is kept as it is.
std::string make_version_text(const char* build_date);
