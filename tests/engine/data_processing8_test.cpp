// The processing window over a conversion with a rate change: the four
// steps as shown, and ProcessAborted with neither file left after a Cancel or
// a failure during resampling.

#include "WindowFixtures.h"

#include <QDir>
#include <QFile>

using namespace enginetest;
using platform::FileFaults;
using platform::ModalScript;

namespace {

constexpr int Yes = 6, No = 7, Ok = 1;
constexpr int64_t MiB = 1048576;

class ResamplingWindow : public WindowTest {
protected:
    // 8-bit stereo 22050, 2 MiB, to 16-bit stereo 44100 with high quality:
    // generation points 0-1, resampling 2-6, peak search 7-14, gain 15-22.
    engine::ConversionRequest request8(int64_t size = 2 * MiB)
    {
        QByteArray data(qsizetype(size), '\0');
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char((i * 37) >> 4);
        const QString in = writeInput(testsupport::makeWave(2, 22050, 8, data));
        auto r = request(in, path(QStringLiteral("out.wav")));
        r.highQuality = true;
        return r;
    }
    bool neitherFile() const
    {
        // The input alone: neither the output nor a temporary file.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("in.wav")};
    }
    bool anyStep(const char *caption) const
    {
        for (const auto &s : seen)
            if (s.caption.contains(QLatin1String(caption)))
                return true;
        return false;
    }
};

TEST_F(ResamplingWindow, ShowsFourStepsAndResamplingKeepsTheMessage)
{
    load(request8(), [&](int i) {
        if (i == 1)
            window->Chrono_Timer(); // the display written during generation
    });
    EXPECT_FALSE(shared::declare().ProcessAborted);
    ASSERT_EQ(seen.size(), 23u);
    const struct {
        size_t point;
        const char *caption;
        platform::WinColor colour;                                                    // 0x00BBGGRR
    } expected[] = {{0, " Processing - [Step 1/4]", 0x800000},                        // dark blue
                    {2, " Resampling - [Step 2/4]", 0x800080},                        // purple
                    {7, " Scanning maximum - [Step 3/4]", 0x808000},                  // teal
                    {15, " Performing dynamic maximization - [Step 4/4]", 0x000080}}; // maroon
    for (const auto &e : expected) {
        EXPECT_EQ(seen[e.point].caption, QString::fromLatin1(e.caption));
        EXPECT_EQ(seen[e.point].colour, e.colour);
    }
    EXPECT_EQ(seen[2].message, QStringLiteral("Remaining time 00:00:00"));
    EXPECT_EQ(seen[7].message, QString());
    EXPECT_EQ(seen[6].value, 1.0f);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
}

class CancelWhileResampling : public ResamplingWindow, public ::testing::WithParamInterface<int> {};

TEST_P(CancelWhileResampling, YesAbortsAndLeavesNeitherFile)
{
    const int point = GetParam();
    ModalScript::answerMessage(Yes);
    load(request8(), [&](int i) {
        if (i == point)
            queueClick();
    });
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_TRUE(neitherFile());
    EXPECT_EQ(seen.size(), size_t(point + 1));
    EXPECT_FALSE(anyStep("Scanning maximum"));
}

INSTANTIATE_TEST_SUITE_P(Points, CancelWhileResampling, ::testing::Values(2, 3, 4, 5, 6));

// The samples are resampled on their way to the file: a failure of a read
// or a write of the run shows resampling's box, whether the write comes in
// the generation pass (high quality off) or in the gain pass (on).
struct WindowFault {
    const char *name;
    bool highQuality;
    platform::FileOperation op;
    int error;
    int answer;
    const char *title;
    bool laterSteps; // the fault strikes after the resampling step
};

void PrintTo(const WindowFault &c, std::ostream *os)
{
    *os << c.name;
}

class FailureWhileResampling : public ResamplingWindow, public ::testing::WithParamInterface<WindowFault> {};

TEST_P(FailureWhileResampling, ShowsResamplingsBoxAndLeavesNeitherFile)
{
    const WindowFault &c = GetParam();
    ModalScript::answerMessage(c.answer);
    // Three blocks: the block after the first point is still to be read and
    // written, though the next is converted while one is being written.
    auto r = request8(3 * MiB);
    r.highQuality = c.highQuality;
    const QString file =
        path(c.op == platform::FileOperation::Read ? QStringLiteral("in.wav") : QStringLiteral("out.wav"));
    load(r, [&](int i) {
        if (i == 0) { // at generation's first point
            FileFaults::clear();
            FileFaults::failOnce(file, c.op, c.error);
        }
    });
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_TRUE(neitherFile());
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(anyStep("Resampling"), c.laterSteps);
}

const char *const Resampling = "Sonvarik - Error during digital waveform resampling";

INSTANTIATE_TEST_SUITE_P(
    Faults, FailureWhileResampling,
    ::testing::Values(WindowFault{"ReadRetryNo", false, platform::FileOperation::Read, 57, No, "Access failure", false},
                      WindowFault{"Read", false, platform::FileOperation::Read, 62, Ok, Resampling, false},
                      WindowFault{"Write", false, platform::FileOperation::Write, 70, Ok, Resampling, false},
                      WindowFault{"ReadHq", true, platform::FileOperation::Read, 62, Ok, Resampling, false},
                      WindowFault{"WriteHq", true, platform::FileOperation::Write, 70, Ok, Resampling, true}));

} // namespace
