// The header check and the track time over a folder of small files.

#include "WaveKit.h"

#include "shared/HeaderCheck.h"
#include "shared/core/HeaderTests.h"
#include "shared/core/Language.h"
#include "shared/core/WaveTime.h"

using namespace wavekit;
using testsupport::fillerChunk;
using testsupport::WaveSpec;

namespace {

// Writes small wave files, each bent in one way from a good one, and checks what the header check
// and the track time make of them. A table of rows drives one parameterized test, which scripts
// the expected box, reads the file, compares flags, box and message, and then asks for the
// seconds. The flags, answers and texts live in shared::declare() and outlast a call, so single
// tests also check that a second read replaces the first one's result. The last tests skip files
// and pass filled records straight to the functions that return message numbers or seconds.
enum class Verdict { Pass, WrongHeader, NotCompatible };

// One row of the table. The name serves as file name and as test name suffix, so it must be unique
// and use only letters, digits and underscores, as GoogleTest demands. The seconds do not follow
// from the verdict: "rifx" is refused and still lasts 0.25.
struct FileCase {
    const char *name;
    QByteArray bytes;
    Verdict verdict;
    int text;       // message number of the box, 0 for a pass
    double seconds; // GetWaveTime (never a box)
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of a dump of its bytes.
void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

WaveSpec stereo(int rate, int bits, int dataBytes = 44100)
{
    WaveSpec s;
    s.sampleRate = uint32_t(rate);
    s.bits = uint16_t(bits);
    s.dataBytes = dataBytes;
    return s;
}

// Takes the spec by value, so a change made for one row never reaches good or another row.
WaveSpec with(WaveSpec s, const std::function<void(WaveSpec &)> &change)
{
    change(s);
    return s;
}

// The cut rows rest on the fixed layout: the format tag is at byte 20, channels at 22, rate at 24,
// bits at 34. Twenty bytes end just before the tag, giving 151; twenty-eight keep tag, channels
// and rate but lose the bits, giving 154. A LIST chunk of 25 bytes has to work both with and
// without a pad byte.
std::vector<FileCase> fileCases()
{
    const WaveSpec good = stereo(44100, 16);
    // Seconds are data bytes over byte rate. Rows with another format change the byte count to
    // stay at a quarter second: 48000 / 192000, 66150 / 264600 and 88200 / 352800. Mono keeps
    // 44100 bytes at half the rate, hence 0.5.
    std::vector<FileCase> v{
        {"good_16_44100", stereo(44100, 16).bytes(), Verdict::Pass, 0, 0.25},
        {"good_16_22050", stereo(22050, 16).bytes(), Verdict::Pass, 0, 0.5},
        {"good_16_11025", stereo(11025, 16).bytes(), Verdict::Pass, 0, 1.0},
        {"good_8_44100", stereo(44100, 8).bytes(), Verdict::Pass, 0, 0.5},
        {"good_8_22050", stereo(22050, 8).bytes(), Verdict::Pass, 0, 1.0},
        {"good_8_11025", stereo(11025, 8).bytes(), Verdict::Pass, 0, 2.0},
        {"fmt_length_18", with(good, [](WaveSpec &s) { s.fmtLength = 18; }).bytes(), Verdict::Pass, 0, 0.25},
        {"mono", with(good, [](WaveSpec &s) { s.channels = 1; }).bytes(), Verdict::NotCompatible, 152, 0.5},
        {"rate_48000", stereo(48000, 16, 48000).bytes(), Verdict::NotCompatible, 153, 0.25},
        {"bits_24", stereo(44100, 24, 66150).bytes(), Verdict::NotCompatible, 154, 0.25},
        {"float_tag_3", with(stereo(44100, 32, 88200), [](WaveSpec &s) { s.formatTag = 3; }).bytes(),
         Verdict::WrongHeader, 151, 0.25},
        {"extensible",
         with(good,
              [](WaveSpec &s) {
                  // The format length of 40 is acceptable, as 18 is; it is the tag that brings
                  // 151. The data chunk is still found behind the longer format chunk.
                  s.formatTag = 0xFFFE;
                  s.fmtLength = 40;
              })
             .bytes(),
         Verdict::WrongHeader, 151, 0.25},
        {"rifx", with(good, [](WaveSpec &s) { s.riffId = "RIFX"; }).bytes(), Verdict::WrongHeader, 147, 0.25},
        {"avi", with(good, [](WaveSpec &s) { s.waveId = "AVI "; }).bytes(), Verdict::WrongHeader, 148, 0.25},
        {"list_first", with(good, [](WaveSpec &s) { s.fmtId = "LIST"; }).bytes(), Verdict::WrongHeader, 149, 0.25},
        {"fmt_length_12", with(good, [](WaveSpec &s) { s.fmtLength = 12; }).bytes(), Verdict::WrongHeader, 150, 0.25},
        {"fmt_length_FFFFFFF0", with(good, [](WaveSpec &s) { s.fmtLength = 0xFFFFFFF0u; }).bytes(),
         Verdict::WrongHeader, 150, 0.0},
        {"riff_header_alone", good.bytes().left(20), Verdict::WrongHeader, 151, 0.0},
        {"empty", QByteArray(), Verdict::WrongHeader, 147, 0.0},
        {"cut_after_byte_28", good.bytes().left(28), Verdict::NotCompatible, 154, 0.0},
        {"list_26", with(good, [](WaveSpec &s) { s.before = {fillerChunk("LIST", 26)}; }).bytes(), Verdict::Pass, 0,
         0.25},
        {"list_25", with(good, [](WaveSpec &s) { s.before = {fillerChunk("LIST", 25)}; }).bytes(), Verdict::Pass, 0,
         0.25},
        {"list_25_padded",
         with(good, [](WaveSpec &s) { s.before = {fillerChunk("LIST", 25, QByteArray(1, '\0'))}; }).bytes(),
         Verdict::Pass, 0, 0.25},
        {"list_FFFFFFF8",
         with(good,
              [](WaveSpec &s) {
                  // As a signed number this size is -8, which would cancel the 8-byte chunk header
                  // and leave a walk over the chunks standing still. The expected end is "no data
                  // found", so 0.0.
                  s.before = {{"LIST", 0xFFFFFFF8u, {}}};
              })
             .bytes(),
         Verdict::Pass, 0, 0.0},
        {"list_7FFFFFFF",
         with(good,
              [](WaveSpec &s) {
                  // The largest positive signed size: adding the 8-byte chunk header no longer
                  // fits in 32 signed bits. The walk must end past the file and give 0.0.
                  s.before = {{"LIST", 0x7FFFFFFFu, {}}};
              })
             .bytes(),
         Verdict::Pass, 0, 0.0},
        {"list_26_then_end",
         with(good,
              [](WaveSpec &s) {
                  s.before = {fillerChunk("LIST", 26)};
                  // The chunk walk reaches the end of the file without meeting "data"; the check
                  // still passes and the time is 0.0.
                  s.withData = false;
              })
             .bytes(),
         Verdict::Pass, 0, 0.0},
        {"cut_in_data_header", good.bytes().left(40), Verdict::Pass, 0, 0.0},
        // The time counts the data bytes present, whatever the header announces.
        {"data_past_end",
         with(good,
              [](WaveSpec &s) {
                  // The header promises 176400 bytes, a full second, but 1000 are there, so about
                  // 0.0057 seconds are expected.
                  s.dataSize = 176400;
                  s.dataSizeGiven = true;
                  s.dataBytes = 1000;
              })
             .bytes(),
         Verdict::Pass, 0, 1000.0 / 176400.0},
        {"data_size_80000000",
         with(good,
              [](WaveSpec &s) {
                  // Negative if read as signed, and then smaller than the 8 bytes present, which
                  // would give a negative time. Read as unsigned, the 8 bytes win.
                  s.dataSize = 0x80000000u;
                  s.dataSizeGiven = true;
                  s.dataBytes = 8;
              })
             .bytes(),
         Verdict::Pass, 0, 8.0 / 176400.0},
        // No byte rate: a time that cannot be computed, not an error box.
        {"average_0",
         with(good,
              [](WaveSpec &s) {
                  s.avgBytes = 0;
                  s.avgGiven = true;
              })
             .bytes(),
         Verdict::Pass, 0, 0.0},
        {"average_0_data_0",
         with(good,
              [](WaveSpec &s) {
                  s.avgBytes = 0;
                  s.avgGiven = true;
                  // Without data the division would be 0 / 0, not a number at all instead of
                  // infinity; the result must be 0.0 here too.
                  s.dataBytes = 0;
              })
             .bytes(),
         Verdict::Pass, 0, 0.0},
    };
    return v;
}

// WaveTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HeaderFixtures : public WaveTest, public ::testing::WithParamInterface<FileCase> {};

} // namespace

TEST_P(HeaderFixtures, VerdictBoxAndTrackTime)
{
    const FileCase &c = GetParam();
    const QString path = write(QString::fromLatin1(c.name) + QStringLiteral(".wav"), c.bytes);
    const QString message = shared::GetLocalString(c.text) + QStringLiteral("\r\n\r\n") + path;
    auto &d = shared::declare();

    QString seen;
    // Only the box that the row expects is scripted, and before the read, because the read does
    // not return until the box is answered.
    if (c.verdict == Verdict::WrongHeader)
        answerWrongHeader(false, &seen);
    if (c.verdict == Verdict::NotCompatible)
        answerNotCompatible("No", &seen);

    shared::ReadInputFileFormat(path, false);

    // Both flags are compared for each row, so a verdict that also raised the other flag would
    // fail.
    EXPECT_EQ(d.HeaderError, c.verdict == Verdict::WrongHeader);
    EXPECT_EQ(d.NotCompatibleFound, c.verdict == Verdict::NotCompatible);
    const auto boxes = dialogs();
    EXPECT_TRUE(messages().empty());
    if (c.verdict == Verdict::Pass) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].objectName,
                  QLatin1String(c.verdict == Verdict::WrongHeader ? "WrongHeader" : "NotCompatible"));
        // The label's text goes through shown(), while the stored text below keeps the CR LF pairs
        // of message.
        EXPECT_EQ(seen, shown(message));
        EXPECT_EQ(c.verdict == Verdict::WrongHeader ? d.WrongHeaderText : d.NotCompatibleText, message);
        EXPECT_TRUE(platform::busyPointer()) << "busy pointer after the box";
    }

    // Forgets the box of the header check, so the last line sees only what GetWaveTime brought up.
    ModalScript::clearRecords();
    const double seconds = shared::GetWaveTime(path);
    EXPECT_DOUBLE_EQ(seconds, c.seconds);
    EXPECT_GE(seconds, 0.0);
    EXPECT_TRUE(messages().empty());
}

