// The block loops of maximisation against the per-sample definitions, over
// every sample value: the vector and table paths must give the very same
// bytes as the formulas.

#include "engine/core/GainKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// s' = float32 gain × s in double, rounded half to even.
int32_t definition16(int32_t s, float gain)
{
    return int32_t(std::nearbyint(double(gain) * double(s)));
}

// The scale around 127.5 with the work value stored twice in float32.
int32_t definition8(int32_t b, float gain)
{
    float work = float((2.0 * b / 255.0 - 1.0) * double(gain));
    work = float(double(work) * 255.0 / 2.0 + 127.5);
    return int32_t(std::nearbyint(double(work)));
}

std::vector<uint8_t> bytesOf(const std::vector<int16_t> &samples)
{
    std::vector<uint8_t> b(samples.size() * 2);
    std::memcpy(b.data(), samples.data(), b.size());
    return b;
}

std::vector<int16_t> samplesOf(const std::vector<uint8_t> &bytes)
{
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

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

TEST(GainKernels, Gain16MatchesTheDefinitionForEverySampleInRange)
{
    for (float gain : gains16()) {
        // Every sample whose result fits 16 bits, in order, so each value
        // passes through every vector lane position over the run of gains.
        std::vector<int16_t> in, expected;
        for (int32_t s = -32768; s <= 32767; ++s) {
            const int32_t r = definition16(s, gain);
            ASSERT_EQ(engine::gainSample16(s, gain), r) << gain << " " << s;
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
        EXPECT_EQ(out[i], definition16(in[i], gains[i % 2])) << i;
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

TEST(GainKernels, Gain8TablesMatchTheDefinitionForEveryPeakPair)
{
    for (int largest = 0; largest <= 255; ++largest) {
        for (int smallest = 0; smallest <= largest; ++smallest) {
            const float gain = engine::gainFor(engine::Peak8{largest, smallest});
            const float gains[2] = {gain, 1.0f};
            const engine::Gain8Tables tables(gains, 2);
            // Only the bytes the channel holds, as the search found them.
            std::vector<uint8_t> block, expected;
            for (int b = smallest; b <= largest; ++b) {
                ASSERT_EQ(engine::gainSample8(b, gain), definition8(b, gain));
                const int32_t r = definition8(b, gain);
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
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 255, 129, 126, uint8_t(definition8(100, gain))}));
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
