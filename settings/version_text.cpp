/*
 * Rearranges a compiler-style build date into year.month.day, so "Apr  5 2015" becomes
 * "2015.04.05".
 */
#include "settings/version_text.h"

#include <cstdio>
#include <cstring>

std::string make_version_text(const char* build_date)
{
    if (build_date == nullptr) return "";
    static const char MONTHS[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::string date = build_date;
    if (date.size() != 11 || date[3] != ' ' || date[6] != ' ') return date;
    const char* month = std::strstr(MONTHS, date.substr(0, 3).c_str());
    // The offset must fall on a name's start: "Apr" is at 9, giving 9 / 3 + 1 = 4, while "anF" is
    // found at 1 and refused.
    if (month == nullptr || (month - MONTHS) % 3 != 0) return date;
    char number[16];
    std::snprintf(number, sizeof number, "%02i", int(month - MONTHS) / 3 + 1);
    std::string day = date.substr(4, 2);
    if (day[0] == ' ') day[0] = '0';
    return date.substr(7, 4) + "." + number + "." + day;
}
