/*
 * Settles what a run must know before it touches a sample: the channel plan, the sizes, the header
 * and the kernel, and it numbers and announces the steps. Words are parsed first and checked
 * against the output's channel count later, so a plan handed to selectKernel holds real modes. The
 * data size worked out by computeSizes is limited so that the header's 32-bit fields can carry it.
 * The functions keep no state between calls; the running step number lives in StepSequence.
 */
#include "engine/core/Conversion.h"

#include "engine/core/Kernels16.h"
#include "engine/core/Kernels8.h"
#include "platform/core/LittleEndian.h"

#include <algorithm>

namespace engine {

std::optional<ChannelMode> parseChannelMode(const QString &word)
{
    // Exact and case-sensitive, in the settled order.
    if (word == QLatin1String("Karaoke"))
        return ChannelMode::Karaoke;
    if (word == QLatin1String("Mix"))
        return ChannelMode::Mix;
    if (word == QLatin1String("Left"))
        return ChannelMode::Left;
    if (word == QLatin1String("Right"))
        return ChannelMode::Right;
    if (word == QLatin1String("Mute"))
        return ChannelMode::Mute;
    // "mix" or " Mix" ends up here, as does an empty word.
    return std::nullopt;
}

ChannelModes parseChannelModes(const QString &left, const QString &right, const QString &mono)
{
    return ChannelModes{parseChannelMode(left), parseChannelMode(right), parseChannelMode(mono)};
}

// Checks just the words the output uses: an unknown mono word does not stop a stereo run, and the
// reverse. The unused modes of the plan keep their defaults.
std::optional<ChannelPlan> makeChannelPlan(const ConversionRequest &request)
{
    ChannelPlan plan;
    const ChannelModes &modes = request.modes;
    plan.monoOutput = request.format.channels == 1;
    if (plan.monoOutput) {
        if (!modes.mono)
            return std::nullopt;
        plan.mono = *modes.mono;
        return plan;
    }
    if (!modes.left || !modes.right)
        return std::nullopt;
    plan.left = *modes.left;
    plan.right = *modes.right;
    return plan;
}

// ---- header -------------------------------------------------------------------

std::array<uint8_t, 44> WaveHeader::bytes() const
{
    std::array<uint8_t, 44> b{};
    // The fields are written as little-endian, as RIFF demands, whatever the byte order of the
    // machine.
    auto put16 = [&](int at, uint32_t v) { platform::le::write16(b.data() + at, uint16_t(v)); };
    auto put32 = [&](int at, uint32_t v) { platform::le::write32(b.data() + at, v); };
    auto putId = [&](int at, const char *id) {
        for (int i = 0; i < 4; ++i)
            b[size_t(at + i)] = uint8_t(id[i]);
    };
    putId(0, "RIFF");
    // The RIFF size leaves out its own id and size field: 44 - 8 = 36 bytes of header plus the
    // data. The sum cannot wrap for a size accepted by computeSizes.
    put32(4, dataSize + 36u);
    putId(8, "WAVE");
    putId(12, "fmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, uint32_t(format.channels));
    put32(24, uint32_t(format.sampleRate));
    // At 44100 Hz, stereo, 16 bits, a frame is 4 bytes and the byte rate 176400.
    put32(28, uint32_t(format.byteRate()));
    put16(32, uint32_t(format.blockAlign()));
    put16(34, uint32_t(format.bits));
    putId(36, "data");
    put32(40, dataSize);
    return b;
}

QByteArray WaveHeader::toByteArray() const
{
    const auto b = bytes();
    // QByteArray copies the bytes here, so the local array may go out of scope.
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// ---- sizes ----------------------------------------------------------------------

int64_t outputFramesFor(int64_t inputFrames, int32_t inputRate, int32_t outputRate)
{
    // Also guards the divisions and remainders below against a zero rate.
    if (inputRate <= 0 || outputRate <= 0)
        return -1;
    if (inputRate == outputRate)
        return inputFrames;
    if (outputRate > inputRate) {
        const int32_t f = outputRate / inputRate;
        // 11025 to 44100 gives f = 4 and passes; 32000 to 44100 gives f = 1 with a remainder of
        // 12100 and is refused.
        if (outputRate % inputRate != 0 || (f != 2 && f != 4))
            return -1;
        return inputFrames * f;
    }
    // The count rounds up because the first frame of a short last group is kept: 5 frames at f = 2
    // give (5 + 1) / 2 = 3.
    const int32_t f = inputRate / outputRate;
    if (inputRate % outputRate != 0 || (f != 2 && f != 4))
        return -1;
    // Lowering keeps frames 1, 1 + f, 1 + 2f, ...
    return (inputFrames + f - 1) / f;
}

platform::Status computeSizes(const InputFormat &in, const OutputFormat &out, int64_t dataOffset,
                              int64_t dataBytesPresent, const ConversionRequest &request, SizePlan &plan)
{
    // Reset first so that no value of an earlier file survives a failure. The input fields may
    // already be filled when a later check fails, so the plan counts only on success.
    plan = SizePlan{};
    // A zero input rate has its own error; without this test it would come back as InvalidCall
    // from the rate check.
    if (in.sampleRate == 0)
        return platform::Status::failure(platform::err::DivisionByZero);
    const int64_t frameBytes = in.frameBytes();
    const int64_t present = std::max<int64_t>(0, dataBytesPresent);
    int64_t first = 0;
    int64_t last = present;
    if (request.previewMode) {
        // In frames first, so that no product can overflow.
        const int64_t framesPresent = present / frameBytes;
        const int64_t startFrame = std::clamp<int64_t>(request.previewStart, 0, framesPresent);
        // The start is the lower limit, so a reversed segment becomes empty instead of negative.
        // With 1000 frames present, 900..1500 becomes 900..1000, which is 100 frames.
        const int64_t endFrame = std::clamp<int64_t>(request.previewEnd, startFrame, framesPresent);
        first = startFrame * frameBytes;
        last = endFrame * frameBytes;
    }
    // Whole frames only: 10 bytes of 4-byte frames give 2 frames, and inputBytes becomes 8.
    plan.inputFrames = (last - first) / frameBytes;
    plan.inputOffset = dataOffset + first;
    plan.inputBytes = plan.inputFrames * frameBytes;

    const int64_t outFrames = outputFramesFor(plan.inputFrames, in.sampleRate, out.sampleRate);
    if (outFrames < 0)
        return platform::Status::failure(platform::err::InvalidCall);
    const int64_t d = outFrames * out.blockAlign();
    // The largest size accepted is 4294967259, so the narrowing below loses nothing.
    if (d + 36 > int64_t(UINT32_MAX))
        return platform::Status::failure(platform::err::Overflow);
    plan.dataSize = uint32_t(d);
    return platform::Status::success();
}

// ---- dispatch -----------------------------------------------------------------------

BlockKernel selectKernel(int inputBits, int outputBits, const ChannelPlan &plan)
{
    // Any depth other than 16 is taken as 8-bit, the same rule as InputFormat::frameBytes.
    if (inputBits == 16)
        return outputBits == 16 ? selectKernel16to16(plan) : selectKernel16to8(plan);
    return outputBits == 16 ? selectKernel8to16(plan) : selectKernel8to8(plan);
}

// ---- steps ------------------------------------------------------------------------------

float progressValue(int64_t i, int64_t n)
{
    // With nothing to count the step shows as finished, and the division by zero is avoided.
    if (n <= 0)
        return 1.0f;
    return float(double(i) / double(n));
}

void StepSequence::start(int captionText, StepColour colour, bool clearMessage)
{
    // Raised before the announcement, so the first step is number 1.
    ++m_number;
    m_observer.stepStarted(StepStart{captionText, colour, m_number, m_suffix, clearMessage});
}

QString stepCountSuffix(bool ratesDiffer, bool highQuality)
{
    // High quality adds two steps, the peak search and the gain: with differing rates 1 + 1 + 2 =
    // 4, with equal rates 3.
    const int n = 1 + (ratesDiffer ? 1 : 0) + (highQuality ? 2 : 0);
    return QStringLiteral("/") + QString::number(n);
}

} // namespace engine
