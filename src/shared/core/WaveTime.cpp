/*
 * Finds how long a wave file plays: the name is resolved, the file opened, its chunks walked, and
 * the data size divided by the byte rate. Each file access goes through runWithRetry with the
 * caller's asker.
 */
#include "shared/core/WaveTime.h"

#include "platform/core/ErrorCode.h"
#include "platform/core/ReadOnlyFile.h"
#include "shared/core/FileUtils.h"

namespace shared {

std::optional<double> trackSeconds(const platform::WaveLayout &layout)
{
    // Taken as unsigned, so a rate with its top bit set stays positive.
    const uint32_t average = uint32_t(layout.format.AvgBytesPerSec);
    if (!layout.dataFound || average == 0)
        return std::nullopt;
    // For example, 176400 bytes at 88200 bytes per second give 2.0.
    return double(layout.dataBytesPresent()) / double(average);
}

double GetWaveTime(const QString &fileName, Asker &asker)
{
    QString onDisk;
    if (!FileExists(fileName, &onDisk))
        return 0.0;

    const ErrorRow &row = rows::GetWaveTime;
    platform::ReadOnlyFile file;
    if (runWithRetry(
            row, [&] { return file.open(onDisk).error; }, asker)
            .outcome
        != RetryOutcome::Done)
        return 0.0;

    // Each read of the walk runs under the convention on its own, so Yes
    // repeats just the read that failed.
    const platform::ReadAt read = [&](int64_t position, int64_t bytes, QByteArray &out) {
        const RetryResult r = runWithRetry(
            row, [&] { return file.readAt(position, bytes, out).error; }, asker);
        // A failure the user did not retry is handed to the walk as a failed read.
        return r.outcome == RetryOutcome::Done ? platform::Status::success() : platform::Status::failure(r.error);
    };
    platform::WaveLayout layout;
    if (!platform::walkToData(read, file.size(), layout))
        return 0.0;
    file.close();

    return trackSeconds(layout).value_or(0.0);
}

} // namespace shared
