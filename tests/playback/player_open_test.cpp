// Opening a file in the wave-out player: the chunks it finds, the messages it
// shows, and the size of its buffers.

#include "PlayerKit.h"

#include "platform/core/FakeWaveOut.h"

#include <optional>

using namespace playerkit;
using playback::WavePlayer;
using testsupport::WaveSpec;

namespace {

// Opens generated wave files in the player and checks what it keeps of each: where the samples
// start, their size and the format bytes, or else the message box it shows. openCases() builds
// most files from a WaveSpec with one deviation and pairs each with its expected outcome. A
// non-empty message marks a case that must fail, and FindsChunksOrWhatIsMissing branches on it.
// Separate tests cover an empty name, a name that is not UTF-8 and the buffer sizes. No test here
// starts playback, so the fake driver just stands in for a sound card.
struct OpenCase {
    const char *name = "";
    std::optional<QByteArray> file; // nullopt: no such file
    const char *message = "";       // "" when the file opens
    int64_t dataOffset = 0;
    uint32_t dataSize = 0;
    QByteArray formatBuffer; // the 50 bytes kept of the format chunk
};

// Without this, gtest would print a failing case as raw bytes.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

// Leaves the offset, size and format bytes at their defaults, since the test returns before it
// compares them when a message is expected.
OpenCase failing(const char *name, std::optional<QByteArray> file, const char *message)
{
    OpenCase c;
    c.name = name;
    c.file = std::move(file);
    c.message = message;
    return c;
}

// The 16-byte format record of 16-bit stereo at 44100 Hz.
QByteArray stereoRecord()
{
    QByteArray b;
    // Little-endian, in the order of the format chunk: PCM tag, channels, rate, bytes per second,
    // bytes per frame, bits. The derived ones are 4 = 2 * 16 / 8 and 176400 = 44100 * 4.
    testsupport::putU16(b, 1);
    testsupport::putU16(b, 2);
    testsupport::putU32(b, 44100);
    testsupport::putU32(b, 176400);
    testsupport::putU16(b, 4);
    testsupport::putU16(b, 16);
    return b;
}

QByteArray padded(const QByteArray &b, int size)
{
    // Fills up with zeros but never cuts: 16 bytes get 34 more, and 40 bytes get 10. The 60-byte
    // chunk is longer than the 50 kept, so its case uses left(50) instead.
    return b + QByteArray(size - b.size(), '\0');
}

std::vector<OpenCase> openCases()
{
    std::vector<OpenCase> cases;
    const QByteArray samples = signal(400, 1);
    const QByteArray extra40 = signal(24, 2); // bytes 16..39 of a 40-byte format chunk
    const QByteArray extra60 = signal(44, 3);

    cases.push_back(failing("missing_file", std::nullopt, "Unable to open input file, error code : 53"));
    {
        WaveSpec s;
        s.riffId = "RIFX";
        cases.push_back(failing("rifx", s.bytes(), "Not a wave file !"));
    }
    // An empty file exists, so it fails as not being a wave file, while the missing one above
    // fails to open and gives an error code.
    cases.push_back(failing("empty_file", QByteArray(), "Not a wave file !"));
    {
        WaveSpec s;
        s.waveId = "AVI ";
        cases.push_back(failing("not_wave_form", s.bytes(), "Not a wave file !"));
    }
    {
        WaveSpec s;
        s.fmtId = "fmx ";
        cases.push_back(failing("no_format_chunk", s.bytes(), "Couldn't get format chunk !"));
    }
    {
        WaveSpec s;
        s.withData = false;
        // The format chunk is there and only the data is missing, yet the message is the same as
        // without a format chunk.
        s.before = {testsupport::chunk("LIST", "INFOabcd", true)};
        cases.push_back(failing("no_data_chunk", s.bytes(), "Couldn't get format chunk !"));
    }
    {
        // "data" only before "fmt ": the data is looked for after the format.
        WaveSpec s;
        s.withData = false;
        s.beforeFmt = {testsupport::chunk("data", samples, true)};
        cases.push_back(failing("data_only_before_format", s.bytes(), "Couldn't get format chunk !"));
    }
    {
        WaveSpec s;
        s.blockAlign = 0;
        s.blockAlignGiven = true;
        s.data = samples;
        cases.push_back(failing("block_align_0", s.bytes(), "Format reading error !"));
    }
    {
        WaveSpec s;
        // Two channels of 16 bits need 4 bytes a frame; 3 is not zero but still does not fit, so
        // the player must compare the value and not just reject 0.
        s.blockAlign = 3;
        s.blockAlignGiven = true;
        s.data = samples;
        cases.push_back(failing("block_align_not_channels_times_bytes", s.bytes(), "Format reading error !"));
    }
    {
        WaveSpec s;
        s.data = samples;
        // The samples start at 44: 12 bytes of RIFF header, 8 of chunk header, 16 of format and 8
        // of data header.
        cases.push_back({"canonical", s.bytes(), "", 44, 400, padded(stereoRecord(), 50)});
    }
    {
        WaveSpec s;
        s.fmtLength = 40;
        s.fmtExtra = extra40;
        s.data = samples;
        // 24 more format bytes move the samples from 44 to 68, and all 40 bytes of the chunk are
        // kept.
        cases.push_back({"format_chunk_of_40_bytes", s.bytes(), "", 68, 400, padded(stereoRecord() + extra40, 50)});
    }
    {
        WaveSpec s;
        s.fmtLength = 60;
        s.fmtExtra = extra60;
        s.data = samples;
        // Only the first 50 of the 60 bytes are kept, but the samples start at 88, so the player
        // has to skip the whole chunk and not just the part it stores.
        cases.push_back({"format_chunk_of_60_bytes", s.bytes(), "", 88, 400, (stereoRecord() + extra60).left(50)});
    }
    {
        // An odd-sized chunk and its pad byte before the data.
        WaveSpec s;
        s.before = {testsupport::chunk("LIST", "INFOx", true)};
        s.data = samples;
        // The five bytes of "INFOx" take six in the file. Without counting the pad byte, the
        // search would look for the next chunk one byte too early.
        cases.push_back(
            {"odd_list_chunk_with_pad_byte", s.bytes(), "", 36 + 8 + 6 + 8, 400, padded(stereoRecord(), 50)});
    }
    {
        // The format chunk need not come first.
        WaveSpec s;
        s.beforeFmt = {testsupport::chunk("LIST", "INFOabc", true)};
        s.data = samples;
        // Seven bytes and a pad byte make the first chunk 8 + 8 = 16 long; the format chunk then
        // takes 24 and the data header 8, so the samples start at 60.
        cases.push_back(
            {"format_chunk_after_another", s.bytes(), "", 12 + 16 + 24 + 8, 400, padded(stereoRecord(), 50)});
    }
    {
        // A "data" chunk before the format chunk is passed over for the one after it.
        WaveSpec s;
        // Its 8 bytes differ in size from the real data, so taking the wrong chunk would show in
        // both offset and size.
        s.beforeFmt = {testsupport::chunk("data", signal(8, 5), true)};
        s.data = samples;
        cases.push_back(
            {"data_before_and_after_format", s.bytes(), "", 12 + 16 + 24 + 8, 400, padded(stereoRecord(), 50)});
    }
    {
        WaveSpec s;
        s.data = samples;
        s.dataSize = 0xFFFFFF00;
        s.dataSizeGiven = true;
        // The size is kept as the header gives it, and needs an unsigned type: as a signed 32-bit
        // number it would be negative. The frame count still comes from the 400 bytes present,
        // giving 100.
        cases.push_back({"data_size_past_end_of_file", s.bytes(), "", 44, 0xFFFFFF00, padded(stereoRecord(), 50)});
    }
    return cases;
}

class PlayerOpen : public PlayerTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PlayerOpen, FindsChunksOrWhatIsMissing)
{
    const OpenCase &c = GetParam();
    platform::FakeWaveOutDriver driver;
    platform::WaveOut layer(&driver);
    WavePlayer player(layer);

