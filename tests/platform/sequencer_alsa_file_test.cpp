// The "Sequencer" device on ALSA's "file" device and the installed General
// MIDI sound font: what is heard is the rendered tune, the end is reported
// once after the last buffer, and every failure is silent.
//
// ALSA reads its configuration once per process, so this executable sets its
// default device before any test runs: a "file" device that writes the raw
// samples to $HOME/played.raw and passes them to the silent "null" device,
// which takes them as fast as they come (no real-time waits).

#include "AlsaFileDevice.h"
#include "PcmPeak.h"
#include "platform/core/MediaControl.h"
#include "platform/core/MidiRenderer.h"
#include "platform/core/Sequencer.h"
#include "platform/core/Sounds.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

// The call runs during static initialization, so the environment is registered before main starts
// the tests. GoogleTest takes ownership of the object, so nothing here deletes it; the variable
// only gives the call a place at namespace scope.
[[maybe_unused]] testing::Environment *const alsaFileDevice =
    testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice);

// Encodes a MIDI variable-length number: seven bits a byte, highest group first, with 0x80 set on
// all but the last byte. For 480 the low group is 0x60 and the rest is 3, giving 83 60. Zero never
// enters the loop and still gives one byte, 00.
QByteArray vlq(uint32_t value)
{
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char(0x80 | (value & 0x7F)));
    return out;
}

// A one-track MIDI file at 120 beats a minute: `notes` piano quarter notes,
// 0.5 s each.
QByteArray midiTune(int notes)
{
    // The events are gathered first because the chunk header in front of them needs their total
    // size.
    QByteArray track;
    track += QByteArray::fromHex("00FF510307A120"); // tempo 500000 us a quarter
    track += QByteArray::fromHex("00C000");         // piano
    for (int i = 0; i < notes; ++i) {
        // The pitches cycle through 60, 64, 68 and back to 60, so they stay valid MIDI data bytes
        // for any number of notes.
        const char pitch = char(60 + (i * 4) % 12);
        track += vlq(0) + QByteArray("\x90", 1) + pitch + QByteArray("\x64", 1);
        // The 480 ticks equal one quarter in the header's division (0x01E0), so the two values
        // must change together. The explicit length of 1 matters for the zero byte: without it the
        // literal would count as an empty string and the event would lose its velocity byte.
        track += vlq(480) + QByteArray("\x80", 1) + pitch + QByteArray("\x00", 1);
    }
    track += QByteArray::fromHex("00FF2F00");
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0"); // MThd, format 0, 1 track, 480
    file += "MTrk";
    testsupport::putU32(file, 0); // patched below, big-endian
    // The length covers the events only, not the eight header bytes. Two notes give 7 + 3 + 2 * 9
    // + 4 = 32, stored as 00 00 00 20.
    const uint32_t n = uint32_t(track.size());
    const char size[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    file.replace(file.size() - 4, 4, QByteArray(size, 4));
    return file + track;
}

using testsupport::peak16;

// The capture file and the sound font folders are shared by the whole process, so each test starts
// by resetting both. Tests create their player as a local variable, so it is destroyed before the
// layer and the codes it refers to.
class SequencerOnAlsa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetSoundFontFolders();
        // A capture left by an earlier test would otherwise pass for sound from this one, and the
        // checks that no capture exists depend on this removal.
        QFile::remove(capturePath());
    }
    void TearDown() override { platform::resetSoundFontFolders(); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // ASSERT_TRUE can't be used here, as it returns without a value and this function returns
        // the path.
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    platform::WaveOut layer;
    std::vector<int> codes;
};

