// Maximisation's gains and per-sample rules on worked examples, then the
// block loops against those rules over every sample value: the vector and
// table paths must give the very same bytes.

#include "engine/core/GainKernels.h"

#include "WaveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::vector<int16_t> &samples)
{
    return testsupport::rawBytes(testsupport::pcm16(testsupport::Samples(samples.begin(), samples.end())));
}

std::vector<int16_t> samplesOf(const std::vector<uint8_t> &bytes)
{
    const testsupport::Samples s = testsupport::samplesOf(bytes.data(), bytes.size(), 16);
    return std::vector<int16_t>(s.begin(), s.end());
}

// ---- the gains and the per-sample rules on worked examples --------------------------

// Each gain worked out by hand: 32767 / peak (16-bit) or the reciprocal of
// the larger distance from 127.5 on the -1 to 1 scale (8-bit), rounded to
// float32 and written out exactly.
TEST(GainRules, GainsOfWorkedPeaks)
{
    struct Case16 {
        engine::Peak16 peak;
        double gain;
    };
    const Case16 cases16[] = {
        {{16384, -16384, 16384}, 1.99993896484375},  // 32767/16384, exact in float32
        {{20, -20, 20}, 1638.3499755859375},         // float32(1638.35)
        {{8000, -8000, 4000}, 4.095874786376953125}, // float32(4.095875)
        {{32767, -32768, 32767}, 1.0},
        {{0, 0, 0}, 1.0},               // silence
        {{500, 500, 500}, 1.0},         // a constant
        {{32767, -32768, -32768}, 1.0}, // a lone -32768
    };
    for (const Case16 &c : cases16)
        EXPECT_EQ(double(engine::gainFor(c.peak)), c.gain) << c.peak.peak << " " << c.peak.low << " " << c.peak.high;

    struct Case8 {
        engine::Peak8 peak;
        double gain;
    };
    const Case8 cases8[] = {
        {{191, 64}, 2.007874011993408203125},   // 255/127: both ends 63.5 from the middle
        {{200, 100}, 1.758620738983154296875},  // 255/145: the largest byte decides
        {{160, 120}, 3.9230768680572509765625}, // 255/65
        {{255, 0}, 1.0},
        {{128, 128}, 1.0}, // flat
        {{0, 255}, 1.0},   // nothing found
    };
    for (const Case8 &c : cases8)
        EXPECT_EQ(double(engine::gainFor(c.peak)), c.gain) << c.peak.largest << " " << c.peak.smallest;
}

TEST(GainRules, SixteenBitSamplesOnWorkedGains)
{
    struct Case {
        int peak;
        int32_t sample, result;
    };
    const Case cases[] = {
        // G = 1.99993896484375: -16383.5 goes to the even -16384; 16381.50006 up.
        {16384, -8192, -16384},
        {16384, 8191, 16382},
        {16384, 16384, 32767},
        {16384, -16384, -32767},
        {16384, 100, 200},
        {16384, 3, 6},
        {16384, -3, -6},
        // G = 1638.3499755859375: 10 gives 16383.49976 (a double gain would give
        // 16383.5 and round to 16384).
        {20, 10, 16383},
        {20, 20, 32767},
        {20, -20, -32767},
        {20, 7, 11468},
        {20, -13, -21299},
        {20, 0, 0},
        // A result outside the range is reported as it stands.
        {16384, -16385, -32769},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine::gainSample16(c.sample, engine::gainFor(engine::Peak16{c.peak, -c.peak, c.peak})), c.result)
            << c.peak << " " << c.sample;
}

