// The juke-box with its real media control on the fake sound back end: the
// end notices come as the test steps the clock.

#include "RecordingMainWindow.h"
#include "SpyMedia.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/Modal.h"
#include "platform/core/BoxCodes.h"
#include "platform/core/FakeWaveOut.h"
#include "platform/core/MediaControl.h"
#include "platform/core/Sounds.h"
#include "playback/PlayJukeBox.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using playback::PlayJukeBox;

using testsupport::SpyMedia;

class JukeFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        shared::SetLanguage(QStringLiteral("US"));
        platform::SoundLog::clear();
    }
    void TearDown() override { delete box.data(); }

    // Three files of `bytes` data bytes each (16-bit mono, 11025 Hz).
    void files(int bytes)
    {
        for (int i = 1; i <= 3; ++i) {
            testsupport::WaveSpec waveFile;
            waveFile.channels = 1;
            waveFile.sampleRate = 11025;
            waveFile.bits = 16;
            waveFile.data = testsupport::randomBytes(bytes, unsigned(i));
            const QString path = dir.filePath(QStringLiteral("%1.wav").arg(i));
            ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
            main.entries << path;
        }
        box = PlayJukeBox::open(main, [this] { return new SpyMedia(&layer, played); });
    }
    void pump()
    {
        for (int i = 0; i < 4; ++i) {
            driver.settle();
            QCoreApplication::sendPostedEvents();
        }
    }
    void run(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 5) {
            driver.advanceMs(5);
            pump();
        }
    }
    QString numbers() const
    {
        QStringList out;
        for (const QString &f : played)
            out << f.mid(f.lastIndexOf(QLatin1Char('/')) + 1).chopped(4);
        return out.join(QLatin1Char(','));
    }

    QTemporaryDir dir;
    platform::FakeWaveOutDriver driver{4096};
    platform::WaveOut layer{&driver};
    testsupport::RecordingMainWindow main;
    QStringList played;
    QPointer<PlayJukeBox> box;
};

TEST_F(JukeFake, TwoPassesFromTheSecondPlayTwoThreeOneTwice)
{
    files(2205 * 2);                               // 0.2 s each
    box->ui().RepeatAll_Value->setCurrentIndex(1); // "2"
    box->RepeatAll_Value_Click();
    box->BTN_NEXT_Click();
    box->BTN_PLAY_Click();
    run(2000);
    EXPECT_EQ(numbers(), QStringLiteral("2,3,1,2,3,1"));
    EXPECT_FALSE(box->run().playing());
    EXPECT_EQ(main.selected, 1);
    EXPECT_TRUE(box->ui().BTN_PLAY->isEnabled());
}

// A run over files whose data chunks are empty: nothing is ever heard, so
// after one pass (one play in the one-track mode) the run ends as one that
// finds nothing to play, in every mode and count, instead of playing them
// again and again at full speed for ever.
struct SilentCase {
    const char *name;
    playback::RepeatMode mode;
    int count; // 1 to 10
    int plays; // "Play" commands before the run ends
};

void PrintTo(const SilentCase &c, std::ostream *os)
{
    *os << c.name;
}

class JukeSilent : public JukeFake, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(JukeSilent, APassThatHearsNothingEndsTheRunWithOneBox)
{
    const SilentCase &c = GetParam();
    files(0);
    switch (c.mode) {
    case playback::RepeatMode::Loop: box->ui().RepeatLoop->setChecked(true); break;
    case playback::RepeatMode::AllTracks:
        box->ui().RepeatAll->setChecked(true);
        box->ui().RepeatAll_Value->setCurrentIndex(c.count - 1);
        box->RepeatAll_Value_Click();
        break;
    case playback::RepeatMode::OneTrack:
        box->ui().RepeatSong->setChecked(true);
        box->ui().RepeatSong_Value->setCurrentIndex(c.count - 1);
        box->RepeatSong_Value_Click();
        break;
    }
    platform::ModalScript::answerMessage(platform::answer::Ok);
    box->BTN_PLAY_Click();
    // Each end comes later, as an event; a run that went on would play on
    // through these rounds.
    for (int i = 0; i < 50; ++i)
        pump();
    EXPECT_FALSE(box->run().playing());
    EXPECT_EQ(played.size(), c.plays) << numbers().toStdString();
    const auto boxes = platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.endsWith(played.last())) << boxes[0].prompt.toStdString();
    EXPECT_TRUE(box->ui().BTN_PLAY->isEnabled());
    EXPECT_TRUE(box->ui().RepeatLoop->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, JukeSilent,
                         ::testing::Values(SilentCase{"loop", playback::RepeatMode::Loop, 1, 3},
                                           SilentCase{"all_once", playback::RepeatMode::AllTracks, 1, 3},
                                           SilentCase{"all_ten", playback::RepeatMode::AllTracks, 10, 3},
                                           SilentCase{"track_once", playback::RepeatMode::OneTrack, 1, 1},
                                           SilentCase{"track_ten", playback::RepeatMode::OneTrack, 10, 1}),
                         [](const auto &i) { return std::string(i.param.name); });

} // namespace
