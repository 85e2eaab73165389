#pragma once
// The shared vocabulary of the conversion engine.
//
// A conversion turns one input wave file into one output wave file in up to
// four steps: generation (channel modes and resolution), resampling when the
// rates differ, and the two maximisation passes with high quality. Everything
// here is plain data and plain functions over byte blocks; no widget, and
// no program-wide variable. A caller builds a ConversionRequest of values
// (the program's own run with requestFromProgram, the command-line driver
// from its options), implements StepObserver and calls Execute.
//
// Units: byte counts and positions are int64_t (sizes "in bytes" say so);
// frame counts are int64_t frames; the RIFF size fields are uint32_t.
//
// Threads: all of it runs on the calling thread (the UI thread in the
// program), but for the pieces, each read, converted and written by one of
// the worker threads of the conversion (PieceWorkers); the observer is
// called back synchronously.

#include "platform/core/ErrorCode.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/TextNumbers.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace engine {

// Every conversion step reads its input in blocks of this many bytes and a
// shorter remainder; one progress point follows each full block.
inline constexpr int64_t BlockBytes = 1048576;

// ---- channel modes ---------------------------------------------------------

enum class ChannelMode : uint8_t { Karaoke, Mix, Left, Right, Mute };

// The mode of an exact, case-sensitive word ("Karaoke", "Mix", "Left",
// "Right", "Mute"); nothing for any other text.
std::optional<ChannelMode> parseChannelMode(const QString &word);

// The three channel-mode words of a request, each parsed once by whoever
// builds the request; nothing where the word is outside the set (a run that
// needs that word refuses the file).
struct ChannelModes {
    std::optional<ChannelMode> left = ChannelMode::Karaoke;
    std::optional<ChannelMode> right = ChannelMode::Karaoke;
    std::optional<ChannelMode> mono = ChannelMode::Karaoke;
};

ChannelModes parseChannelModes(const QString &left, const QString &right, const QString &mono);

// The modes of one file, resolved once before the first block.
//   stereo: `left` and `right` give the two output channels; when both words
//           are the same the right sample is a copy of the left one.
//   mono:   `mono` gives the single channel.
// Both channels "Mute" (stereo) and a mono "Mute" write silence of full
// length: 0 for 16-bit output, 128 for 8-bit output.
struct ChannelPlan {
    bool monoOutput = false;
    ChannelMode left = ChannelMode::Karaoke;
    ChannelMode right = ChannelMode::Karaoke;
    ChannelMode mono = ChannelMode::Karaoke;
};

// ---- formats ---------------------------------------------------------------

// What the output is: 1 or 2 channels, 11025/22050/44100 Hz, 8 or 16 bits.
struct OutputFormat {
    int channels = 2;
    int32_t sampleRate = 44100;
    int bits = 16;

    int blockAlign() const { return channels * bits / 8; } // bytes per frame
    int32_t byteRate() const { return sampleRate * blockAlign(); }
    bool operator==(const OutputFormat &) const = default;
};

// How the input's samples are read: always stereo, 16-bit when its
// BitsPerSample is 16, else treated as 8-bit.
struct InputFormat {
    int bits = 16;              // 16 or 8
    int32_t sampleRate = 44100; // SamplesPerSec from the format record
    int frameBytes() const { return bits == 16 ? 4 : 2; }
};

// ---- the request ------------------------------------------------------------

// One file's conversion: everything the steps read, taken once before the
// run. A run reads nothing else of the program's state, so a request can be
// built and run anywhere (the main window's lists are disabled meanwhile).
struct ConversionRequest {
    QString inputFile;
    QString outputFile;
    OutputFormat format;
    ChannelModes modes;
    bool highQuality = true;
    // Audio test: only frames previewStart..previewEnd of the input.
    bool previewMode = false;
    int64_t previewStart = 0; // frames of the input
    int64_t previewEnd = 0;
};

// The plan for `request`'s modes and output channels; nothing when a mode
// the output needs was outside the set.
std::optional<ChannelPlan> makeChannelPlan(const ConversionRequest &request);

// ---- output header -----------------------------------------------------------

inline constexpr int64_t WaveHeaderBytes = 44;

// The 44-byte header written once before any sample: "RIFF", D + 36, "WAVE",
// "fmt ", 16, PCM, channels, rate, byte rate, block align, bits, "data", D.
struct WaveHeader {
    OutputFormat format;
    uint32_t dataSize = 0; // D
    std::array<uint8_t, 44> bytes() const;
    QByteArray toByteArray() const;
};

// ---- sizes --------------------------------------------------------------------

// The output size rule: D = output frames × output block align, where the
// output frames are F at equal rates, F × f when the rate rises by f and
// ceil(F / f) when it falls by 1/f; F = the input frames converted.
// Error 5 for a rate pair that is not a power-of-two step of at most 4,
// error 6 when D + 36 does not fit the unsigned 32-bit RIFF size.
struct SizePlan {
    int64_t inputFrames = 0;    // F
    int64_t inputOffset = 0;    // first byte to read, from the file start
    int64_t inputBytes = 0;     // F × input frame bytes
    uint32_t dataSize = 0;      // D, announced in the header
};

