// The file list's playback on a paced sound server (a private PulseAudio
// behind ALSA's "file" device) that is stopped, as a hung desktop sound
// server is: Play, Stop and Exit leave the window answering, a Play that
// cannot start ends with the player's box after a short while, and once the
// server goes on, playing works again.

#include "AlsaFileDevice.h"
#include "EventLoopGaps.h"
#include "PacedSoundServer.h"
#include "PlaybackKit.h"

#include "platform/Modal.h"
#include "platform/core/BoxCodes.h"
#include "platform/core/MediaControl.h"
#include "shared/core/SoundErrorTexts.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace playbackkit;

namespace {

[[maybe_unused]] testing::Environment *const server =
    testing::AddGlobalTestEnvironment(new testsupport::PacedSoundServer);

// The longest the window may go without answering, far above the goal (a
// tenth of that) so that a loaded machine never fails it, and far below
// the half minute a hung server's calls take.
constexpr qint64 AnswerMs = 1000;

class PlaybackPaced : public PlaybackTest {
protected:
    PlaybackPaced()
        : PlaybackTest(&platform::waveOut())
    {}

    static std::vector<platform::ModalRecord> boxes()
    {
        return platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    }

    // Presses Play on a.wav and measures how long the press held the window.
    qint64 play(Main &m)
    {
        select(QStringLiteral("a.wav"));
        QElapsedTimer t;
        t.start();
        emit m.ui().FileList->itemDoubleClicked(row(QStringLiteral("a.wav")), 0);
        return t.elapsed();
    }
};

TEST_F(PlaybackPaced, APlayThatCannotStartEndsWithOneBoxAndTheWindowAnswers)
{
    Main &m = openMain();
    {
        const testsupport::StoppedSoundServer hung;
        platform::ModalScript::answerMessage(platform::answer::Ok);
        EXPECT_LT(play(m), AnswerMs);
        EXPECT_TRUE(m.MciPlaying);
        const testsupport::Answering a = testsupport::answerUntil([&] { return !m.MciPlaying; }, 10000);
        EXPECT_TRUE(a.done) << "the play gives up after a short while";
        EXPECT_LT(a.longestGapMs, AnswerMs);
        EXPECT_LT(a.elapsedMs, 5000);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].prompt, shared::mediaErrorText(platform::mci::DeviceNotReady));
        EXPECT_FALSE(m.ui().PlaySelection[0]->isHidden());
        EXPECT_TRUE(m.ui().ProgressBar->isHidden());
    }
    // The server goes on: the next Play plays to its end, with no box.
    platform::ModalScript::clearRecords();
    play(m);
    EXPECT_TRUE(m.MciPlaying);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.MciPlaying; }, 30000));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(testsupport::readCapture(), aData());
}

TEST_F(PlaybackPaced, StopAndExitDuringAPlayOnAHungServerReturnAtOnce)
{
    Main &m = openMain();
    play(m);
    ASSERT_TRUE(m.MciPlaying);
    QTest::qWait(300); // the sound is under way
    ASSERT_TRUE(m.MciPlaying);
    const testsupport::StoppedSoundServer hung;

    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(pressStop());
    EXPECT_LT(t.elapsed(), AnswerMs) << "Stop";
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_LT(testsupport::answerUntil([] { return false; }, 300).longestGapMs, AnswerMs);

    // Play again, and leave the program while the device still opens.
    EXPECT_LT(play(m), AnswerMs);
    t.restart();
    m.MenuExit_Click();
    EXPECT_LT(t.elapsed(), 2000) << "Exit";
    EXPECT_TRUE(m.isHidden());
}

} // namespace