// The row's name replaces the running index, so a failure reads as
// Folder/HeaderFixtures.VerdictBoxAndTrackTime/mono.
INSTANTIATE_TEST_SUITE_P(Folder, HeaderFixtures, ::testing::ValuesIn(fileCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WaveTest, SilentCheckSetsTheFlagsWithoutABox)
{
    auto &d = shared::declare();
    // Preset to Yes to show that a silent check leaves the answer alone; a box that is really
    // shown would replace it.
    d.NotCompatibleAnswer = shared::QuestionAnswer::Yes;
    const QString mono =
        write(QStringLiteral("mono.wav"), with(WaveSpec{}, [](WaveSpec &s) { s.channels = 1; }).bytes());
    const QString bad = write(QStringLiteral("bad.wav"), QByteArray("RIFX"));
    shared::ReadInputFileFormat(mono, true);
    EXPECT_TRUE(d.NotCompatibleFound);
    EXPECT_FALSE(d.HeaderError);
    // The second read follows the mono file on purpose of the flags: it must set HeaderError and
    // also clear the NotCompatibleFound left by the first.
    shared::ReadInputFileFormat(bad, true);
    EXPECT_TRUE(d.HeaderError);
    EXPECT_FALSE(d.NotCompatibleFound);
    EXPECT_TRUE(ModalScript::records().empty());
    EXPECT_EQ(d.NotCompatibleAnswer, shared::QuestionAnswer::Yes);
    EXPECT_TRUE(platform::SoundLog::systemSounds().empty());
}

TEST_F(WaveTest, MessagesArePlainTextWithTheFullPath)
{
    // The name looks like markup. A label that guessed its format could render the tags as bold
    // text and hide part of the path.
    const QString path = write(QStringLiteral("<b>x</b>.wav"), QByteArray("RIFX"));
    QString seen;
    ModalScript::answerDialog([&](QDialog &box) {
        auto *m = box.findChild<QLabel *>(QStringLiteral("Message"));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->textFormat(), Qt::PlainText);
        seen = m->text();
        pressOk(box);
    });
    shared::ReadInputFileFormat(path, false);
    EXPECT_EQ(seen, QStringLiteral("File header corrupted : \"RIFF\" string not found.\n\n") + path);
}