    // A file already open is closed by any later open.
    WaveSpec good;
    // Opened first, so that a failing case also proves the earlier file was closed and not left
    // open behind the message.
    good.data = signal(40, 4);
    player.OpenWaveFile(write(QStringLiteral("good.wav"), good.bytes()));
    ASSERT_TRUE(player.isFileOpen());

    const QString path = c.file ? write(QStringLiteral("case.wav"), *c.file) : dir.filePath(QStringLiteral("none.wav"));
    const bool fails = *c.message != '\0';
    // The box is modal and opens inside OpenWaveFile(), so the answer must be waiting before the
    // call.
    if (fails)
        ModalScript::answerMessage(platform::answer::Ok);
    player.OpenWaveFile(path);

    if (fails) {
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(shown[0].style, 48);
        EXPECT_EQ(shown[0].title, QStringLiteral("Sonvarik"));
        EXPECT_FALSE(player.isFileOpen()) << "no file open after a message";
        // Where the position stands after a failure is left open; the check is just that a seek
        // does not move it.
        const int64_t at = player.readPosition();
        player.SeekSample(0);
        EXPECT_EQ(player.readPosition(), at) << "seeks do nothing without a file";
        return;
    }
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(player.isFileOpen());
    EXPECT_EQ(player.dataOffset(), c.dataOffset);
    EXPECT_EQ(player.dataSize(), c.dataSize);
    EXPECT_EQ(player.readPosition(), c.dataOffset) << "the read position stands on the first sample byte";
    EXPECT_EQ(player.formatBuffer(), c.formatBuffer);
    EXPECT_EQ(player.waveFormat().BlockAlign, 4);
    // Bytes 16 and 17 follow the 16-byte record, low byte first. They are zero padding for a short
    // chunk and the first extra bytes for a longer one. The casts keep a byte of 0x80 or more from
    // turning negative.
    EXPECT_EQ(player.waveFormat().cbSize, uint16_t(uint8_t(c.formatBuffer[16]) | (uint8_t(c.formatBuffer[17]) << 8)));
    EXPECT_EQ(player.GetSampleCount(), std::min<int64_t>(c.dataSize, c.file->size() - c.dataOffset) / 4)
        << "the frames present";
}

