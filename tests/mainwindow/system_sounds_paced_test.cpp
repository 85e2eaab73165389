// The system sounds of the run's end and of every box that plays one, on a
// paced sound server (a private PulseAudio behind ALSA's "file" device)
// that is stopped, as a hung desktop sound server is: the sound theme's
// player would wait there half a minute to open the device, and the window
// must go on answering all the while.

#include "EventLoopGaps.h"
#include "PacedSoundServer.h"
#include "RealMainKit.h"
#include "SoundTheme.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "mainwindow/RunBoxes.h"
#include "platform/Modal.h"
#include "platform/core/Sounds.h"
#include "settings/LegalWarning.h"
#include "shared/HeaderCheck.h"
#include "shared/core/Declare.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace browserkit;
using mainwindow::Main;

namespace {

[[maybe_unused]] testing::Environment *const server =
    testing::AddGlobalTestEnvironment(new testsupport::PacedSoundServer);

// The longest the window may go without answering: far above what a sound
// handed to another thread costs, far below the half minute of a hung
// server's open.
constexpr qint64 AnswerMs = 1000;

class SoundsPaced;

struct SoundCase {
    const char *name;
    std::function<void(SoundsPaced &)> show; // opens the box (its answer scripted) or runs to the end
};

void PrintTo(const SoundCase &c, std::ostream *os)
{
    *os << c.name;
}

class SoundsPaced : public RealMainTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        ASSERT_TRUE(testsupport::installSoundTheme());
        platform::SoundLog::recordSystemSounds(false);
    }
    void TearDown() override
    {
        platform::SoundLog::recordSystemSounds(true);
        RealMainTest::TearDown();
    }

public:
    // Two entries converted by the Start button of the real window; the end
    // of the run is heard.
    void runToTheEnd()
    {
        const QString inputs = folder(QStringLiteral("I"));
        write(inputs + QStringLiteral("/A.wav"), silentWave(2, 44100, 16, 176400));
        write(inputs + QStringLiteral("/B.wav"), silentWave(2, 44100, 16, 176400));
        Main &main = loadMain();
        main.setDriveAndFolder(inputs + QLatin1Char('/'));
        emit main.ui().TagAll->Click();
        ASSERT_EQ(main.ui().JobList->count(), 2);
        main.document().restore(main.document().path(), main.document().hasName(), false);
        auto &d = shared::declare();
        d.WorkFolder = folder(QStringLiteral("W")) + QLatin1Char('/');
        d.AutoLoad = false;
        d.AutoDelete = false;
        emit main.ui().Start->Click();
        EXPECT_TRUE(QFile::exists(d.WorkFolder + QStringLiteral("B_YRN.wav")));
    }

    QWidget owner;
};

const SoundCase kCases[] = {
    {"RunEnd", [](SoundsPaced &t) { t.runToTheEnd(); }},
    {"LegalWarning",
     [](SoundsPaced &t) {
         settings::LegalWarning box(&t.owner);
         platform::execDialog(box);
     }},
    {"Overwrite", [](SoundsPaced &t) { mainwindow::Overwrite::ask(&t.owner); }},
    {"WaveFilter", [](SoundsPaced &t) { mainwindow::WaveFilter::present(&t.owner, {QStringLiteral("a.wav")}); }},
    {"SameOutName",
     [](SoundsPaced &t) { mainwindow::SameOutName::choose(&t.owner, QStringLiteral("a.wav"), QStringLiteral("b.wav")); }},
    {"WrongHeader", [](SoundsPaced &) { shared::ReportWrongHeader(QStringLiteral("a.wav"), false); }},
    {"NotCompatible",
     [](SoundsPaced &) {
         shared::declare().HideNonSupported = false;
         shared::ReportNotCompatible(QStringLiteral("a.wav"), false);
     }},
};

TEST_P(SoundsPaced, TheWindowAnswersWhileTheSoundWaitsOnAHungServer)
{
    const SoundCase &c = GetParam();
    if (std::string(c.name) != "RunEnd")
        platform::ModalScript::answerDialog([](QDialog &) {});
    const testsupport::StoppedSoundServer hung;
    testsupport::LoopWatch watch;
    c.show(*this);
    QTest::qWait(200);
    EXPECT_LT(watch.longestGapMs(), AnswerMs);
    // The sound was asked for, and is the one waiting on the server.
    EXPECT_FALSE(platform::waitForSystemSounds(0));
}

INSTANTIATE_TEST_SUITE_P(Boxes, SoundsPaced, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoundCase> &info) { return std::string(info.param.name); });

} // namespace