TEST_F(WaveTest, TrackTimeOfAMissingNameIsZeroWithoutABox)
{
    EXPECT_EQ(shared::GetWaveTime(dir.filePath(QStringLiteral("none.wav"))), 0.0);
    EXPECT_EQ(shared::GetWaveTime(QStringLiteral("none.wav")), 0.0);
    EXPECT_TRUE(ModalScript::records().empty());
}

TEST_F(WaveTest, TrackTimeOpensTheNameAsItStandsOnDisk)
{
    WaveSpec s;
    s.dataBytes = 1764000;
    const QString path = write(QStringLiteral("Song.WAV"), s.bytes());
    // 1764000 bytes at 176400 per second last 10 seconds. The name is asked for in lower case
    // although the file is Song.WAV, so on a case-sensitive file system the real spelling has to
    // be looked up.
    EXPECT_DOUBLE_EQ(shared::GetWaveTime(dir.filePath(QStringLiteral("song.wav"))), 10.0);
    EXPECT_DOUBLE_EQ(shared::GetWaveTime(path), 10.0);
}

// The tests over the records, shared with the main window's karaoke test.
struct FormatCase {
    int16_t channels;
    int32_t rate;
    int16_t bits;
    // Expected message number, with 0 for a format that karaoke accepts.
    int fault;
};

