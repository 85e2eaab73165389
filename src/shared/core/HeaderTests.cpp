/*
 * Checks header records against fixed values and returns the text number of the first mismatch, or
 * 0. headerFault chains the tests from container to format, so later fields are judged only once
 * the earlier ones have passed.
 */
#include "shared/core/HeaderTests.h"

#include "shared/core/Language.h"

namespace shared {

int riffHeaderFault(const platform::RiffHeader &riff)
{
    if (!platform::idEquals(riff.RiffId, "RIFF"))
        return txt::NoRiff;
    if (!platform::idEquals(riff.WaveId, "WAVE"))
        return txt::NoWave;
    if (!platform::idEquals(riff.FmtId, "fmt "))
        return txt::NoFormat;
    if (riff.fmtLengthSigned() < 16)
        return txt::NotPcmLength;
    return 0;
}

int formatTagFault(const platform::FormatRecord &format)
{
    return format.FormatTag == 1 ? 0 : txt::Compressed;
}

int karaokeFormatFault(const platform::FormatRecord &format)
{
    // Order decides the message: a mono file at 48000 Hz gives NotStereo, and its rate is not
    // looked at.
    if (format.Channels != 2)
        return txt::NotStereo;
    const int32_t rate = format.SamplesPerSec;
    if (rate != 11025 && rate != 22050 && rate != 44100)
        return txt::BadRate;
    if (format.BitsPerSample != 8 && format.BitsPerSample != 16)
        return txt::BadBits;
    return 0;
}

int headerFault(const platform::RiffHeader &riff, const platform::FormatRecord &format)
{
    // Relies on the text numbers being non-zero, as 0 means passed.
    if (const int text = riffHeaderFault(riff))
        return text;
    if (const int text = formatTagFault(format))
        return text;
    return karaokeFormatFault(format);
}

QString headerMessage(int textNumber, const QString &fileName)
{
    return GetLocalString(textNumber) + QStringLiteral("\r\n\r\n") + fileName;
}

} // namespace shared
