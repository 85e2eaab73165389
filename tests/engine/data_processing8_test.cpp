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
    engine::ConversionRequest request8()
    {
        QByteArray data(qsizetype(2 * MiB), '\0');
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

// The samples are resampled on their way to the file, during generation: a
// failure there shows the generation's box and no later step.
TEST_F(ResamplingWindow, FailureAbortsAndLeavesNeitherFile)
{
    struct Case {
        int error;
        int answer;
        QString title;
    };
    const std::vector<Case> cases{{57, No, QStringLiteral("Access failure")},
                                  {62, Ok, QStringLiteral("Sonvarik - Error during digital waveform generation")}};
    for (const auto &c : cases) {
        shared::declare().ProcessAborted = false;
        ModalScript::begin();
        ModalScript::answerMessage(c.answer);
        seen.clear();
        auto r = request8();
        r.highQuality = false;
        load(r, [&](int i) {
            if (i == 0) { // generation's second block read fails
                FileFaults::clear();
                FileFaults::failOnce(path(QStringLiteral("in.wav")), platform::FileOperation::Read, c.error);
            }
        });
        EXPECT_TRUE(shared::declare().ProcessAborted) << c.error;
        EXPECT_TRUE(neitherFile()) << c.error;
        ASSERT_EQ(ModalScript::records().size(), 1u) << c.error;
        EXPECT_EQ(ModalScript::records()[0].title, c.title);
        EXPECT_FALSE(anyStep("Resampling"));
        FileFaults::clear();
    }
}

} // namespace
