#pragma once
// The block partition every conversion step shares, and its error handling.
//
// `totalBytes` (whole frames) are cut into blocks of BlockBytes and a
// shorter remainder. Data shorter than one block form a single block that
// counts as block 1 of 1 (also when empty). A progress point follows each
// full block and the single short block, never the remainder.
//
// `work(offset, bytes)` handles one block (offset counted from the first
// byte of the data) and returns 0 or an error number; it must be repeatable
// from the block's start, since a retry answered Yes runs it again.

#include "engine/core/Conversion.h"

#include <functional>

namespace engine {

struct BlockPartition {
    int64_t fullBlocks = 0;     // blocks with a progress point after them
    int64_t blockBytes = 0;     // size of those blocks
    int64_t remainderBytes = 0; // the last, shorter block (no progress point)
};

BlockPartition partitionBlocks(int64_t totalBytes);

// Runs `work` over the partition under `row` of the retry convention.
// Completed, Cancelled (a progress point said so) or Failed (the user gave up
// a retry, or the error box was shown); the caller cleans up.
StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const shared::ErrorRow &row,
                       const std::function<int(int64_t offset, int64_t bytes)> &work);

// The row whose box a failure gets, asked once the work has failed with
// `error`: a pass that does the work of more than one step (generation,
// resampling and gain run piece by piece in one walk) reports each failure
// with the box of the step whose work failed. A retry answered Yes runs again
// under the row of the failure that asked it.
using RowOf = std::function<const shared::ErrorRow &(int error)>;

StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const RowOf &rowOf,
                       const std::function<int(int64_t offset, int64_t bytes)> &work);

// The part of a block's work that may still be under way when `work` has
// returned (its pieces handed to worker threads): `mark` names everything
// handed over so far, `settle` waits for it and gives the first failure
// among it, or 0.
struct WorkBehind {
    std::function<uint64_t()> mark;
    std::function<int(uint64_t)> settle;
};

// walkBlocks for a work that goes on behind: block i + 1 is handed over
// while block i is still being read, converted and written. Block i's
// progress point follows once its work is done, so a point still means its
// block is in the file, and the error convention sees the same failures in
// the same order: a piece that fails behind is retried as its block again,
// from the block's start, once nothing else is under way.
StepOutcome walkBlocks(int64_t totalBytes, StepSequence &steps, const RowOf &rowOf,
                       const std::function<int(int64_t offset, int64_t bytes)> &work, const WorkBehind &behind);

// One operation under `row`: Completed or Failed.
StepOutcome runStep(const shared::ErrorRow &row, shared::Asker &asker, const std::function<int()> &operation);
StepOutcome runStep(const RowOf &rowOf, shared::Asker &asker, const std::function<int()> &operation);

// A refusal under `row` that no retry can mend: the error box for `error`
// (never a retry question), then Failed.
StepOutcome refuseStep(const shared::ErrorRow &row, shared::Asker &asker, int error);

} // namespace engine
