// The juke-box on a paced sound server (a private PulseAudio with a null
// sink behind ALSA's "file" device, whose every opening is appended to one
// capture): a run over a short file neither stalls nor loses a play, and a
// run on a stopped (hung) server gives up after its first entry, with the
// window answering throughout.

#include "EventLoopGaps.h"
#include "JukeCaptureKit.h"
#include "PacedSoundServer.h"
#include "SpyMedia.h"

#include "platform/Modal.h"
#include "platform/core/BoxCodes.h"
#include "platform/core/MediaControl.h"
#include "shared/core/SoundErrorTexts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

namespace {

using playback::PlayJukeBox;

[[maybe_unused]] testing::Environment *const server = testing::AddGlobalTestEnvironment(
    new testsupport::PacedSoundServer(testsupport::PacedSoundServer::Capture::Appended));

class JukeBoxPaced : public jukekit::JukeCaptureTest {};

// "Play track" ten times over a short file: each end of the track starts
// the next play at once, and every play reaches the device whole.
TEST_F(JukeBoxPaced, PlayTrackTenTimesOverAShortFileNeverStalls)
{
    const QByteArray data = testsupport::randomBytes(11025 * 3 / 10 * 4, 7); // 0.3 s
    addTrack(QStringLiteral("short.wav"), 2, data);

    playUntilStopped([](PlayJukeBox &box) {
        box.ui().RepeatSong_Value->setCurrentIndex(9); // "10"
        box.RepeatSong_Value_Click();
        box.BTN_PLAY_Click();
    });

    QByteArray expected;
    for (int i = 0; i < 10; ++i)
        expected += data;
    const QByteArray capture = captured();
    EXPECT_EQ(capture.size(), expected.size());
    EXPECT_TRUE(capture == expected);
}

// The server hangs: the first entry's Play cannot start, the run ends
// after a short while with one box (not one wait for each entry), and the
// window answers throughout. Once the server goes on, the juke-box plays.
TEST_F(JukeBoxPaced, AHungServerEndsTheRunAfterTheFirstEntryWithOneBox)
{
    const QByteArray data = testsupport::randomBytes(11025 * 3 / 10 * 4, 8); // 0.3 s
    addTrack(QStringLiteral("one.wav"), 2, data);
    addTrack(QStringLiteral("two.wav"), 2, data);
    QPointer<PlayJukeBox> box = PlayJukeBox::open(main);
    ASSERT_TRUE(box);
    {
        const testsupport::StoppedSoundServer hung;
        platform::ModalScript::answerMessage(platform::answer::Ok);
        QElapsedTimer t;
        t.start();
        box->BTN_PLAY_Click();
        EXPECT_LT(t.elapsed(), 1000) << "Play";
        const testsupport::Answering a = testsupport::answerUntil([&] { return !box->run().playing(); }, 15000);
        EXPECT_TRUE(a.done);
        EXPECT_LT(a.longestGapMs, 1000);
        EXPECT_LT(a.elapsedMs, 5000) << "one short wait, not one for each entry";
        const auto boxes = platform::ModalScript::records(platform::ModalRecord::Kind::Message);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].prompt.startsWith(shared::mediaErrorText(platform::mci::DeviceNotReady)))
            << boxes[0].prompt.toStdString();
        EXPECT_TRUE(box->ui().BTN_PLAY->isEnabled());
    }
    platform::ModalScript::clearRecords();
    box->BTN_PLAY_Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->run().playing(); }, 30000));
    EXPECT_TRUE(platform::ModalScript::records(platform::ModalRecord::Kind::Message).empty());
    delete box.data();
    EXPECT_TRUE(captured().endsWith(data + data)) << "both entries heard";
}

// Tracks of one sample frame each: every play ends as soon as the stream
// has started, so a run that went on by its mode would open the device
// dozens of times a second, for nothing anyone hears. In every mode the
// run comes to rest after one pass, with one box.
struct FramesCase {
    const char *name;
    playback::RepeatMode mode;
};

void PrintTo(const FramesCase &c, std::ostream *os)
{
    *os << c.name;
}

class JukeBoxFrames : public JukeBoxPaced, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(JukeBoxFrames, ComeToRestWithoutOpeningTheDeviceAgainAndAgain)
{
    addTrack(QStringLiteral("one.wav"), 2, testsupport::randomBytes(4, 9));
    addTrack(QStringLiteral("two.wav"), 2, testsupport::randomBytes(4, 10));
    QStringList played; // one opening of the device each
    QPointer<PlayJukeBox> box = PlayJukeBox::open(main, [&] { return new testsupport::SpyMedia(nullptr, played); });
    ASSERT_TRUE(box);
    switch (GetParam().mode) {
    case playback::RepeatMode::Loop: box->ui().RepeatLoop->setChecked(true); break;
    case playback::RepeatMode::AllTracks:
        box->ui().RepeatAll->setChecked(true);
        box->ui().RepeatAll_Value->setCurrentIndex(9); // "10"
        box->RepeatAll_Value_Click();
        break;
    case playback::RepeatMode::OneTrack:
        box->ui().RepeatSong->setChecked(true);
        box->ui().RepeatSong_Value->setCurrentIndex(9); // "10"
        box->RepeatSong_Value_Click();
        break;
    }
    platform::ModalScript::answerMessage(platform::answer::Ok);
    box->BTN_PLAY_Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->run().playing(); }, 5000)) << "at rest";
    QTest::qWait(1000);
    EXPECT_FALSE(box->run().playing());
    EXPECT_LE(played.size(), 3) << "device openings in the run's first second and more";
    const auto boxes = platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.startsWith(shared::mediaErrorText(platform::mci::InvalidFile)))
        << boxes[0].prompt.toStdString();
    EXPECT_TRUE(box->ui().BTN_PLAY->isEnabled());
    delete box.data();
}

INSTANTIATE_TEST_SUITE_P(Modes, JukeBoxFrames,
                         ::testing::Values(FramesCase{"loop", playback::RepeatMode::Loop},
                                           FramesCase{"all_tracks", playback::RepeatMode::AllTracks},
                                           FramesCase{"one_track", playback::RepeatMode::OneTrack}),
                         [](const auto &i) { return std::string(i.param.name); });

} // namespace
