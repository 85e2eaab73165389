#pragma once
// Durations as the windows show them.

#include <QString>

#include <cstdint>

namespace shared {

// The unit written after a number of seconds ("12.5 sec"); the same in
// every language.
inline const QString SecondsUnit = QStringLiteral(" sec");

// Whole seconds as "hh:mm:ss", each part with at least two digits. A
// duration of a day or more keeps counting hours ("25:00:00", "100:00:00")
// rather than wrapping round like a time of day; a negative one shows
// "00:00:00".
QString formatHms(int64_t seconds);

} // namespace shared
