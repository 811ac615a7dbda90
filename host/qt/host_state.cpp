#include "host/qt/host_state.h"

#include <cstring>

HostState host_state;

void host_state_reset()
{
    host_state = HostState{};
}

std::string version_text_from_date(const char* build_date)
{
    if (build_date == nullptr) return "";
    if (std::strlen(build_date) != 10 || build_date[2] != '/' || build_date[5] != '/')
        return build_date;
    const std::string date = build_date;
    return date.substr(6, 4) + "." + date.substr(3, 2) + "." + date.substr(0, 2);
}
