#pragma once
// Common set-up of the juke-box suites that play to a capture file (ALSA's
// "file" device, straight or behind a paced sound server): a clean
// program-wide state in US English, a playlist of generated 16-bit tracks at
// 11025 Hz in a temporary folder, a run played until it stops, and the
// capture read back. The suite installs its own device environment.

#include "AlsaFileDevice.h"
#include "RecordingMainWindow.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "playback/PlayJukeBox.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace jukekit {

class JukeCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        shared::resetDeclare();
        shared::SetLanguage(QStringLiteral("US"));
        shared::declare().AppTitle = QStringLiteral("Sonvarik");
        QFile::remove(testsupport::alsaCapturePath());
    }

    // Adds `name` to the playlist: a 16-bit track of `channels` at 11025 Hz
    // holding `data`.
    void addTrack(const QString &name, int channels, const QByteArray &data)
    {
        testsupport::WaveSpec waveFile;
        waveFile.channels = channels;
        waveFile.sampleRate = 11025;
        waveFile.bits = 16;
        waveFile.data = data;
        const QString path = dir.filePath(name);
        ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
        main.entries << path;
    }

    // Opens the juke-box, lets `start` choose and press PLAY, waits until the
    // run stops and closes the window.
    void playUntilStopped(const std::function<void(playback::PlayJukeBox &)> &start)
    {
        QPointer<playback::PlayJukeBox> box = playback::PlayJukeBox::open(main);
        ASSERT_TRUE(box);
        start(*box);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box->run().playing(); }, 30000));
        delete box.data();
    }

    // Every frame the device was given, openings one after the other.
    static QByteArray captured() { return testsupport::readCapture(); }

    QTemporaryDir dir;
    testsupport::RecordingMainWindow main;
};

} // namespace jukekit
