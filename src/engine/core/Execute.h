#pragma once
// The generation driver: converts one input wave file into one output wave
// file and chains resampling and maximisation.
//
// Execute walks the input to its samples (the one shared chunk walk),
// computes every size in advance, writes the output's 44-byte header once,
// then converts whole frames in blocks of 1 MiB of input through the kernel
// chosen for the file, with a progress point after each full block. When the
// rates differ it calls Resample and, with high quality, Maximize; at an
// unchanged rate it maximises by itself (below).
//
// Ends:
//   Completed - the output holds exactly 44 + D bytes;
//   Cancelled - a progress point answered "cancel"; the output is deleted;
//   Failed    - an error ended the run through the "Execute" row of the retry
//               convention (or a later step's row); the output is deleted.
//               An output that is the same file as the input (same device
//               and inode) is refused first with error 75 in the error box,
//               and nothing is opened, created or deleted.
// The caller turns anything but Completed into ProcessAborted.
//
// Every step writes one temporary file beside the output, named after it
// (platform::PartialOutput), which is renamed over the output's name only
// when it is whole (header, samples, resampled, maximised); every early end
// removes it. A file under the output's name is therefore never a cut or
// half-maximised conversion, even when the process is killed.
//
// With high quality at an unchanged rate the samples are never written
// twice: the generation step converts and measures each channel's peak
// without writing, the peak search then has nothing left to read (its
// progress points pass at once), and the gain step converts again and
// writes every sample already scaled. The bytes are those of maximising the
// converted file, as with a changed rate, where Maximize rewrites it.
//
// Memory: one input block and one output block (at most 4 MiB of input for
// one output block in the gain step), whatever the file size.

#include "engine/core/Conversion.h"

namespace engine {

// `convertedBytes` (optional) receives the input bytes the run converts, once
// they are known.
StepOutcome Execute(const ConversionRequest &request, StepObserver &observer, int64_t *convertedBytes = nullptr);

} // namespace engine
