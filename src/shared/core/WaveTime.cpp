#include "shared/core/WaveTime.h"

#include "platform/core/ErrorCode.h"
#include "platform/core/ReadOnlyFile.h"
#include "shared/core/FileUtils.h"

namespace shared {

TrackTime trackTime(const platform::WaveLayout &layout)
{
    if (!layout.dataFound)
        return {};
    const int32_t average = layout.format.AvgBytesPerSec;
    if (average == 0)
        return {0.0, layout.dataSize == 0 ? platform::err::Overflow : platform::err::DivisionByZero};
    return {double(layout.dataSize) / double(average), 0};
}

double GetWaveTime(const QString &fileName, Asker &asker)
{
    QString onDisk;
    if (!FileExists(fileName, &onDisk))
        return 0.0;

    const ErrorRow &row = rows::GetWaveTime;
    platform::ReadOnlyFile file;
    if (runWithRetry(row, [&] { return file.open(onDisk).error; }, asker).outcome != RetryOutcome::Done)
        return 0.0;

    // Each read of the walk runs under the convention on its own, so Yes
    // repeats just the read that failed.
    const platform::ReadAt read = [&](int64_t position, int64_t bytes, QByteArray &out) {
        const RetryResult r = runWithRetry(
            row, [&] { return file.readAt(position, bytes, out).error; }, asker);
        return r.outcome == RetryOutcome::Done ? platform::Status::success()
                                               : platform::Status::failure(r.error);
    };
    platform::WaveLayout layout;
    if (!platform::walkToData(read, file.size(), layout))
        return 0.0;
    file.close();

    const TrackTime t = trackTime(layout);
    if (t.error != 0) {
        // Not a device error: the convention shows it in the error box.
        runWithRetry(row, [&] { return t.error; }, asker);
        return 0.0;
    }
    return t.seconds;
}

} // namespace shared
