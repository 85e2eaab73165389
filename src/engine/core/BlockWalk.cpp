#include "engine/core/BlockWalk.h"

#include <algorithm>
#include <utility>

namespace engine {

BlockPartition partitionBlocks(int64_t totalBytes)
{
    BlockPartition p;
    if (totalBytes < BlockBytes) {
        p.fullBlocks = 1;
        p.blockBytes = std::max<int64_t>(0, totalBytes);
        return p;
    }
    p.fullBlocks = totalBytes / BlockBytes;
    p.blockBytes = BlockBytes;
    p.remainderBytes = totalBytes - p.fullBlocks * BlockBytes;
    return p;
}

StepOutcome runStep(const shared::ErrorRow &row, shared::Asker &asker, const std::function<int()> &operation)
{
    const shared::RetryResult r = shared::runWithRetry(row, operation, asker);
    if (r.outcome == shared::RetryOutcome::Done)
        return StepOutcome::done();
    return StepOutcome::failed(r.error);
}

StepOutcome runStep(const RowOf &rowOf, shared::Asker &asker, const std::function<int()> &operation)
{
    int failed = operation();
    if (failed == 0)
        return StepOutcome::done();
    // The convention starts from the failure just seen, then runs the
    // operation again for each Yes.
    return runStep(rowOf(failed), asker, [&] { return failed != 0 ? std::exchange(failed, 0) : operation(); });
}

StepOutcome refuseStep(const shared::ErrorRow &row, shared::Asker &asker, int error)
{
    return StepOutcome::failed(shared::ReportError(row, error, asker));
}

StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const shared::ErrorRow &row,
                       const std::function<int(int64_t offset, int64_t bytes)> &work)
{
    return walkBlocks(totalBytes, steps, RowOf([&row](int) -> const shared::ErrorRow & { return row; }), work);
}

StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const RowOf &rowOf,
                       const std::function<int(int64_t offset, int64_t bytes)> &work)
{
    const BlockPartition p = partitionBlocks(totalBytes);
    for (int64_t i = 1; i <= p.fullBlocks; ++i) {
        const int64_t offset = (i - 1) * p.blockBytes;
        const StepOutcome o = runStep(rowOf, steps.asker(), [&] { return work(offset, p.blockBytes); });
        if (!o.completed())
            return o;
        if (steps.progress(i, p.fullBlocks))
            return StepOutcome::cancelled();
    }
    if (p.remainderBytes > 0) {
        const int64_t offset = p.fullBlocks * p.blockBytes;
        return runStep(rowOf, steps.asker(), [&] { return work(offset, p.remainderBytes); });
    }
    return StepOutcome::done();
}

} // namespace engine
