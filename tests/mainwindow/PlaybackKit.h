#pragma once
// The main window with a real media control on the fake wave-out back end,
// and the fixture folder F of the file-list playback suites: a.wav (16-bit
// stereo, 44.1 kHz, 1 s), m.wav (16-bit mono, 11.025 kHz, 0.4 s) and t.wav
// (24-bit stereo, 48 kHz, 0.25 s). Unsupported files are listed, the scan's
// question answered "Yes to All".

#include "ClickByName.h"
#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "mainwindow/FilePlayback.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/FakeWaveOut.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace playbackkit {

using namespace browserkit;
using mainwindow::Main;

inline QByteArray aData()
{
    return testsupport::randomBytes(44100 * 4, 11);
}
inline QByteArray mData()
{
    return testsupport::randomBytes(4410 * 2, 12);
}
inline QByteArray tData()
{
    return testsupport::randomBytes(48000 / 4 * 6, 13);
}

inline QByteArray waveOf(int channels, int rate, int bits, const QByteArray &data)
{
    testsupport::WaveSpec waveFile;
    waveFile.channels = uint16_t(channels);
    waveFile.sampleRate = uint32_t(rate);
    waveFile.bits = uint16_t(bits);
    waveFile.data = data;
    return waveFile.bytes();
}

class PlaybackTest : public BrowserTest {
protected:
    explicit PlaybackTest(platform::WaveOut *layer = nullptr)
        : m_layerGiven(layer)
    {}

    void SetUp() override
    {
        BrowserTest::SetUp();
        platform::setProgramFolder(folder(QStringLiteral("program")));
        shared::declare().ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        F = folder(QStringLiteral("F"));
        write(F + "/a.wav", waveOf(2, 44100, 16, aData()));
        write(F + "/m.wav", waveOf(1, 11025, 16, mData()));
        write(F + "/t.wav", waveOf(2, 48000, 24, tData()));
    }
    void TearDown() override
    {
        main.reset();
        platform::setProgramFolder(QString());
        BrowserTest::TearDown();
    }

    // Loads and shows the window, then opens folder F (the two unsupported
    // files are asked about once: Yes to All).
    Main &openMain()
    {
        mainwindow::MainOptions o;
        o.parts.media = std::make_unique<platform::MediaControl>(m_layerGiven ? m_layerGiven : &layer);
        main = mainfixture::makeMain(mainfixture::Start::Shown, std::move(o));
        shared::declare().HideNonSupported = false;
        answerNotCompatible("YesToAll");
        main->setDriveAndFolder(F + "/");
        EXPECT_EQ(main->ui().FileList->topLevelItemCount(), 3);
        return *main;
    }

    QTreeWidgetItem *row(const QString &name) const
    {
        const auto found = main->ui().FileList->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    void select(const QString &name)
    {
        QTreeWidgetItem *r = row(name);
        ASSERT_NE(r, nullptr) << name.toStdString();
        main->ui().FileList->setCurrentItem(r);
        main->work().browser().FileList_Click();
    }
    void tickRow(const QString &name)
    {
        QTreeWidgetItem *r = row(name);
        ASSERT_NE(r, nullptr) << name.toStdString();
        r->setCheckState(0, Qt::Checked);
        QCoreApplication::processEvents();
    }
    bool pressPlay() { return testsupport::press(main.get(), QStringLiteral("PlaySelection(0)")); }
    bool pressStop() { return testsupport::press(main.get(), QStringLiteral("PlaySelection(1)")); }

    // Lets the sound workers finish and runs the events that follow.
    void pump()
    {
        for (int i = 0; i < 8; ++i) {
            driver.settle();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Plays on for `ms` of the fake clock, with events between the steps.
    void run(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 5) {
            driver.advanceMs(std::min<int64_t>(5, ms - done));
            pump();
        }
    }

    static int clicks() { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }

public:
    platform::FakeWaveOutDriver driver{4096};
    platform::WaveOut layer{&driver};
    std::unique_ptr<Main> main;
    QString F;

private:
    platform::WaveOut *m_layerGiven = nullptr;
};

} // namespace playbackkit
