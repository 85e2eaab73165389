/*
 * Reads the wave format record near the start of a file and answers questions about its sample
 * rate, bit depth and fitness for karaoke. Each public function hands its own error row to
 * readFormat, which opens, reads and parses, and then filters the record it gets back. A failed
 * read and an unaccepted value give the same 0 or false, so a caller cannot tell them apart.
 */
#include "mainwindow/core/HeaderReaders.h"

#include "platform/core/ReadOnlyFile.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/FileUtils.h"
#include "shared/core/HeaderTests.h"

namespace mainwindow {

namespace {

// Reads the format record of `fileName` under `row`; false when it could not
// be read (the question was declined or the error box was shown).
bool readFormat(const QString &fileName, const shared::ErrorRow &row, shared::Asker &asker,
                platform::FormatRecord &format)
{
    using shared::RetryOutcome;
    QString onDisk;
    // A missing file keeps the given name, so the failure arises in the open below and is handled
    // under `row`.
    const QString name = shared::FileExists(fileName, &onDisk) ? onDisk : fileName;
    platform::ReadOnlyFile file;
    if (shared::runWithRetry(
            row, [&] { return file.open(name).error; }, asker)
            .outcome
        != RetryOutcome::Done)
        return false;
    QByteArray bytes;
    const auto r = shared::runWithRetry(
        row, [&] { return file.readAt(0, platform::RiffHeaderBytes + platform::FormatRecordBytes, bytes).error; },
        asker);
    file.close();
    if (r.outcome != RetryOutcome::Done)
        return false;
    // Of the 36 bytes requested, mid() drops the first 20 and leaves up to 16 for the record.
    format = platform::parseFormatRecord(bytes.mid(int(platform::RiffHeaderBytes)));
    return true;
}

bool isKaraokeRate(int32_t rate)
{
    return rate == 11025 || rate == 22050 || rate == 44100;
}

} // namespace

int32_t GetSampleRate(const QString &fileName, shared::Asker &asker)
{
    platform::FormatRecord format;
    if (!readFormat(fileName, shared::rows::GetSampleRate, asker, format))
        return 0;
    return isKaraokeRate(format.SamplesPerSec) ? format.SamplesPerSec : 0;
}

int32_t GetBitResolution(const QString &fileName, shared::Asker &asker)
{
    platform::FormatRecord format;
    if (!readFormat(fileName, shared::rows::GetBitResolution, asker, format))
        return 0;
    // A depth of 24, for example, gives 0.
    return format.BitsPerSample == 8 || format.BitsPerSample == 16 ? format.BitsPerSample : 0;
}

bool IsKaraokeCompatible(const QString &fileName, shared::Asker &asker)
{
    // Without this test a missing file would reach the open in readFormat and its error handling.
    if (!shared::FileExists(fileName))
        return false;
    platform::FormatRecord format;
    if (!readFormat(fileName, shared::rows::IsKaraokeCompatible, asker, format))
        return false;
    return shared::isKaraokeFormat(format);
}

} // namespace mainwindow