// `dataOffset` and `dataBytesPresent` come from the chunk walk (the data size
// already clamped to the bytes present). The segment of an audio test is
// clamped to the data and never negative.
platform::Status computeSizes(const InputFormat &in, const OutputFormat &out, int64_t dataOffset,
                              int64_t dataBytesPresent, const ConversionRequest &request, SizePlan &plan);

// The output frame count for F input frames (see computeSizes); -1 when the
// rates are not a supported pair.
int64_t outputFramesFor(int64_t inputFrames, int32_t inputRate, int32_t outputRate);

// ---- kernels ----------------------------------------------------------------

// A block kernel converts whole stereo input frames (inBytes is a multiple of
// the input frame: 4 bytes for 16-bit, 2 for 8-bit) into `out` and returns
// the bytes written (frames × output block align). `out` must hold that many
// bytes. It keeps no state between blocks; the plan is the one it was chosen
// for (kernels specialised per mode pair may ignore it).
using BlockKernel = size_t (*)(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &plan);

// The kernel for (input bits, output bits, plan): chosen once per file so the
// per-sample loops test no mode. Never null for bits in {8, 16}.
BlockKernel selectKernel(int inputBits, int outputBits, const ChannelPlan &plan);

// ---- steps ----------------------------------------------------------------------

struct StepColour {
    uint8_t red = 0, green = 0, blue = 0;
    // As a Windows colour number 0x00BBGGRR.
    uint32_t windowsColour() const { return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16; }
    bool operator==(const StepColour &) const = default;
};

namespace colours {
inline constexpr StepColour Generation{0, 0, 128};   // dark blue
inline constexpr StepColour Resampling{128, 0, 128}; // purple
inline constexpr StepColour PeakSearch{0, 128, 128}; // teal
inline constexpr StepColour Gain{128, 0, 0};         // maroon
} // namespace colours

// Caption text numbers of the four steps.
namespace captions {
inline constexpr int Generation = shared::txt::Processing;
inline constexpr int Resampling = shared::txt::Resampling;
inline constexpr int PeakSearch = shared::txt::PeakSearch;
inline constexpr int Gain = shared::txt::Maximizing;
} // namespace captions

struct StepStart {
    int captionText = 0; // string-table number
    StepColour colour;
    int stepNumber = 0;       // 1-based
    QString countSuffix;      // "/1", "/2", "/3" or "/4"
    bool clearMessage = true; // false for resampling
};

// Value of a progress point after block i of n: float32(i / n).
float progressValue(int64_t i, int64_t n);

// What a step tells whoever shows it. Called synchronously on the thread
// that runs the conversion.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    // A step begins: bar colour, bar value 0, start time, caption, and
    // (clearMessage) the remaining-time text cleared.
    virtual void stepStarted(const StepStart &step) = 0;
    // A progress point: set the bar to `value`, let pending events run, and
    // return true when the conversion must stop (a confirmed Cancel).
    virtual bool progressPoint(float value) = 0;
    // Asks the retry questions and shows the error box of the convention.
    virtual shared::Asker &asker() = 0;
};

// The step numbering of one conversion, shared by the steps it runs.
class StepSequence {
public:
    StepSequence(StepObserver &observer, QString countSuffix)
        : m_observer(observer)
        , m_suffix(std::move(countSuffix))
    {}
    // Numbers the next step and announces it.
    void start(int captionText, StepColour colour, bool clearMessage = true);
    // A progress point; true = cancel.
    bool progress(int64_t i, int64_t n) { return m_observer.progressPoint(engine::progressValue(i, n)); }
    bool progressAt(float value) { return m_observer.progressPoint(value); }
    shared::Asker &asker() { return m_observer.asker(); }
    StepObserver &observer() { return m_observer; }
    int stepNumber() const { return m_number; }
    const QString &countSuffix() const { return m_suffix; }

private:
    StepObserver &m_observer;
    QString m_suffix;
    int m_number = 0;
};

// "/1", "/2", "/3" or "/4": 1 + (rates differ) + 2 × (high quality).
QString stepCountSuffix(bool ratesDiffer, bool highQuality);

// How a step (or the whole conversion) ended. Completed: the output is whole.
// Cancelled or Failed: the output (and any temporary file) has been deleted.
struct StepOutcome {
    enum class Kind { Completed, Cancelled, Failed };
    Kind kind = Kind::Completed;
    int error = 0; // the failure's error number (Failed)
    bool completed() const { return kind == Kind::Completed; }
    static StepOutcome done() { return {}; }
    static StepOutcome cancelled() { return {Kind::Cancelled, 0}; }
    static StepOutcome failed(int error) { return {Kind::Failed, error}; }
};

} // namespace engine
