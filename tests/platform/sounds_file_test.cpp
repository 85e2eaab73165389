// The click sound on ALSA's "file" device: what reaches the device is
// exactly the file's samples, played by the sound thread.
//
// ALSA reads its configuration once per process, so this executable sets its
// default device before any test runs: a "file" device that writes the raw
// samples to $HOME/played.raw and passes them to the silent "null" device.

#include "AlsaFileDevice.h"
#include "TestSupport.h"

#include "platform/core/Sounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using testsupport::makeWave;
using testsupport::putU32;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

[[maybe_unused]] testing::Environment *const alsaFileDevice =
    testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice);

// Samples whose bytes run through every value, so that a dropped, doubled or
// reordered byte shows.
QByteArray signal(int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

struct PlayCase {
    const char *name;
    QByteArray file;
    QByteArray played;
};

void PrintTo(const PlayCase &c, std::ostream *os)
{
    *os << c.name;
}

// A wave whose format chunk is followed by a "LIST" chunk of odd size
// (padded) before the data.
QByteArray waveWithListChunk(const QByteArray &data)
{
    QByteArray w = makeWave(2, 22050, 16, QByteArray());
    w.chop(8); // drop the empty "data" header
    w.append("LIST");
    putU32(w, 5);
    w.append("INFO", 4);
    w.append('x');
    w.append('\0'); // pad byte
    w.append("data");
    putU32(w, uint32_t(data.size()));
    w.append(data);
    return w;
}

// A wave whose "data" chunk claims more than the file holds.
QByteArray truncatedWave(const QByteArray &data)
{
    QByteArray w = makeWave(1, 11025, 16, data);
    w[40] = char(0xFF);
    w[41] = char(0xFF);
    return w;
}

class PlaySoundFileOnDevice : public testing::TestWithParam<PlayCase> {};

TEST_P(PlaySoundFileOnDevice, CaptureIsTheSampleBytes)
{
    const PlayCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("click.wav"));
    ASSERT_TRUE(writeFile(path, c.file));
    QFile::remove(capturePath());
    SoundLog::clear();

    EXPECT_EQ(playSoundFile(path), SoundFileResult::Played);
    ASSERT_TRUE(waitForSoundFiles(10000));

    EXPECT_EQ(testsupport::readCapture(), c.played);
    EXPECT_TRUE(SoundLog::systemSounds().empty());
}

const QByteArray kStereo16 = signal(22050 / 10 * 4);
const QByteArray kMono8 = signal(1103);
const QByteArray kLong = signal(44100 * 4);

INSTANTIATE_TEST_SUITE_P(Cases, PlaySoundFileOnDevice,
                         testing::Values(PlayCase{"stereo_16_bit", makeWave(2, 22050, 16, kStereo16), kStereo16},
                                         PlayCase{"mono_8_bit", makeWave(1, 11025, 8, kMono8), kMono8},
                                         PlayCase{"one_second_44k", makeWave(2, 44100, 16, kLong), kLong},
                                         PlayCase{"chunk_before_data", waveWithListChunk(kStereo16), kStereo16},
                                         PlayCase{"partial_last_frame_dropped",
                                                  makeWave(2, 22050, 16, kStereo16 + "ab"), kStereo16},
                                         PlayCase{"data_past_end_of_file", truncatedWave(kStereo16), kStereo16}),
                         [](const testing::TestParamInfo<PlayCase> &i) { return std::string(i.param.name); });

TEST(PlaySoundFileOnDevice, UnplayableFilesAskForTheDefaultSoundInstead)
{
    QTemporaryDir dir;
    QByteArray floatWave = makeWave(2, 22050, 32, kStereo16);
    floatWave[20] = 3; // IEEE float, not PCM
    QByteArray noData = makeWave(2, 22050, 16, QByteArray());
    noData.chop(8);
    const std::pair<const char *, std::optional<QByteArray>> files[] = {
        {"missing.wav", std::nullopt}, {"text.wav", QByteArray("not a wave file at all")},
        {"empty.wav", QByteArray()},   {"float.wav", floatWave},
        {"nodata.wav", noData},        {"twelve_bits.wav", makeWave(1, 11025, 12, kMono8)},
    };
    for (const auto &[name, bytes] : files) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        if (bytes) {
            ASSERT_TRUE(writeFile(path, *bytes));
        }
        QFile::remove(capturePath());
        SoundLog::clear();
        EXPECT_EQ(playSoundFile(path), SoundFileResult::DefaultSound) << name;
        EXPECT_EQ(SoundLog::systemSounds(), std::vector<int32_t>{systemsound::Default}) << name;
        EXPECT_FALSE(QFile::exists(capturePath())) << name;
    }
}

} // namespace
