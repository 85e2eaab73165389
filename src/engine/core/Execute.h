#pragma once
// The generation driver: converts one input wave file into one output wave
// file and chains resampling and maximisation.
//
// Execute walks the input to its samples (the one shared chunk walk),
// computes every size in advance, writes the output's 44-byte header once,
// then converts whole frames through the kernel chosen for the file, with a
// progress point after each full block of 1 MiB of input. Every sample
// reaches the file once and final: when the rates differ the converted
// frames go through the resampler (StreamResampler, the same bytes as
// Resample on the whole file) on their way; with high quality the first
// pass only measures the final samples' peaks and the gain step produces
// them again, scaled, and writes them (the bytes of Maximize on the
// finished file). The steps that no longer read or write anything
// (resampling, peak search) show their progress points at once.
//
// Ends:
//   Completed - the output holds exactly 44 + D bytes;
//   Cancelled - a progress point answered "cancel"; the partial is deleted;
//   Failed    - an error ended the run through the retry convention, under
//               the row of the step whose work failed; the partial is deleted.
//               When the rates differ, the reads and writes of the samples
//               are resampling's ("Resample"), in the generation pass and in
//               the gain pass alike; otherwise they are generation's
//               ("Execute") in the first pass and maximisation's
//               ("Maximize") in the gain pass, which also owns the gain's
//               own arithmetic. Opening, checking, the header and the final
//               rename are generation's.
//               An output that the system cannot name, that is the same
//               file as the input (same device and inode) or that is a
//               folder is refused first in words that name it
//               (OutputChecks.h), and nothing is opened, created or deleted. An output whose
//               sizes the RIFF fields cannot hold (4 GiB) is refused before
//               it is created, with error 6 and a box that says so in words
//               and names the file too large (the input itself when it
//               passes the format already). An output that another
//               conversion is writing now (its partial held by a running
//               process) is refused first, in words naming it (error 70).
// The caller turns anything but Completed into ProcessAborted.
//
// Every step writes one temporary file beside the output, named after it
// (platform::PartialOutput), which is renamed over the output's name only
// when it is whole (header, samples, resampled, maximised); every early end
// removes it and nothing else. A file under the output's name is therefore
// never a cut or half-maximised conversion, even when the process is
// killed, and an older file under that name stays until the new one
// replaces it.
//
// Memory: one piece of at most 1 MiB of input, its converted frames and
// its resampled output, whatever the file size and the ratio.

#include "engine/core/Conversion.h"

namespace engine {

// `convertedBytes` (optional) receives the input bytes the run converts, once
// they are known.
StepOutcome Execute(const ConversionRequest &request, StepObserver &observer, int64_t *convertedBytes = nullptr);

} // namespace engine
