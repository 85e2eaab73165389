// Placeholder until the resampling step lands (this file is replaced by it):
// every call fails with error 5 through the "Resample" row.
#include "engine/core/Resample.h"

#include <QFile>

namespace engine {

StepOutcome Resample(const QString &fileName, float, const OutputFormat &, StepSequence &steps)
{
    const auto r = shared::runWithRetry(shared::rows::Resample, [] { return platform::err::InvalidCall; },
                                        steps.asker());
    QFile::remove(fileName);
    return StepOutcome::failed(r.error);
}

} // namespace engine