TEST_F(SequencerOnAlsa, TheInstalledSoundFontIsFoundDefaultFirst)
{
    // The setup script installs the General MIDI font: this never skips.
    const QString font = platform::findSoundFont();
    EXPECT_EQ(font, QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"));
    EXPECT_TRUE(platform::MidiRenderer::isSoundFont(font));

    // default-GM.sf2 first, when it is one; otherwise the others by name.
    const QString real = QFileInfo(font).canonicalFilePath();
    QTemporaryDir a, b;
    ASSERT_TRUE(QFile::link(real, a.filePath(QStringLiteral("zz.sf2"))));
    ASSERT_TRUE(QFile::link(real, a.filePath(QStringLiteral("default-GM.sf2"))));
    ASSERT_TRUE(testsupport::writeFile(b.filePath(QStringLiteral("default-GM.sf2")), "not a sound font"));
    ASSERT_TRUE(QFile::link(real, b.filePath(QStringLiteral("mm.sf2"))));
    ASSERT_TRUE(QFile::link(real, b.filePath(QStringLiteral("nn.sf2"))));
    platform::setSoundFontFolders({a.path()});
    EXPECT_EQ(platform::findSoundFont(), a.filePath(QStringLiteral("default-GM.sf2")));
    // A missing folder is passed over, and the text file named default-GM.sf2 is rejected, which
    // leaves mm.sf2 ahead of nn.sf2. Folder order outranks the preferred name: the usable
    // default-GM.sf2 in the last folder is not chosen.
    platform::setSoundFontFolders({QStringLiteral("/nonexistent"), b.path(), a.path()});
    EXPECT_EQ(platform::findSoundFont(), b.filePath(QStringLiteral("mm.sf2")));
    // An empty list means no folders at all; it does not fall back to the standard ones.
    platform::setSoundFontFolders({});
    EXPECT_EQ(platform::findSoundFont(), QString());
}

TEST_F(SequencerOnAlsa, TheTunePlaysToItsEndAndIsReportedOnce)
{
    const QString tune = write(QStringLiteral("tune.mid"), midiTune(2)); // 1 s
    platform::Sequencer sequencer(&layer);
    int64_t capturedAtDone = -1;
    sequencer.setDoneHandler([&](int code) {
        codes.push_back(code);
        capturedAtDone = QFileInfo(capturePath()).size();
    });
    ASSERT_TRUE(sequencer.open(tune));
    ASSERT_TRUE(sequencer.play());
    EXPECT_TRUE(codes.empty()) << "never inside the command";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !codes.empty(); }, 20000));
    // These extra passes give a second notice the chance to arrive, which the comparison of the
    // whole list would then catch.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_FALSE(sequencer.isPlaying());

    // About a second of sound (and a quarter-second release), every
    // rendered byte handed over before the notice.
    const int64_t frames = sequencer.renderedFrames();
    EXPECT_GE(frames, 44100);
    // The upper bound is 59535 frames, or 1.35 s, which leaves room for the release after the last
    // note.
    EXPECT_LE(frames, 44100 * 135 / 100);
    // A missing capture has size 0 and a handler that never ran leaves -1, so both fail here.
    EXPECT_GT(capturedAtDone, 0);
    sequencer.close();
    const QByteArray heard = testsupport::readCapture();
    // A frame is two 16-bit channels, 4 bytes. Equality shows that no rendered frame was lost or
    // written twice.
    EXPECT_EQ(heard.size(), frames * 4);
    EXPECT_GT(peak16(heard), 1000) << "the tune is heard";
}

TEST_F(SequencerOnAlsa, CloseInMidTuneCutsItShortWithNoNotice)
{
    const QString tune = write(QStringLiteral("long.mid"), midiTune(40)); // 20 s
    platform::Sequencer sequencer(&layer);
    sequencer.setDoneHandler([&](int code) { codes.push_back(code); });
    ASSERT_TRUE(sequencer.open(tune));
    ASSERT_TRUE(sequencer.play());
    // Waiting for one second of rendered sound makes sure that the close comes after playing has
    // really begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sequencer.renderedFrames() >= 44100; }, 20000));
    sequencer.close();
    EXPECT_FALSE(sequencer.isOpen());
    const int64_t rendered = sequencer.renderedFrames();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(codes.empty());
    const QByteArray heard = testsupport::readCapture();
    // The capture may fall short of what was rendered, since closing can drop buffers still
    // waiting, but it can't exceed it.
    EXPECT_LE(heard.size(), rendered * 4);
    // The limit is half of the full tune, 1764000 bytes or 10 s.
    EXPECT_LT(heard.size(), 44100LL * 4 * 20 / 2);
    EXPECT_GT(peak16(heard), 1000);
}

TEST_F(SequencerOnAlsa, StopKeepsThePlaceAndPlayGoesOnToOneEndNotice)
{
    const QString tune = write(QStringLiteral("long.mid"), midiTune(8)); // 4 s
    platform::Sequencer sequencer(&layer);
    sequencer.setDoneHandler([&](int code) { codes.push_back(code); });
    ASSERT_TRUE(sequencer.open(tune));
    ASSERT_TRUE(sequencer.play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sequencer.position() >= 1000; }, 20000));
    sequencer.stop();
    EXPECT_FALSE(sequencer.isPlaying());
    const int64_t place = sequencer.position();
    EXPECT_GE(place, 1000);
    EXPECT_LT(place, 4000);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(sequencer.position(), place) << "nothing is heard while stopped";

    // Back to 0.5 s, then on to the end.
    sequencer.seek(500);
    EXPECT_EQ(sequencer.position(), 500);
    ASSERT_TRUE(sequencer.play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !codes.empty(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, std::vector<int>{1});
    // The position counts from the start of the tune, not from the seek, so the end lies at 4000
    // ms plus a short release.
    EXPECT_GE(sequencer.position(), 4000);
    EXPECT_LE(sequencer.position(), 4300);
}