TEST(HeaderTests, KaraokeFormatInOrder)
{
    // Channels are judged first, then rate, then bits: {0, 48000, 24} is wrong in all three and
    // gives 152. Negative values must fail like any other wrong number.
    const FormatCase cases[] = {
        {2, 44100, 16, 0},    {2, 22050, 16, 0},    {2, 11025, 8, 0},    {1, 44100, 16, 152},
        {0, 48000, 24, 152},  {-2, 44100, 16, 152}, {2, 48000, 16, 153}, {2, 8000, 8, 153},
        {2, -44100, 16, 153}, {2, 44100, 24, 154},  {2, 11025, 0, 154},  {2, 44100, 32, 154},
    };
    for (const auto &c : cases) {
        platform::FormatRecord f;
        f.FormatTag = 7; // not looked at
        f.Channels = c.channels;
        f.SamplesPerSec = c.rate;
        f.BitsPerSample = c.bits;
        EXPECT_EQ(shared::karaokeFormatFault(f), c.fault) << c.channels << " " << c.rate << " " << c.bits;
        EXPECT_EQ(shared::isKaraokeFormat(f), c.fault == 0);
    }
}

TEST(HeaderTests, RiffHeaderInOrderWithASignedLength)
{
    // Copies exactly four characters without a terminator, so each literal needs at least four;
    // "fmt " counts its space.
    auto header = [](const char *riff, const char *wave, const char *fmt, uint32_t length) {
        platform::RiffHeader h;
        std::copy_n(riff, 4, h.RiffId.begin());
        std::copy_n(wave, 4, h.WaveId.begin());
        std::copy_n(fmt, 4, h.FmtId.begin());
        h.FmtLength = length;
        return h;
    };
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "fmt ", 16)), 0);
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "fmt ", 0x7FFFFFFF)), 0);
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "fmt ", 15)), 150);
    // The length is compared as a signed number: 0x7FFFFFFF is large and passes, while 0x80000000
    // is negative, below 16, and gives 150.
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "fmt ", 0x80000000u)), 150);
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "fmt ", 0xFFFFFFFFu)), 150);
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "WAVE", "FMT ", 16)), 149);
    EXPECT_EQ(shared::riffHeaderFault(header("RIFF", "wave", "JUNK", 0)), 148);
    // Wrong in all four fields, yet 147 is returned, since the RIFF mark is tested first.
    EXPECT_EQ(shared::riffHeaderFault(header("riff", "AVI ", "LIST", 0)), 147);

    platform::FormatRecord f;
    f.FormatTag = 1;
    EXPECT_EQ(shared::formatTagFault(f), 0);
    // The other fields hold an accepted format, so only the tag can cause 151. As 16 bits, -2 is
    // the 0xFFFE of the "extensible" row.
    for (int16_t tag : {0, 3, -2, 2})
        EXPECT_EQ(shared::formatTagFault(platform::FormatRecord{tag, 2, 44100, 0, 0, 16}), 151) << tag;
}

TEST(TrackTime, FromTheLayout)
{
    platform::WaveLayout w;
    EXPECT_FALSE(shared::trackSeconds(w)); // no "data": no time
    w.dataFound = true;
    w.dataOffset = 44;
    w.dataSize = 1764000;
    w.fileSize = 44 + 1764000;
    w.format.AvgBytesPerSec = 176400;
    EXPECT_DOUBLE_EQ(*shared::trackSeconds(w), 10.0);
    // The smaller of announced size and bytes after the offset counts: 176400 / 176400 = 1.0.
    w.fileSize = 44 + 176400; // the header announces more than the file holds
    EXPECT_DOUBLE_EQ(*shared::trackSeconds(w), 1.0);
    // The file ends 4 bytes before the data would start. The -4 must be held at zero, which gives
    // a real time of 0.0, not an empty result.
    w.fileSize = 40;
    EXPECT_DOUBLE_EQ(*shared::trackSeconds(w), 0.0);
    // With no byte rate there is no time at all, so the result is empty instead of zero.
    w.format.AvgBytesPerSec = 0;
    EXPECT_FALSE(shared::trackSeconds(w));
    w.dataSize = 0xFFFFFFFFu;
    // The sum is taken in 64 bits; in 32 unsigned bits 44 + 4294967295 would wrap to 43 and the
    // file would seem to end before its data.
    w.fileSize = 44 + int64_t(0xFFFFFFFFu);
    w.format.AvgBytesPerSec = 1;
    EXPECT_DOUBLE_EQ(*shared::trackSeconds(w), 4294967295.0);
}
