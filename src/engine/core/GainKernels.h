#pragma once
// The per-sample work of maximisation over blocks of whole frames: finding
// each channel's extremes, the gain that follows from them, and rescaling
// each channel by its gain in place.
//
// `data` holds little-endian frames, left sample first; `bytes` is a whole
// number of frames; `channels` is 1 or 2. Plain functions without state,
// safe on any thread.
//
// 16-bit: s' = G × s formed exactly in double (a float32 gain times a 16-bit
// sample needs at most 40 bits), rounded to the nearest integer with halves
// to even. The block loop uses vector instructions where the processor has
// them (the wide path is chosen at run time, where the build cannot assume
// it); `gainSample16` is the per-sample definition every path must match
// bit for bit (the tests compare them over every sample value).
//
// 8-bit: b' from the scale around 127.5 with the two single-precision
// stores of the work value (`gainSample8`); the block loop looks each byte
// up in a 256-entry table per channel made from that definition.

#include <array>
#include <cstdint>

namespace engine {

// Extremes of one 16-bit channel.
struct Peak16 {
    int32_t peak = 0; // largest |s|, −32768 counted as 32767
    int32_t low = 32767;
    int32_t high = -32768;
};

// Extremes of one 8-bit channel.
struct Peak8 {
    int32_t largest = 0;
    int32_t smallest = 255;
};

// Merges the extremes `other` found elsewhere in the same channel into `into`.
void mergePeaks(Peak16 &into, const Peak16 &other);
void mergePeaks(Peak8 &into, const Peak8 &other);

// Merges the extremes of the block into peaks[0 .. channels − 1].
void scanPeaks16(const uint8_t *data, int64_t bytes, int channels, Peak16 *peaks);
void scanPeaks8(const uint8_t *data, int64_t bytes, int channels, Peak8 *peaks);

// G = float32(32767 / peak); a flat channel (silence, a constant, or a lone
// −32768 peak) keeps 1.
float gainFor(const Peak16 &peak);
// G = the reciprocal of the channel's larger distance from 127.5 on the
// −1 to 1 scale, in float32; a flat channel keeps 1.
float gainFor(const Peak8 &peak);

// The rescaled sample, not yet checked against the sample range.
int32_t gainSample16(int32_t sample, float gain);
int32_t gainSample8(int32_t byte, float gain);

// Rescales the block in place, sample k of a frame by gains[k]. Returns
// false when a result leaves the sample range (which the gains of gainFor
// rule out); the block's contents are then unspecified.
bool applyGain16(uint8_t *data, int64_t bytes, int channels, const float *gains);

// The 16-bit block loop's paths: Baseline uses what every processor of the
// build has (SSE2 on x86-64), Wide sixteen samples a step (AVX2).
// applyGain16 takes the widest path the processor has.
enum class GainPath { Baseline, Wide };
bool gainPathAvailable(GainPath path);
// applyGain16 on a chosen path (the baseline when `path` is not available).
bool applyGain16On(GainPath path, uint8_t *data, int64_t bytes, int channels, const float *gains);

// The kernels are built for the baseline (SSE2 on x86-64). Such code runs
// several times slower while the upper halves of the wide registers are
// marked in use, a state that other code of the process (a window's event
// pass, a switch between threads) can leave behind; clearing it before each
// piece costs a few cycles. Nothing on processors without those registers.
void clearWideRegisterState();

// The 8-bit rewrite of every byte value for each channel, made once per
// file. An entry above 255 marks a result outside the sample range.
struct Gain8Tables {
    std::array<std::array<uint16_t, 256>, 2> entries{};
    Gain8Tables(const float *gains, int channels);
};
bool applyGain8(uint8_t *data, int64_t bytes, int channels, const Gain8Tables &tables);

} // namespace engine
