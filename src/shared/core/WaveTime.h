#pragma once
// The duration of a wave file, from its "data" chunk.
//
// GetWaveTime opens the file read-only, walks it with the one chunk walk and
// divides the data size (unsigned 32-bit, as the chunk states it, even past
// the end of the file) by the average bytes per second, in double.
//
// Errors follow the GetWaveTime row of the error convention: a device error
// (57, 68, 71, 75, 76) on the open or on any read asks the device question,
// and Yes repeats that open or read; any other failure (70 included) is
// shown in the error box titled with text 244. Every failure, and a file
// without a "data" chunk, ends with 0: after a failed open no read is tried
// and no box follows per chunk. An average of 0 bytes per second is shown as
// error 11 (0 bytes over 0 as error 6) and gives 0.
//
// UI thread (the questions are modal).

#include "platform/core/RiffWalk.h"
#include "shared/core/ErrorConvention.h"

#include <QString>

namespace shared {

// Seconds of sound in `layout`, or the error number of the division.
struct TrackTime {
    double seconds = 0.0;
    int error = 0; // 11 division by zero, 6 overflow (0 / 0), else 0
};

// No "data" chunk: 0 seconds, no error.
TrackTime trackTime(const platform::WaveLayout &layout);

// The duration of `fileName` in seconds; 0 when FileExists does not find it
// (no box), when it has no "data" chunk, and after any failure. The name
// FileExists resolves (letter case) is the one opened.
double GetWaveTime(const QString &fileName, Asker &asker = defaultAsker());

} // namespace shared
