// The about box with its real tune control on the "Sequencer" device,
// through ALSA's "file" device: the tune is heard and its end stops the
// animation; without a sound font or a tune nothing is heard and the
// animation goes on until OK.
//
// ALSA reads its configuration once per process, so this executable sets its
// default device before any test runs: a "file" device that writes the raw
// samples to $HOME/played.raw and passes them to the silent "null" device,
// which takes them as fast as they come. Click sounds are recorded, not
// played, so the capture holds the tune alone.

#include "AlsaFileDevice.h"
#include "PcmPeak.h"
#include "settings/AboutBox.h"

#include "platform/BusyPointer.h"
#include "platform/core/Sequencer.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>

using settings::AboutBox;

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

[[maybe_unused]] testing::Environment *const alsaFileDevice = testing::AddGlobalTestEnvironment(
    new testsupport::AlsaFileDevice(testsupport::AlsaFileDevice::SoundFiles::AsTheyAre));

// Half a second: one piano note at 120 beats a minute.
QByteArray halfSecondTune()
{
    return QByteArray::fromHex("4D546864000000060000000101E0"
                               "4D54726B00000010"
                               "00C000"
                               "00903C64"
                               "8360803C00"
                               "00FF2F00");
}

using testsupport::peak16;

class AboutTuneOnAlsa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.AppShortName = QStringLiteral("YRN");
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        d.AboutMidiFile = dir.filePath(QStringLiteral("YRN_tune.mid"));
        ASSERT_TRUE(testsupport::writeFile(d.AboutMidiFile, halfSecondTune()));
        platform::resetSoundFontFolders();
        platform::SoundLog::clear();
        QFile::remove(capturePath());
        owner.show();
    }
    void TearDown() override
    {
        platform::resetSoundFontFolders();
        platform::setDefaultPointer();
    }

    QTemporaryDir dir;
    QWidget owner;
};

TEST_F(AboutTuneOnAlsa, TheTuneIsHeardAndItsEndStopsTheAnimation)
{
    AboutBox box(&owner);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.ui().Timer1->isActive(); }, 20000));
    const int frame = box.AnimFrame();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(box.AnimFrame(), frame) << "stopped on the last tick's picture";
    box.ui().cmdOK->click();
    EXPECT_FALSE(box.isVisible());

    const QByteArray heard = testsupport::readCapture();
    // About half a second of 44.1 kHz 16-bit stereo, and its release.
    EXPECT_GE(heard.size(), 44100 * 4 / 2);
    EXPECT_LE(heard.size(), 44100 * 4);
    EXPECT_GT(peak16(heard), 1000);
    EXPECT_EQ(platform::SoundLog::files(), QStringList{QStringLiteral("/tmp/click-for-tests.wav")});
}

struct Silent {
    const char *name;
    bool emptyFontFolders;
    bool tuneMissing;
};
void PrintTo(const Silent &s, std::ostream *os)
{
    *os << s.name;
}

class AboutTuneSilent : public AboutTuneOnAlsa, public ::testing::WithParamInterface<Silent> {};

TEST_P(AboutTuneSilent, NothingIsHeardAndTheAnimationRunsToOk)
{
    QTemporaryDir empty;
    if (GetParam().emptyFontFolders)
        platform::setSoundFontFolders({empty.path()});
    if (GetParam().tuneMissing)
        QFile::remove(shared::declare().AboutMidiFile);

    AboutBox box(&owner);
    box.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // The fixture's length in ticks, and some: the animation goes on (the
    // real timer may have ticked meanwhile on a busy machine).
    const int before = box.AnimFrame();
    for (int i = 0; i < 12; ++i)
        box.Timer1_Timer();
    EXPECT_TRUE(box.ui().Timer1->isActive());
    const int shownBefore = before == 122 ? -1 : before - 123;
    EXPECT_EQ(box.AnimFrame(), 123 + (shownBefore + 12) % 8);
    EXPECT_TRUE(box.isVisible()) << "no box, no notice";
    box.ui().cmdOK->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(QFile::exists(capturePath()));
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, AboutTuneSilent,
                         ::testing::Values(Silent{"NoSoundFont", true, false}, Silent{"NoTune", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