TEST(GainRules, EightBitSamplesOnWorkedGains)
{
    struct Case {
        engine::Peak8 peak;
        int32_t byte, result;
    };
    const Case cases[] = {
        // G = 255/127: the extremes reach 0 and 255; 128 is 128.504, 127 is
        // 126.496, 100 is 72.28.
        {{191, 64}, 64, 0},
        {{191, 64}, 191, 255},
        {{191, 64}, 128, 129},
        {{191, 64}, 127, 126},
        {{191, 64}, 100, 72},
        // G = 255/145: the largest byte reaches 255, the smallest 79.14.
        {{200, 100}, 200, 255},
        {{200, 100}, 100, 79},
        {{200, 100}, 150, 167},
        // G = 255/65.
        {{160, 120}, 160, 255},
        {{160, 120}, 120, 98},
        {{160, 120}, 140, 177},
        {{160, 120}, 100, 20},
        // G = 1 keeps every byte.
        {{255, 0}, 0, 0},
        {{255, 0}, 255, 255},
        {{255, 0}, 127, 127},
        {{255, 0}, 128, 128},
        // Outside the range the channel held, results leave 0 to 255.
        {{191, 64}, 0, -129},
        {{191, 64}, 255, 384},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine::gainSample8(c.byte, engine::gainFor(c.peak)), c.result)
            << c.peak.largest << " " << c.peak.smallest << " " << c.byte;
}

// ---- the block loops against the per-sample rules ---------------------------------

// The gains of many peaks: every peak up to 600, then a spread up to 32767,
// and the worked examples.
std::vector<float> gains16()
{
    std::vector<float> g;
    for (int peak = 1; peak <= 600; ++peak)
        g.push_back(engine::gainFor(engine::Peak16{peak, -peak, peak}));
    for (int peak = 601; peak <= 32767; peak += 89)
        g.push_back(engine::gainFor(engine::Peak16{peak, -peak, peak}));
    for (int peak : {16384, 20000, 32766, 32767})
        g.push_back(engine::gainFor(engine::Peak16{peak, 0, peak}));
    g.push_back(1.0f);
    return g;
}

TEST(GainKernels, Gain16MatchesTheSampleRuleForEverySampleInRange)
{
    for (float gain : gains16()) {
        // Every sample whose result fits 16 bits, in order, so each value
        // passes through every vector lane position over the run of gains.
        std::vector<int16_t> in, expected;
        for (int32_t s = -32768; s <= 32767; ++s) {
            const int32_t r = engine::gainSample16(s, gain);
            if (r >= -32768 && r <= 32767) {
                in.push_back(int16_t(s));
                expected.push_back(int16_t(r));
            }
        }
        // Mono, and stereo with the same gain on both sides; an odd count
        // leaves a tail after the vector loop.
        for (int channels : {1, 2}) {
            std::vector<uint8_t> block = bytesOf(in);
            ASSERT_TRUE(engine::applyGain16(block.data(), int64_t(block.size()), channels,
                                            std::vector<float>{gain, gain}.data()))
                << gain;
            const size_t whole = in.size() / size_t(channels) * size_t(channels);
            std::vector<int16_t> want(expected.begin(), expected.begin() + ptrdiff_t(whole));
            want.insert(want.end(), in.begin() + ptrdiff_t(whole), in.end());
            ASSERT_EQ(samplesOf(block), want) << gain << " channels " << channels;
        }
    }
}

TEST(GainKernels, Gain16StereoUsesEachChannelsGain)
{
    const float gains[2] = {engine::gainFor(engine::Peak16{20, -20, 20}),
                            engine::gainFor(engine::Peak16{16384, -16384, 16384})};
    std::vector<int16_t> in;
    for (int k = 0; k < 37; ++k) {
        in.push_back(int16_t(k % 41 - 20));
        in.push_back(int16_t(k * 887 % 32769 - 16384));
    }
    std::vector<uint8_t> block = bytesOf(in);
    ASSERT_TRUE(engine::applyGain16(block.data(), int64_t(block.size()), 2, gains));
    const std::vector<int16_t> out = samplesOf(block);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], engine::gainSample16(in[i], gains[i % 2])) << i;
}

TEST(GainKernels, Gain16ReportsAResultOutsideTheRange)
{
    const float gains[2] = {2.0f, 1.0f};
    // One sample too large for its gain, at every position of a vector and in the tail.
    for (size_t at = 0; at < 20; ++at) {
        std::vector<int16_t> in(20, 100);
        in[at] = int16_t(at % 2 == 0 ? 16384 : -32768);
        std::vector<uint8_t> block = bytesOf(in);
        const bool inRange = engine::applyGain16(block.data(), int64_t(block.size()), 2, gains);
        // On the right channel (gain 1) the extreme sample stays in range.
        EXPECT_EQ(inRange, at % 2 == 1) << at;
    }
}

