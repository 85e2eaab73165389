#pragma once
// The tests an input wave header must pass, over the records of the one
// chunk walk.
//
// Each test gives the string-table number of its message (txt::NoRiff to
// txt::BadBits), or 0 when it passes. The header check (ReadInputFileFormat)
// runs them in order and stops at the first failure; the main window's karaoke test uses the same
// format test, so both always agree on what the conversion can take.

#include "platform/core/RiffWalk.h"
#include "shared/core/TextNumbers.h"

#include <QString>

namespace shared {

// 147, 148, 149 or 150 for the first failing test of the RiffHeader, else 0.
// The format chunk length is compared signed: 0x80000000 and above count as
// below 16.
int riffHeaderFault(const platform::RiffHeader &riff);

// 151 when the format tag is not 1 (PCM), else 0.
int formatTagFault(const platform::FormatRecord &format);

// The conversion's own test: 152 when there are not two channels, 153 when
// the rate is not 11025, 22050 or 44100, 154 when the bits per sample are not
// 8 or 16 (in that order), else 0. The format tag is not looked at.
int karaokeFormatFault(const platform::FormatRecord &format);

inline bool isKaraokeFormat(const platform::FormatRecord &format)
{
    return karaokeFormatFault(format) == 0;
}

// The whole header check over both records, in its order: the first failing
// test's text number (147 to 154), else 0. 147 to 151 are a damaged or
// non-PCM header, 152 to 154 a PCM file the conversion cannot take.
int headerFault(const platform::RiffHeader &riff, const platform::FormatRecord &format);

// The message handed to the header reporters: the text of `textNumber`, two
// CR LF line breaks and the full file name.
QString headerMessage(int textNumber, const QString &fileName);

} // namespace shared
