// Every mode's output, byte for byte, against the checksums of what the
// engine wrote before its passes were rearranged: the gain's rounding (quiet
// inputs, so that the gain is far from 1), every resampling ratio across
// block edges and remainders, both resolutions, mono and stereo, and the
// audio test's segment.

#include "EngineFixtures.h"

#include "engine/core/Execute.h"
#include "shared/core/Declare.h"

#include <QCryptographicHash>
#include <QFile>

using namespace enginetest;

namespace {

constexpr int64_t MiB = 1048576;

// An input is always written as stereo, so only its depth, rate and length vary. dataBytes counts
// the samples' bytes without the header and need not be a whole number of frames.
struct Input {
    int bits;
    int rate;
    int64_t dataBytes;
};

// One conversion and the checksum it must give. The resampling ratio is not stored: it follows
// from rate over input.rate, so 44100 from an 11025 Hz input is x4.
struct IdentityCase {
    const char *name;
    Input input;
    int channels; // output
    int rate;
    int bits;
    // Turns maximisation on. Rows that differ only in this flag, such as k16_st44_16_hq0 and
    // k16_st44_16_hq1, tell a change in the gain step from one in the earlier steps.
    bool hq;
    // The three channel choices are all passed to the request whatever the output's channel count.
    // The mono rows vary the third one.
    const char *left;
    const char *right;
    const char *mono;
    // Frames of the input, not of the resampled output. A start of 3 or 7 puts the segment off any
    // multiple of the resampling ratio.
    int64_t previewStart; // frames; both 0: the whole file
    int64_t previewEnd;
    // Forty lowercase hex digits, since the comparison is of text and toHex() writes lowercase.
    const char *sha1; // of the whole output file
};

void PrintTo(const IdentityCase &c, std::ostream *os)
{
    *os << c.name;
}

// Samples well inside the range (so that maximisation scales by about 2.7
// and rounds), from a fixed generator: the same bytes on every machine.
QByteArray quietData(const Input &in)
{
    // The buffer starts with undefined content, so the code below has to write every byte or the
    // checksums would vary from run to run.
    QByteArray data(qsizetype(in.dataBytes), Qt::Uninitialized);
    uint32_t x = 0x2545F491u;
    const auto next = [&x] {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which keeps the sequence the same
        // everywhere. The shift drops the low eight bits, which repeat after short periods in a
        // generator of this kind. Changing a constant or the number of calls changes every
        // checksum below.
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    if (in.bits == 16) {
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            // The remainder is 0 to 24000, so s runs from −12000 to 12000, and 32767 / 12000 gives
            // the gain of about 2.7. The cast comes before the subtraction because an unsigned
            // result would wrap below zero.
            const int32_t s = int32_t(next() % 24001) - 12000;
            // Low byte first, as WAV stores 16-bit samples: −2 becomes FE FF.
            data[i] = char(s & 0xFF);
            data[i + 1] = char((s >> 8) & 0xFF);
        }
        // With an odd length the loop above stops before the last byte, which gets a fixed value
        // here.
        if (data.size() % 2)
            data[data.size() - 1] = 0x11;
    } else {
        // Bytes from 80 to 176, at most 48.5 from the midpoint 127.5, which leaves a gain of about
        // 2.6.
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(80 + next() % 97);
    }
    return data;
}

// Maps a rate in Hz to the position the request expects. Any rate other than 44100 and 22050 gives
// 2, which stands for 11025 in these rows.
int16_t ratePosition(int rate)
{
    return rate == 44100 ? 0 : rate == 22050 ? 1 : 2;
}

class OutputIdentity : public EngineTest, public ::testing::WithParamInterface<IdentityCase> {};

// Builds the input from the row, fills in a request, runs the whole conversion and hashes the
// resulting file. A mismatch says only that some byte differs, in the header or the samples, not
// where.
TEST_P(OutputIdentity, SameBytesAsBefore)
{
    const IdentityCase c = GetParam();
    // Resets the shared state first, so that a row gives the same bytes whether it runs alone or
    // after others.
    shared::resetDeclare();
    const QString in = writeInput(testsupport::makeWave(2, c.input.rate, c.input.bits, quietData(c.input)));
    auto r = request(in, path("out.wav"));
    r.channelInfo = c.channels == 1 ? 1 : 0;
    r.outputSampleRate = ratePosition(c.rate);
    r.outputBitResolution = c.bits == 8 ? 1 : 0;
    r.highQuality = c.hq;
    r.lChannel = QString::fromLatin1(c.left);
    r.rChannel = QString::fromLatin1(c.right);
    r.mChannel = QString::fromLatin1(c.mono);
    // The end alone decides: a segment may start at frame 0, but an end of 0 means the whole file.
    r.previewMode = c.previewEnd > 0;
    r.previewStart = c.previewStart;
    r.previewEnd = c.previewEnd;
    ScriptedObserver obs;
    // Asserted rather than expected, as without a completed run there is no output worth hashing.
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    QFile f(path("out.wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sum = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    // Converted to std::string so that a failure prints both checksums as readable text.
    EXPECT_EQ(sum.toStdString(), std::string(c.sha1));
    // Nothing but the input and the output is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
}

// Inputs of two full blocks and a remainder with a stray byte.
constexpr Input In16At44{16, 44100, 2 * MiB + 4002};
// A 16-bit stereo frame takes four bytes, so 4002 bytes past the two blocks are 1000 frames and
// two bytes over.
constexpr Input In16At11{16, 11025, 2 * MiB + 4002};
// An 8-bit stereo frame takes two bytes, so 1001 bytes are 500 frames and one byte over.
constexpr Input In8At22{8, 22050, 2 * MiB + 1001};
constexpr Input In8At11{8, 11025, 2 * MiB + 1001};

// The names list input depth, output layout and rate, output depth, ratio and highQuality:
// k16_mono22_16_x2_hq1 is 16-bit input to mono 22050 Hz, 16 bits, doubled rate, maximised.
INSTANTIATE_TEST_SUITE_P(Modes, OutputIdentity,
                         ::testing::Values(
                             // 16-bit input at 44.1 kHz: equal rate, x1/2, x1/4.
                             IdentityCase{"k16_st44_16_hq0", In16At44, 2, 44100, 16, false, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "6f67e9f0100193e442ac4012049592bddf241e05"},
                             IdentityCase{"k16_st44_16_hq1", In16At44, 2, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "c30689c07e57b548aa92f931a041b7208abf0b8d"},
                             IdentityCase{"mixleft_st44_16_hq1", In16At44, 2, 44100, 16, true, "Mix", "Left", "Karaoke",
                                          0, 0, "c8846e13a672a2a5333e5542395b3ca1316a3f23"},
                             IdentityCase{"rightmute_st44_8_hq1", In16At44, 2, 44100, 8, true, "Right", "Mute",
                                          "Karaoke", 0, 0, "6eea0ab2ec4ab72bb1ce4646d2422473809e3376"},
                             IdentityCase{"k16_mono44_8_hq0", In16At44, 1, 44100, 8, false, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "be00dcc2ded344f36fd61efc1f0c8cb342397a68"},
                             IdentityCase{"mix16_mono44_16_hq1", In16At44, 1, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Mix", 0, 0, "3f4f7ebe7ab69b59a395f727bfe4fc48c8af25b7"},
                             IdentityCase{"k16_st22_16_hq0", In16At44, 2, 22050, 16, false, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "fa4e4a8a3aaa38f5bb27676752e7434a96febd3c"},
                             IdentityCase{"k16_st22_16_hq1", In16At44, 2, 22050, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "f75f342a9247040982e0c76ae6a495e2eae81c13"},
                             IdentityCase{"lr16_mono11_8_hq1", In16At44, 1, 11025, 8, true, "Karaoke", "Karaoke",
                                          "Left", 0, 0, "8cd813ee4a6aee92e5bcdf5f1343472a6099f861"},
                             IdentityCase{"k16_st11_16_hq1", In16At44, 2, 11025, 16, true, "Karaoke", "Mix", "Karaoke",
                                          0, 0, "9f1abada73d9a07d95aa995ab2ca22ee4a6d603e"},
                             // 16-bit input at 11.025 kHz: x4 and x2.
                             IdentityCase{"k16_st44_16_x4_hq0", In16At11, 2, 44100, 16, false, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "a81a00dfbdb69baeeafa409c72a86e0fc8304698"},
                             IdentityCase{"k16_st44_16_x4_hq1", In16At11, 2, 44100, 16, true, "Karaoke", "Right",
                                          "Karaoke", 0, 0, "ee94ab2b06c9a0e66760c83b05314d3035f0502c"},
                             IdentityCase{"k16_mono44_8_x4_hq1", In16At11, 1, 44100, 8, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "ddd8b03a687d788011d057e71db71aa685484cf8"},
                             IdentityCase{"k16_mono22_16_x2_hq1", In16At11, 1, 22050, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "7a6823edeb5f5b27c4feb355d58d2e75b7ee0b45"},
                             IdentityCase{"k16_st22_8_x2_hq0", In16At11, 2, 22050, 8, false, "Left", "Karaoke",
                                          "Karaoke", 0, 0, "f83ddcca7c5f38141d8ef3f94366ec0f916b7e21"},
                             // 8-bit input at 22.05 kHz: x2, equal rate, x1/2.
                             IdentityCase{"k8_st44_16_x2_hq0", In8At22, 2, 44100, 16, false, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "f42da34b2b7118ef33e411be8582d3e2ab7ff37d"},
                             IdentityCase{"k8_st44_16_x2_hq1", In8At22, 2, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "0954369d552cfa32270d115c9f1c81e560af86ca"},
                             IdentityCase{"mix8_mono44_8_x2_hq1", In8At22, 1, 44100, 8, true, "Karaoke", "Karaoke",
                                          "Mix", 0, 0, "f462eebf7f1111f3f6a99045de20cda1086a3434"},
                             IdentityCase{"k8_st22_8_hq1", In8At22, 2, 22050, 8, true, "Karaoke", "Mix", "Karaoke", 0,
                                          0, "cc8c1605c04b4b837b649b7cbd8d9439ada21db1"},
                             IdentityCase{"k8_mono22_16_hq1", In8At22, 1, 22050, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "629e687000345ca403c963f5520a7146a83c255b"},
                             IdentityCase{"k8_st11_8_half_hq1", In8At22, 2, 11025, 8, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "439a523891d3a6ee01ffe1d929acd16a106d9810"},
                             // 8-bit input at 11.025 kHz: x4.
                             IdentityCase{"k8_st44_8_x4_hq1", In8At11, 2, 44100, 8, true, "Karaoke", "Karaoke",
                                          "Karaoke", 0, 0, "84b5331fcd05bdee7ae23c0c1ea0aa7b3b287f80"},
                             IdentityCase{"right8_mono44_16_x4_hq1", In8At11, 1, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Right", 0, 0, "f64f91e99b2533bbe0be26b8979b24b7c32b200d"},
                             // The audio test's segment.
                             IdentityCase{"preview16_hq1", In16At44, 2, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 100000, 400000, "e4124a459c1c6d7a76f9e69355ca859037102741"},
                             IdentityCase{"preview16_x1_4_hq1", In16At44, 1, 11025, 8, true, "Karaoke", "Karaoke",
                                          "Mix", 3, 300001, "20f83cb8318a7c9e5369b1b441149b3a950c52f1"},
                             IdentityCase{"preview8_x2_hq1", In8At22, 2, 44100, 16, true, "Karaoke", "Karaoke",
                                          "Karaoke", 7, 700007, "68399943ca4685edcfab9f15303e856328cdb0fb"}),
                         [](const ::testing::TestParamInfo<IdentityCase> &info) {
                             // GoogleTest makes this part of the test's name, so names must be
                             // unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
