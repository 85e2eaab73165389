#pragma once
// The size estimate and free-space figures of the output panel, without
// widgets.
//
// Sizes are bytes in 64-bit or double precision: a long playlist passes
// 2^31 bytes, and the disk-space check of a run compares these figures.

#include "shared/core/Language.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace mainwindow {

// What FormatByteCount shows for a size above 2147483647 bytes.
inline const QString TooBigText = QStringLiteral("** Too Big ! **");

// Bytes per second of the output format chosen by the three lists' selected
// texts: channels 1 when `channelText` is `monoText`, 2 when it is
// `stereoText` (texts 119 and 120 in the language in force); times 11025,
// 22050 or 44100 for "11 KHz", "22 KHz", "44 KHz"; times 2 for "16-bit" and 1
// for "8-bit". A text that matches none gives 0.
int64_t outputByteRate(const QString &channelText, const QString &rateText, const QString &bitsText,
                       const QString &monoText, const QString &stereoText);

// Estimated bytes a run writes for a playlist of `entries` files lasting
// `seconds` in all: the byte rate times the seconds, plus the canonical
// 44-byte header of each output file.
double ComputeOutputSize(double seconds, int64_t byteRate, int64_t entries);

// `size` rounded to whole bytes, its digits grouped by three with a blank
// ("10 584 088") and text 124 " bytes"; "** Too Big ! **" above 2147483647.
QString FormatByteCount(double size);

// Seconds rounded to tenths as the locale writes them ("2.5", "6", "14400").
QString formatSecondsTenths(double seconds, const QLocale &locale = shared::numberLocale());

// Bytes available on the volume that holds `path`; 0 when the folder does
// not exist.
int64_t GetDiskFreeBytes(const QString &path);

} // namespace mainwindow
