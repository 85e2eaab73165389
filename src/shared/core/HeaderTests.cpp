#include "shared/core/HeaderTests.h"

#include "shared/core/Language.h"

namespace shared {

int riffHeaderFault(const platform::RiffHeader &riff)
{
    if (!platform::idEquals(riff.RiffId, "RIFF"))
        return headertext::NoRiff;
    if (!platform::idEquals(riff.WaveId, "WAVE"))
        return headertext::NoWave;
    if (!platform::idEquals(riff.FmtId, "fmt "))
        return headertext::NoFormat;
    if (riff.fmtLengthSigned() < 16)
        return headertext::NotPcmLength;
    return 0;
}

int formatTagFault(const platform::FormatRecord &format)
{
    return format.FormatTag == 1 ? 0 : headertext::Compressed;
}

int karaokeFormatFault(const platform::FormatRecord &format)
{
    if (format.Channels != 2)
        return headertext::NotStereo;
    const int32_t rate = format.SamplesPerSec;
    if (rate != 11025 && rate != 22050 && rate != 44100)
        return headertext::BadRate;
    if (format.BitsPerSample != 8 && format.BitsPerSample != 16)
        return headertext::BadBits;
    return 0;
}

int headerFault(const platform::RiffHeader &riff, const platform::FormatRecord &format)
{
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
