// The calendar time record: eight 16-bit fields in the order year, month, day of week, day, hour,
// minute, second, milliseconds, as the save files and the scripts (class brio.gui.Time) see it.
#pragma once

#include <cstdint>

namespace brio::misc {

struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    /// 0 Sunday to 6 Saturday.
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    bool operator==(const SYSTEMTIME& o) const {
        return wYear == o.wYear && wMonth == o.wMonth && wDayOfWeek == o.wDayOfWeek && wDay == o.wDay &&
               wHour == o.wHour && wMinute == o.wMinute && wSecond == o.wSecond &&
               wMilliseconds == o.wMilliseconds;
    }
    bool operator!=(const SYSTEMTIME& o) const { return !(*this == o); }
};

/// The local time now (month 1 to 12, day 1 to 31).
SYSTEMTIME GetLocalTime();

}  // namespace brio::misc
