// The juke-box with its real media control on the fake sound back end: the
// end notices come as the test steps the clock.

#include "RecordingMainWindow.h"
#include "SpyMedia.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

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

TEST_F(JukeFake, ALoopOverEmptyFilesLeavesTheWindowResponsiveAndStopEndsIt)
{
    files(0);
    box->ui().RepeatLoop->setChecked(true);
    box->BTN_PLAY_Click();
    // Each end comes later, as an event: the loop never holds the thread.
    for (int i = 0; i < 20; ++i)
        pump();
    EXPECT_GT(played.size(), 3);
    EXPECT_TRUE(box->run().playing());
    box->BTN_STOP_Click();
    const qsizetype after = played.size();
    run(100);
    EXPECT_EQ(played.size(), after);
    EXPECT_FALSE(box->run().playing());
}

} // namespace
