#pragma once
// Durations as the windows show them.

#include <QString>

#include <cstdint>

namespace shared {

// Whole seconds as "hh:mm:ss", each part with at least two digits. A
// duration of a day or more keeps counting hours ("25:00:00", "100:00:00")
// rather than wrapping round like a time of day; a negative one shows
// "00:00:00".
QString formatHms(int64_t seconds);

} // namespace shared