// gtest builds test names from these, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PlayerOpen, ::testing::ValuesIn(openCases()),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PlayerTest, AnEmptyNameClosesTheFileAndShowsNothing)
{
    platform::FakeWaveOutDriver driver;
    platform::WaveOut layer(&driver);
    WavePlayer player(layer);
    WaveSpec s;
    s.dataBytes = 40;
    player.OpenWaveFile(write(QStringLiteral("a.wav"), s.bytes()));
    // Makes sure a file was open, so that the closed state below comes from the empty name.
    ASSERT_TRUE(player.isFileOpen());
    player.OpenWaveFile(QString());
    EXPECT_FALSE(player.isFileOpen());
    EXPECT_TRUE(boxes().empty());
}

// An old collection's file: Latin-1 bytes in the folder's name and its own.
TEST_F(PlayerTest, OpensAFileWhoseNameIsNotUtf8)
{
    platform::FakeWaveOutDriver driver;
    platform::WaveOut layer(&driver);
    WavePlayer player(layer);
    WaveSpec s;
    s.data = signal(40, 4);
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(dir.path(), s.bytes());
    ASSERT_FALSE(tree.wave.isEmpty());
    player.OpenWaveFile(tree.wave);
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(player.isFileOpen());
    EXPECT_EQ(player.GetSampleCount(), 10);
}

// The size of a play buffer for every format that reaches the player.
TEST_F(PlayerTest, BufferSizeForEveryFormat)
{
    struct Case {
        int channels, bits, rate;
        uint32_t bytes;
    };
    // Stereo buffers hold a fifth of a second and mono ones a tenth, rounded down to whole frames.
    // Mono 16-bit at 11025 Hz gives 22050 / 10 = 2205 bytes, which becomes 2204; mono 8-bit gives
    // 1102.5, which becomes 1102.
    const Case cases[] = {
        {2, 16, 44100, 35280}, {2, 16, 22050, 17640}, {2, 16, 11025, 8820}, {2, 8, 44100, 17640},
        {2, 8, 22050, 8820},   {2, 8, 11025, 4410},   {1, 16, 44100, 8820}, {1, 16, 22050, 4410},
        {1, 16, 11025, 2204},  {1, 8, 44100, 4410},   {1, 8, 22050, 2205},  {1, 8, 11025, 1102},
    };
    platform::FakeWaveOutDriver driver;
    platform::WaveOut layer(&driver);
    WavePlayer player(layer);
    for (const Case &c : cases) {
        WaveSpec s;
        s.channels = uint16_t(c.channels);
        s.bits = uint16_t(c.bits);
        s.sampleRate = uint32_t(c.rate);
        s.dataBytes = 8;
        player.OpenWaveFile(write(QStringLiteral("f.wav"), s.bytes()));
        ASSERT_TRUE(player.isFileOpen()) << c.channels << "/" << c.bits << "/" << c.rate;
        EXPECT_EQ(player.bufferSize(), c.bytes)
            << c.channels << " channels, " << c.bits << " bits, " << c.rate << " Hz";
    }
    // A buffer always holds at least one frame, whatever the rate.
    platform::WaveFormat slow;
    slow.Channels = 1;
    slow.BitsPerSample = 8;
    slow.BlockAlign = 1;
    slow.SamplesPerSec = 4;
    // A tenth of a second at 4 bytes per second rounds down to 0, and a buffer of that size could
    // never move through the data.
    EXPECT_EQ(WavePlayer::bufferSizeFor(slow), 1u);
}

} // namespace
