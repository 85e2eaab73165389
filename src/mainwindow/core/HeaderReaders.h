#pragma once
// The main window's small wave-header readers.
//
// Each reads only the first 36 bytes of a file (RiffHeader and
// FormatRecord, the format record taken to start at byte 20) and checks no
// chunk identifier; bytes missing from a shorter file read as zero, so such a
// file gives 0 or False without a box. The karaoke test is the conversion's
// own format test (shared::isKaraokeFormat), so what passes here is exactly
// what the conversion takes.
//
// Errors follow each reader's row of the error convention (title text 245):
// the device and locked-file questions, where Yes repeats the open or read
// and No gives the result reached so far (0 or False); any other failure is
// shown in the error box and gives that result too (after a failed open
// there is nothing left to read). UI thread.

#include "shared/core/ErrorConvention.h"

#include <QString>

#include <cstdint>

namespace mainwindow {

// 11025, 22050 or 44100 from the header, else 0.
int32_t GetSampleRate(const QString &fileName, shared::Asker &asker = shared::defaultAsker());

// 8 or 16 from the header, else 0.
int32_t GetBitResolution(const QString &fileName, shared::Asker &asker = shared::defaultAsker());

// True when the file exists (FileExists; a missing file gives False without
// a box) and its header states 2 channels, one of the three rates and 8 or
// 16 bits. The format tag is not looked at.
bool IsKaraokeCompatible(const QString &fileName, shared::Asker &asker = shared::defaultAsker());

} // namespace mainwindow
