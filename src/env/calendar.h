// Calendar arithmetic behind lib_get_time.

#ifndef OVIX_SRC_ENV_CALENDAR_H
#define OVIX_SRC_ENV_CALENDAR_H

namespace ovx {

// Seconds from 2000-01-01 12:00:00 UTC to the given UTC instant (month 1..12).
inline double seconds_since_2000_noon(int year, int month, int day, int hour, int minute,
                                      int second) {
    int y = year, m = month;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y--;
    }
    int c = y / 100, ya = y - 100 * c;
    // days since 2000-01-01
    int j = (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day - 730426;
    return ((static_cast<double>(j) * 24.0 + hour) * 60.0 + minute) * 60.0 + second - 43200.0;
}

} // namespace ovx

#endif