// The wide path (chosen at run time) against the baseline path, byte for
// byte, on pairs of gains over edge samples at every lane position and a
// tail after the last whole vector; and the out-of-range flag from any lane.
struct PathCase {
    const char *name;
    int leftPeak, rightPeak; // the gains of these peaks; 0: gain 1
    int channels;
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class GainPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(GainPaths, WideAndBaselineGiveTheSameBytes)
{
    if (!engine::gainPathAvailable(engine::GainPath::Wide))
        GTEST_SKIP() << "no wide instructions on this processor";
    const PathCase c = GetParam();
    const auto gainOf = [](int peak) { return peak == 0 ? 1.0f : engine::gainFor(engine::Peak16{peak, -peak, peak}); };
    const float gains[2] = {gainOf(c.leftPeak), gainOf(c.rightPeak)};
    // Samples whose products land on and near halves, the extremes of the
    // range scaled back by the larger gain, and a ramp across the peaks.
    const float most = std::max(gains[0], gains[1]);
    const int32_t limit = int32_t(32767.0f / most);
    std::vector<int16_t> edges = {
        0, 1, -1, 2, -2, 3, -3, int16_t(limit), int16_t(-limit), int16_t(limit - 1), int16_t(1 - limit)};
    for (int peak : {c.leftPeak, c.rightPeak})
        for (int d = -3; d <= 3; ++d)
            if (peak + d > -limit && peak + d < limit)
                edges.push_back(int16_t(peak + d)), edges.push_back(int16_t(-(peak + d)));
    // Every edge sample at every position of a 16-sample vector, 53 samples
    // per block so that the tail runs too.
    for (size_t shift = 0; shift < 16; ++shift) {
        std::vector<int16_t> in(53);
        for (size_t k = 0; k < in.size(); ++k)
            in[k] = edges[(k + shift) % edges.size()];
        std::vector<uint8_t> wide = bytesOf(in), baseline = wide;
        const int64_t bytes = int64_t(wide.size());
        ASSERT_TRUE(engine::applyGain16On(engine::GainPath::Wide, wide.data(), bytes, c.channels, gains));
        ASSERT_TRUE(engine::applyGain16On(engine::GainPath::Baseline, baseline.data(), bytes, c.channels, gains));
        EXPECT_EQ(samplesOf(wide), samplesOf(baseline)) << shift;
    }
    // One sample outside the range for its gain, at every position.
    for (size_t at = 0; at < 40; ++at) {
        std::vector<int16_t> in(40, 5);
        const int channel = c.channels == 2 ? int(at % 2) : 0;
        if (gains[channel] <= 1.0f)
            continue;
        in[at] = -32768;
        std::vector<uint8_t> wide = bytesOf(in), baseline = wide;
        EXPECT_FALSE(
            engine::applyGain16On(engine::GainPath::Wide, wide.data(), int64_t(wide.size()), c.channels, gains))
            << at;
        EXPECT_FALSE(engine::applyGain16On(engine::GainPath::Baseline, baseline.data(), int64_t(baseline.size()),
                                           c.channels, gains))
            << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Gains, GainPaths,
                         ::testing::Values(PathCase{"unit_mono", 0, 0, 1}, PathCase{"quiet_mono", 20, 20, 1},
                                           PathCase{"half_mono", 16384, 16384, 1},
                                           PathCase{"different_stereo", 20, 16384, 2},
                                           PathCase{"odd_peaks_stereo", 8001, 333, 2},
                                           PathCase{"loud_and_unit_stereo", 32766, 0, 2},
                                           PathCase{"unit_and_quiet_stereo", 0, 7, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GainKernels, Gain8TablesMatchTheSampleRuleForEveryPeakPair)
{
    for (int largest = 0; largest <= 255; ++largest) {
        for (int smallest = 0; smallest <= largest; ++smallest) {
            const float gain = engine::gainFor(engine::Peak8{largest, smallest});
            const float gains[2] = {gain, 1.0f};
            const engine::Gain8Tables tables(gains, 2);
            // Only the bytes the channel holds, as the search found them.
            std::vector<uint8_t> block, expected;
            for (int b = smallest; b <= largest; ++b) {
                const int32_t r = engine::gainSample8(b, gain);
                ASSERT_TRUE(r >= 0 && r <= 255) << largest << " " << smallest << " " << b;
                block.insert(block.end(), {uint8_t(b), uint8_t(b)});
                expected.insert(expected.end(), {uint8_t(r), uint8_t(b)});
            }
            ASSERT_TRUE(engine::applyGain8(block.data(), int64_t(block.size()), 2, tables));
            ASSERT_EQ(block, expected) << largest << " " << smallest;
        }
    }
}

TEST(GainKernels, Gain8MonoAndTheRangeFlag)
{
    // Bytes 64 to 191: G = 1 / (1 − 128/255); the bytes outside that range
    // would leave 0..255 and are reported.
    const float gain = engine::gainFor(engine::Peak8{191, 64});
    const float gains[2] = {gain, gain};
    const engine::Gain8Tables tables(gains, 1);
    std::vector<uint8_t> block = {64, 191, 128, 127, 100};
    ASSERT_TRUE(engine::applyGain8(block.data(), int64_t(block.size()), 1, tables));
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 255, 129, 126, 72}));
    for (uint8_t outside : {uint8_t(0), uint8_t(63), uint8_t(192), uint8_t(255)}) {
        std::vector<uint8_t> one = {128, outside, 128};
        EXPECT_FALSE(engine::applyGain8(one.data(), int64_t(one.size()), 1, tables)) << int(outside);
    }
}

TEST(GainKernels, PeakScansMatchASampleWalk)
{
    std::mt19937 random(5);
    for (int channels : {1, 2}) {
        for (int length : {0, 1, 2, 7, 15, 16, 17, 31, 33, 64, 1000, 4099}) {
            // Two blocks merged, as the block walk merges them.
            std::vector<int16_t> a(static_cast<size_t>(length));
            std::vector<int16_t> b(static_cast<size_t>(length / 3 + 1));
            std::uniform_int_distribution<int> level(-32768, 32767);
            const int scale = length % 3 == 0 ? 1 : 97;
            for (int16_t &s : a)
                s = int16_t(level(random) / scale);
            for (int16_t &s : b)
                s = int16_t(level(random) / scale);
            if (length == 33)
                a[5] = -32768;
            engine::Peak16 peaks[2];
            engine::Peak16 want[2];
            for (const std::vector<int16_t> *part : {&a, &b}) {
                const std::vector<uint8_t> block = bytesOf(*part);
                engine::scanPeaks16(block.data(), int64_t(block.size()), channels, peaks);
                const size_t whole = part->size() / size_t(channels) * size_t(channels);
                for (size_t i = 0; i < whole; ++i) {
                    engine::Peak16 &p = want[i % size_t(channels)];
                    const int32_t s = (*part)[i];
                    p.low = std::min(p.low, s);
                    p.high = std::max(p.high, s);
                    p.peak = std::max(p.peak, std::min(std::abs(s), 32767));
                }
            }
            for (int c = 0; c < channels; ++c) {
                EXPECT_EQ(peaks[c].peak, want[c].peak) << channels << " " << length;
                EXPECT_EQ(peaks[c].low, want[c].low) << channels << " " << length;
                EXPECT_EQ(peaks[c].high, want[c].high) << channels << " " << length;
            }

            std::vector<uint8_t> bytes(size_t(length) + 3);
            std::uniform_int_distribution<int> byte(0, 255);
            for (uint8_t &v : bytes)
                v = uint8_t(64 + byte(random) / (length % 2 == 0 ? 2 : 4));
            engine::Peak8 peaks8[2];
            engine::Peak8 want8[2];
            engine::scanPeaks8(bytes.data(), int64_t(bytes.size()), channels, peaks8);
            const size_t whole = bytes.size() / size_t(channels) * size_t(channels);
            for (size_t i = 0; i < whole; ++i) {
                engine::Peak8 &p = want8[i % size_t(channels)];
                p.largest = std::max<int32_t>(p.largest, bytes[i]);
                p.smallest = std::min<int32_t>(p.smallest, bytes[i]);
            }
            for (int c = 0; c < channels; ++c) {
                EXPECT_EQ(peaks8[c].largest, want8[c].largest) << channels << " " << length;
                EXPECT_EQ(peaks8[c].smallest, want8[c].smallest) << channels << " " << length;
            }
        }
    }
}

} // namespace
