#include "mainwindow/core/WaveInfo.h"

#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"
#include "shared/core/WaveTime.h"

#include <cmath>

namespace mainwindow {

namespace txt = shared::txt;

namespace {

// The nearest integer, halves to even (the default rounding mode).
int64_t nearest(double x)
{
    return int64_t(std::nearbyint(x));
}

QString plainInteger(int64_t value, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(qlonglong(value));
}

} // namespace

QString formatTrackTime(double seconds)
{
    return shared::formatHms(std::isfinite(seconds) && seconds > 0 ? nearest(seconds) : 0);
}

int64_t megabyteTenths(double bytes)
{
    // bytes * 10 / 2^20 is exact in double for any file size, so a true half
    // tenth rounds to even and nothing else is a tie.
    return nearest(bytes * 10.0 / BytesPerMegabyte);
}

QString formatTenths(int64_t tenths, const QLocale &locale)
{
    if (tenths % 10 == 0)
        return plainInteger(tenths / 10, locale);
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(double(tenths) / 10.0, 'f', 1);
}

QString formatListSize(int64_t fileBytes, const QLocale &locale)
{
    const int64_t tenths = megabyteTenths(double(fileBytes));
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    const QString text = l.toString(double(tenths) / 10.0, 'f', 1);
    return (text + shared::GetLocalString(txt::Megabytes)).rightJustified(10, QLatin1Char(' '));
}

QString rateText(int64_t samplesPerSec)
{
    return QString::number(samplesPerSec / 1000) + QStringLiteral(" KHz");
}

QString bitsText(int64_t bitsPerSample)
{
    return QString::number(bitsPerSample) + QStringLiteral("-bit");
}

QString channelsText(int64_t channels)
{
    if (channels == 1)
        return shared::GetLocalString(txt::Mono);
    if (channels == 2)
        return shared::GetLocalString(txt::Stereo);
    return QString::number(channels);
}

void writeLanguageTexts(WaveInfoTexts &info, const WaveInfoValues &values)
{
    info[2] = values.fileBytes >= 0 ? formatListSize(values.fileBytes) : QString();
    info[5] = values.channels >= 0 ? channelsText(values.channels) : QString();
}

namespace {

// The time, size and mode texts once the records are known (`format` null
// when they could not be read): the walk goes on from the block the records
// came from. `shown` receives what the language's texts are written from.
void fillAfterRecords(shared::HeaderFile &file, const platform::RiffHeader &riff, const platform::FormatRecord *format,
                      WaveInfoTexts &info, WaveInfoValues &shown)
{
    platform::WaveLayout layout;
    bool walked = false;
    if (format)
        walked = bool(platform::walkToData(file.reader(), riff, *format, layout));
    else
        walked = bool(platform::walkToData(file.reader(), layout));
    if (file.declined())
        return;
    if (format)
        shown.channels = format->Channels;
    if (walked)
        if (const std::optional<double> seconds = shared::trackSeconds(layout))
            info[1] = formatTrackTime(*seconds);
    // A header without a byte rate says nothing trustworthy about the file:
    // neither its time nor its size is shown, and nothing is reported.
    if (!(format && format->AvgBytesPerSec == 0))
        shown.fileBytes = file.size();
    writeLanguageTexts(info, shown);
}

} // namespace

WaveInfoTexts GetListWaveInfo(const QString &fileName, shared::Asker &asker, WaveInfoValues *values)
{
    using shared::RetryOutcome;
    WaveInfoTexts info;
    // A way out before the end has written none of the language's texts.
    WaveInfoValues shown;
    if (values)
        *values = shown;
    shared::HeaderFile file(asker);

    // Nothing can be read after an open that failed: one box is enough.
    if (file.open(fileName, shared::rows::GetListWaveInfo).outcome != RetryOutcome::Done)
        return info;

    // One reader for the records and the walk: the block that holds the
    // records usually holds the "data" header too.
    platform::RiffHeader riff;
    platform::FormatRecord format;
    const bool haveFormat = bool(platform::readHeaderRecords(file.reader(), riff, format));
    if (file.declined())
        return info;
    if (haveFormat) {
        info[3] = rateText(format.SamplesPerSec);
        info[4] = bitsText(format.BitsPerSample);
    }
    fillAfterRecords(file, riff, haveFormat ? &format : nullptr, info, shown);
    if (values && !file.declined())
        *values = shown;
    return info;
}

WaveInfoTexts GetListWaveInfo(shared::HeaderFile &file, const platform::RiffHeader &riff,
                              const platform::FormatRecord &format, WaveInfoValues *values)
{
    WaveInfoTexts info;
    WaveInfoValues shown;
    if (values)
        *values = shown;
    file.follow(shared::rows::GetListWaveInfo);
    info[3] = rateText(format.SamplesPerSec);
    info[4] = bitsText(format.BitsPerSample);
    fillAfterRecords(file, riff, &format, info, shown);
    if (values && !file.declined())
        *values = shown;
    return info;
}

} // namespace mainwindow