TEST_F(SequencerOnAlsa, WhatCannotPlayFailsSilently)
{
    const QString tune = write(QStringLiteral("tune.mid"), midiTune(1));
    QTemporaryDir empty;
    struct Case {
        const char *name;
        QStringList folders;
        QString file;
        platform::Sequencer::OpenResult result;
    };
    using R = platform::Sequencer::OpenResult;
    // The folder lists are read while this array is built, before the loop replaces the
    // process-wide setting. The last two cases therefore keep the standard folders and can fail
    // only because of their file, while the first two use a good tune and can fail only for want
    // of a font.
    const Case cases[] = {
        {"no sound font", {empty.path()}, tune, R::NoSoundFont},
        {"no folders", {}, tune, R::NoSoundFont},
        {"missing file", platform::soundFontFolders(), dir.filePath(QStringLiteral("gone.mid")), R::BadFile},
        {"not a MIDI file", platform::soundFontFolders(), write(QStringLiteral("junk.mid"), "RIFF....WAVEfmt "),
         R::BadFile},
    };
    for (const Case &c : cases) {
        platform::setSoundFontFolders(c.folders);
        platform::Sequencer sequencer(&layer);
        sequencer.setDoneHandler([&](int code) { codes.push_back(code); });
        EXPECT_EQ(sequencer.openFile(c.file), c.result) << c.name;
        EXPECT_FALSE(sequencer.play()) << c.name;
        sequencer.close();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(codes.empty()) << c.name;
        EXPECT_FALSE(QFile::exists(capturePath())) << c.name;
    }
}

TEST_F(SequencerOnAlsa, ATuneWithNothingToHearEndsAfterTheCall)
{
    // A track with no notes and no time.
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0"
                                          "4D54726B00000004"
                                          "00FF2F00");
    const QString tune = write(QStringLiteral("empty.mid"), file);
    platform::Sequencer sequencer(&layer);
    sequencer.setDoneHandler([&](int code) { codes.push_back(code); });
    ASSERT_TRUE(sequencer.open(tune));
    ASSERT_TRUE(sequencer.play());
    // Even with nothing to render, the notice waits for the event loop, so a caller never gets it
    // while still inside play().
    EXPECT_TRUE(codes.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !codes.empty(); }, 20000));
    EXPECT_EQ(codes, std::vector<int>{1});
}

// The media control's "Sequencer" type is this device.
TEST_F(SequencerOnAlsa, TheMediaControlPlaysTheTuneOnTheSequencerType)
{
    const QString tune = write(QStringLiteral("tune.mid"), midiTune(1));
    platform::MediaControl mci(&layer);
    QSignalSpy done(&mci, &platform::MediaControl::done);
    mci.setNotify(true);
    // With waiting off, Play returns 0 while the tune is still to be heard, and the end arrives
    // later as the done signal.
    mci.setWait(false);
    mci.setDeviceType(QStringLiteral("Sequencer"));
    mci.setFileName(tune);
    EXPECT_EQ(mci.command(QStringLiteral("Open")), 0);
    EXPECT_EQ(mci.command(QStringLiteral("Play")), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 20000));
    QCoreApplication::processEvents();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), 1);
    mci.command(QStringLiteral("Close"));
    EXPECT_GT(peak16(testsupport::readCapture()), 1000);

    // What cannot play sets the control's error and sends nothing.
    QTemporaryDir empty;
    struct Case {
        const char *name;
        QStringList folders;
        QString file;
        int error;
    };
    const Case cases[] = {
        {"no sound font", {empty.path()}, tune, platform::mci::InvalidDeviceName},
        {"missing file", platform::soundFontFolders(), dir.filePath(QStringLiteral("gone.mid")),
         platform::mci::FileNotFound},
        {"not a MIDI file", platform::soundFontFolders(), write(QStringLiteral("junk.mid"), "junk"),
         platform::mci::InvalidFile},
    };
    // The same control is used again with notification still on, so the silence comes from the
    // failures themselves.
    for (const Case &c : cases) {
        platform::setSoundFontFolders(c.folders);
        mci.setFileName(c.file);
        EXPECT_EQ(mci.command(QStringLiteral("Open")), c.error) << c.name;
        EXPECT_NE(mci.command(QStringLiteral("Play")), 0) << c.name;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The spy still holds the one signal from the tune that played; a count of 1 means that none
    // of the failed cases added another.
    EXPECT_EQ(done.count(), 1);
}

} // namespace
