/*
 * Cuts a step's data into blocks, runs the work on each in order and passes failures to the retry
 * convention. The plain walk finishes a block before it starts the next. The walk with WorkBehind
 * keeps one block pending while the next is handed over, so a failure may surface one block late
 * and has to be traced back to its own block. A walk ends early at a failure the user gives up on
 * or at a progress point that asks to stop.
 */
#include "engine/core/BlockWalk.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

BlockPartition partitionBlocks(int64_t totalBytes)
{
    BlockPartition p;
    // With 0 bytes this still gives one block, of size 0, so the work runs once and progress
    // reaches 1 of 1.
    if (totalBytes < BlockBytes) {
        p.fullBlocks = 1;
        p.blockBytes = std::max<int64_t>(0, totalBytes);
        return p;
    }
    // For example, 2,500,000 bytes give 2 full blocks (2,097,152 bytes) and a remainder of
    // 402,848.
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
    // The first run stands outside the convention because the row can be chosen only once the
    // error number is known.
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
    // The lambda spells out its reference return type; without it the row would be returned by
    // value and the caller's reference would point at a dead copy.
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
        // A stop asked for after the last full block still gives Cancelled, even when no remainder
        // is left.
        if (steps.progress(i, p.fullBlocks))
            return StepOutcome::cancelled();
    }
    if (p.remainderBytes > 0) {
        const int64_t offset = p.fullBlocks * p.blockBytes;
        return runStep(rowOf, steps.asker(), [&] { return work(offset, p.remainderBytes); });
    }
    return StepOutcome::done();
}

StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const RowOf &rowOf,
                       const std::function<int(int64_t offset, int64_t bytes)> &work, const WorkBehind &behind)
{
    struct Block {
        int64_t offset = 0;
        int64_t bytes = 0;
        int64_t point = 0; // its progress point, 1-based; 0: none
    };
    const BlockPartition p = partitionBlocks(totalBytes);
    std::vector<Block> blocks;
    blocks.reserve(size_t(p.fullBlocks) + 1);
    for (int64_t i = 1; i <= p.fullBlocks; ++i)
        blocks.push_back({(i - 1) * p.blockBytes, p.blockBytes, i});
    if (p.remainderBytes > 0)
        blocks.push_back({p.fullBlocks * p.blockBytes, p.remainderBytes, 0});

    // The result is dropped on purpose: a failure found here belongs to a block that is run again
    // from its start, or the walk ends as failed anyway.
    const auto drain = [&] { (void)behind.settle(behind.mark()); };
    // The retry convention for `block` from its failure `first`: each Yes
    // runs the block again and waits for its work. Nothing else is under
    // way meanwhile.
    const auto recover = [&](const Block &block, int first) {
        drain();
        return runStep(rowOf, steps.asker(), [&] {
            if (first != 0)
                return std::exchange(first, 0);
            // A retried block is settled before it reports success, so it leaves nothing pending
            // behind it.
            if (const int e = work(block.offset, block.bytes))
                return e;
            return behind.settle(behind.mark());
        });
    };
    const auto pointAfter = [&](const Block &block) {
        return block.point > 0 && steps.progress(block.point, p.fullBlocks);
    };

    std::optional<Block> pending; // the block whose work may be under way
    uint64_t pendingMark = 0;
    for (const Block &block : blocks) {
        // Handed over before the pending block is settled; this overlap is what sets this walk
        // apart from the plain one.
        int failed = work(block.offset, block.bytes);
        if (pending) {
            // The mark was taken before this block's work began, so this waits for the pending
            // block and not for the current one.
            if (const int e = behind.settle(pendingMark)) {
                if (StepOutcome o = recover(*pending, e); !o.completed())
                    return o;
                // What this block handed over went with the rest, unchecked:
                // it goes again, unless its own failure is still to be told.
                if (failed == 0)
                    failed = work(block.offset, block.bytes);
            }
            // Emptied before the point is reported, since the `continue` below sets no new pending
            // block; otherwise the old one would be settled and counted twice.
            if (pointAfter(*std::exchange(pending, std::nullopt)))
                return StepOutcome::cancelled();
        }
        // This block's own failure is told only now, after the previous block's point, which keeps
        // failures in block order.
        if (failed != 0) {
            if (StepOutcome o = recover(block, failed); !o.completed())
                return o;
            if (pointAfter(block))
                return StepOutcome::cancelled();
            continue;
        }
        pending = block;
        pendingMark = behind.mark();
    }
    // The last block has no successor to settle it, so that happens here.
    if (pending) {
        if (const int e = behind.settle(pendingMark)) {
            if (StepOutcome o = recover(*pending, e); !o.completed())
                return o;
        }
        if (pointAfter(*pending))
            return StepOutcome::cancelled();
    }
    return StepOutcome::done();
}

} // namespace engine
