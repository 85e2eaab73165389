#pragma once
// The duration of a wave file, from its "data" chunk.
//
// GetWaveTime opens the file read-only, walks it with the one chunk walk and
// divides the data size by the average bytes per second, in double. The data
// size is the one the chunk announces clamped to the bytes the file really
// holds, as the conversion reads it: a header that announces more data than
// there is must not make a small file last hours (nor a playlist need
// gigabytes of disk).
//
// Errors follow the GetWaveTime row of the error convention: a device error
// (57, 68, 71, 75, 76) on the open or on any read asks the device question,
// and Yes repeats that open or read; any other failure (70 included) is
// shown in the error box titled with text 244. Every failure, and a file
// without a "data" chunk, ends with 0: after a failed open no read is tried
// and no box follows per chunk. An average of 0 bytes per second gives 0
// without a box: like a missing "data" chunk, it is a time that cannot be
// computed, not a failure to tell the user about at every rescan.
//
// UI thread (the questions are modal).

#include "platform/core/RiffWalk.h"
#include "shared/core/ErrorConvention.h"

#include <QString>

#include <optional>

namespace shared {

// Seconds of sound in `layout`: the data bytes present in the file over the
// average bytes per second. Empty when it cannot be computed: no "data"
// chunk, or an average of 0 bytes per second.
std::optional<double> trackSeconds(const platform::WaveLayout &layout);

// The duration of `fileName` in seconds; 0 when FileExists does not find it
// (no box), when it has no "data" chunk, and after any failure. The name
// FileExists resolves (letter case) is the one opened.
double GetWaveTime(const QString &fileName, Asker &asker = defaultAsker());

} // namespace shared
