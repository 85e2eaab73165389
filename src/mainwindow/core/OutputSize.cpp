/*
 * Turns the output panel's chosen format into a byte rate, the rate and the playlist's seconds
 * into a size estimate, and such figures into display text. The functions keep no state; a caller
 * passes the result of one to the next.
 */
#include "mainwindow/core/OutputSize.h"

#include "mainwindow/core/WaveInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <cmath>

namespace mainwindow {

namespace txt = shared::txt;

int64_t outputByteRate(const QString &channelText, const QString &rateText, const QString &bitsText,
                       const QString &monoText, const QString &stereoText)
{
    int64_t channels = 0;
    if (channelText == monoText)
        channels = 1;
    else if (channelText == stereoText)
        channels = 2;

    int64_t rate = 0;
    if (rateText == QLatin1String("11 KHz"))
        rate = 11025;
    else if (rateText == QLatin1String("22 KHz"))
        rate = 22050;
    else if (rateText == QLatin1String("44 KHz"))
        rate = 44100;

    int64_t bytesPerSample = 0;
    if (bitsText == QLatin1String("16-bit"))
        bytesPerSample = 2;
    else if (bitsText == QLatin1String("8-bit"))
        bytesPerSample = 1;

    return channels * rate * bytesPerSample;
}

// Sixty seconds at 176400 bytes per second in two files give 10584000 + 88 = 10584088.
double ComputeOutputSize(double seconds, int64_t byteRate, int64_t entries)
{
    return double(byteRate) * seconds + double(platform::CanonicalHeaderBytes * entries);
}

QString FormatByteCount(double size)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends here and
    // never reaches the integer conversion.
    if (!(size <= 2147483647.0))
        return TooBigText;
    const QString digits = QString::number(qlonglong(std::nearbyint(std::fabs(size))));
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits left are a multiple of three: 10584088 gets one at i =
        // 2 and i = 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits[i];
    }
    return grouped + shared::GetLocalString(txt::Bytes);
}

QString formatSecondsTenths(double seconds, const QLocale &locale)
{
    return formatTenths(int64_t(std::nearbyint(seconds * 10.0)), locale);
}

int64_t GetDiskFreeBytes(const QString &path)
{
    return platform::freeSpaceBytes(path);
}

} // namespace mainwindow
