#pragma once
// Changing the sample rate of a finished output file by 1/4, 1/2, 2 or 4.
//
// implemented with the 8-bit conversions
//
// `fileName` holds the 44-byte header (already announcing the final sizes)
// and the samples at the input rate, in `format`'s channels and bits.
// Resample runs one step ("Resampling", purple, Message kept) through
// `steps`, writes the resampled samples to a temporary file beside it (the
// name with its last three characters replaced by "Tmp") and puts that file
// in its place. On a cancel or a failure both files are deleted and the
// outcome says which; errors go through the "Resample" row of the retry
// convention with steps.asker().

#include "engine/core/Conversion.h"

namespace engine {

StepOutcome Resample(const QString &fileName, float ratio, const OutputFormat &format,
                     StepSequence &steps);

} // namespace engine
