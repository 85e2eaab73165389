#pragma once
// ALSA's default device as a "file" device: every frame a test plays is
// written, raw, to alsaCapturePath() and then thrown away by the "null"
// device, so that sound can be checked to the byte without a sound card.
//
// A test program that plays for real declares, at namespace scope:
//
//   [[maybe_unused]] testing::Environment *const alsaFileDevice =
//       testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice);
//
// The suite's HOME is the process's own temporary folder (TestMain), so the
// ".asoundrc" written there touches nothing outside it.

#include "TestSupport.h"
#include "platform/core/Sounds.h"
#include "platform/core/WaveOut.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

// Where the "file" device writes what was played.
inline QString alsaCapturePath()
{
    return QDir::homePath() + QStringLiteral("/played.raw");
}

// What the "file" device holds once every closed device of the sound layer
// has closed its PCM (the layer closes them on their own threads, and the
// file device writes its last frames on the close).
inline QByteArray readCapture()
{
    EXPECT_TRUE(platform::waitForClosingDevices(10000));
    return readFile(alsaCapturePath());
}

class AlsaFileDevice : public testing::Environment {
public:
    enum class SoundFiles {
        Played,    // the program's sound files play on the device (not only logged)
        AsTheyAre, // the sound log's setting is left alone
    };
    enum class Capture {
        LastOpening, // each opening of the device writes the file anew
        Appended,    // every opening appends to the file (through a pipe)
    };
    explicit AlsaFileDevice(SoundFiles soundFiles = SoundFiles::Played, Capture capture = Capture::LastOpening)
        : m_soundFiles(soundFiles)
        , m_capture(capture)
    {}

    void SetUp() override
    {
        const QByteArray file = m_capture == Capture::Appended
            ? "| cat >> '" + QFile::encodeName(alsaCapturePath()) + "'"
            : QFile::encodeName(alsaCapturePath());
        const QByteArray rc = "pcm.!default {\n"
                              "  type file\n"
                              "  slave.pcm \"null\"\n"
                              "  file \""
            + file
            + "\"\n"
              "  format \"raw\"\n"
              "}\n";
        ASSERT_TRUE(writeFile(QDir::homePath() + QStringLiteral("/.asoundrc"), rc));
        if (m_soundFiles == SoundFiles::Played)
            platform::SoundLog::recordFiles(false);
    }

private:
    SoundFiles m_soundFiles;
    Capture m_capture;
};

} // namespace testsupport
