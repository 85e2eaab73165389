#pragma once
// The wave information of one file-list row, and the number formats the
// main window shows.
//
// Rounding is to the nearest, halves to even. Numbers are written the way
// the interface language writes them (shared::numberLocale(): its decimal
// mark, never digit grouping). UI thread (the reader's questions and error
// box are modal).

#include "platform/core/RiffWalk.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/HeaderFile.h"
#include "shared/core/Language.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

namespace mainwindow {

inline constexpr double BytesPerMegabyte = 1048576.0;

// The six texts of a row's wave information; index 0 is never written,
// 1 track time, 2 file size, 3 sample rate, 4 bit resolution, 5 output mode.
// An empty text is a value that could not be computed.
using WaveInfoTexts = std::array<QString, 6>;

// Whole seconds (rounded) as "hh:mm:ss". A duration of a day or more keeps
// counting hours ("25:00:00") rather than wrapping round like a time of day.
QString formatTrackTime(double seconds);

// `bytes` in megabytes rounded to tenths (halves to even).
int64_t megabyteTenths(double bytes);

// Tenths written as the locale writes the number: "2.5", "2,5", "3" (a whole
// value has no decimals).
QString formatTenths(int64_t tenths, const QLocale &locale = shared::numberLocale());

// The file-size column: the file length in megabytes with one decimal and
// text 169, left-padded with blanks to 10 characters. A whole value keeps
// its decimal too ("    3.0 MB", "    3,0 Mo"), in the locale's own mark;
// the padding makes text order follow size order.
QString formatListSize(int64_t fileBytes, const QLocale &locale = shared::numberLocale());

// "44 KHz": the rate in kilohertz, fraction dropped (48000 gives "48 KHz").
QString rateText(int64_t samplesPerSec);

// "16-bit".
QString bitsText(int64_t bitsPerSample);

// What the texts of a row that depend on the language are written from, so
// that a language switch writes them again without reading the file. A
// negative value: the text is empty.
struct WaveInfoValues {
    int64_t fileBytes = -1; // the file-size column
    int64_t channels = -1;  // the output-mode column
};

// Writes the file-size and output-mode texts of `info` from `values` in the
// language in force (formatListSize, channelsText).
void writeLanguageTexts(WaveInfoTexts &info, const WaveInfoValues &values);

// Text 119 "Mono" for one channel, text 120 "Stereo" for two, the count
// itself for any other number.
QString channelsText(int64_t channels);

// Reads the header of `fileName` (the exact name) and gives its row texts
// (GetListWaveInfo). Errors follow the GetListWaveInfo row of the error
// convention: a declined retry question leaves the texts not yet computed
// empty; any other failure is shown in the error box (title text 243) and
// only the value it concerns stays empty, as does the time of a file without
// a "data" chunk. The time counts the data bytes the file really holds, not
// more than its header announces. A header whose average byte rate is 0
// gives an empty time and an empty size, without a box. `values`, when
// given, receives what the language's texts were written from.
WaveInfoTexts GetListWaveInfo(const QString &fileName, shared::Asker &asker = shared::defaultAsker(),
                              WaveInfoValues *values = nullptr);

// The same texts for a file whose header check has just read `riff` and
// `format` from `file`, still open: the walk goes on from the bytes the
// check read, under the same convention, with `values` as above.
WaveInfoTexts GetListWaveInfo(shared::HeaderFile &file, const platform::RiffHeader &riff,
                              const platform::FormatRecord &format, WaveInfoValues *values = nullptr);

} // namespace mainwindow
