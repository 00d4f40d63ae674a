// Wall-clock time in whole seconds.

#include <ctime>

#include "env/calendar.h"
#include "env/lib_internal.h"

extern "C" {

// Breaks the current time down as UTC and converts the calendar fields to seconds; struct tm
// counts years from 1900 and months from 0, hence the additions.
double lib_get_time(void) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return ovx::seconds_since_2000_noon(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                        t.tm_min, t.tm_sec);
}
}
