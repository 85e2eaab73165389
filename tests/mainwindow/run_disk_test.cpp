// The free-space test of a processing run against a small work volume of
// 4 MiB. Every case runs on a faked free-space figure; as root, it runs
// again on a real 4 MiB tmpfs mounted for the test (without the right to
// mount, those runs are skipped and say why).

#include "RunKit.h"

#include "mainwindow/core/RunChecks.h"

#include <QLocale>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <tuple>

using namespace runtest;

namespace {

constexpr int64_t MiB = 1048576;

enum class Volume { Faked, Mounted };

std::string volumeName(Volume v)
{
    return v == Volume::Faked ? "Faked" : "Mounted";
}

void PrintTo(Volume v, std::ostream *os)
{
    *os << volumeName(v);
}

class SmallWorkVolume : public RunTest {
protected:
    // Makes W/ the work folder on a volume of 4 MiB, all of it free.
    void prepare(Volume volume)
    {
        QLocale::setDefault(QLocale(QLocale::English));
        workFolder = work.path() + QStringLiteral("/W");
        ASSERT_TRUE(QDir().mkpath(workFolder));
        if (volume == Volume::Mounted) {
            if (::mount("tmpfs", QFile::encodeName(workFolder).constData(), "tmpfs", 0, "size=4m") != 0) {
                const int e = errno;
                GTEST_SKIP() << "cannot mount a 4 MiB tmpfs as the work folder (" << std::strerror(e)
                             << "); mounting needs root or CAP_SYS_ADMIN";
            }
            mounted = true;
        } else {
            host.freeBytes = 4 * MiB;
        }
        workVolume = platform::volumeOf(workFolder);
        shared::declare().WorkFolder = workFolder + QLatin1Char('/');

        // 35 s of stereo 16-bit 44.1 kHz, as a sparse file in the input folder
        // (on another volume than the mounted one).
        QByteArray header = testsupport::makeWave(2, 44100, 16, QByteArray());
        const uint32_t data = 35 * 176400;
        for (int i = 0; i < 4; ++i) {
            header[40 + i] = char((data >> (8 * i)) & 0xFF);
            header[4 + i] = char(((data + 36) >> (8 * i)) & 0xFF);
        }
        longWave = input(QStringLiteral("long.wav"), header);
        ASSERT_TRUE(QFile(longWave).resize(44 + data));
    }
    void TearDown() override
    {
        if (!workFolder.isEmpty()) {
            EXPECT_TRUE(QDir(workFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << "something was written in the work folder";
        }
        if (mounted)
            ::umount2(QFile::encodeName(workFolder).constData(), MNT_DETACH);
        QLocale::setDefault(QLocale::c());
        RunTest::TearDown();
    }
    QString expectedMessage(bool autoDelete) const
    {
        QString m = QStringLiteral("Not enough disk space") + workVolume + QStringLiteral(": missing 1.9 MB.") + CrLf
            + CrLf + QStringLiteral("To solve that, you can :") + CrLf + CrLf
            + QStringLiteral("- Choose a work folder on another drive (see configuration)") + CrLf
            + QStringLiteral("- Clear some tasks in the playlist") + CrLf
            + QStringLiteral("- Choose others output settings (sample rate, bit resolution, ...)") + CrLf;
        if (!autoDelete)
            m += QStringLiteral("- Enable automatic original files deletion (see advanced settings)") + CrLf;
        return m + QStringLiteral("- Delete one or more unused files on this drive") + CrLf + CrLf;
    }

    QString workFolder;
    QString workVolume;
    QString longWave;
    bool mounted = false;
};

// (volume, AutoDelete)
class DiskRefusal : public SmallWorkVolume, public ::testing::WithParamInterface<std::tuple<Volume, bool>> {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        prepare(std::get<0>(GetParam()));
        shared::declare().AutoDelete = std::get<1>(GetParam());
    }
    bool autoDelete() const { return std::get<1>(GetParam()); }
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<Volume, bool>> &info)
{
    return volumeName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_AutoDelete" : "_KeepInputs");
}

} // namespace

TEST_P(DiskRefusal, OnlyBoxIsTheMessage)
{
    playlist({longWave}, /*changed*/ true);
    EXPECT_EQ(host.ComputeOutputSize(host.PlaylistSeconds()), 6174044.0);
    EXPECT_EQ(host.GetDiskFreeBytes(workFolder), 4 * MiB);

    ModalScript::answerMessage(No); // the save question
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 2u);
    const auto box = messages()[1];
    EXPECT_EQ(box.prompt, expectedMessage(autoDelete()));
    EXPECT_EQ(box.style, 48);
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.converted.empty());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_EQ(host.entries, QStringList{longWave});
    EXPECT_EQ(host.selected, 0);
}

TEST_P(DiskRefusal, PlaylistComesBackAsItWas)
{
    const QString mono = input(QStringLiteral("mono.wav"), testsupport::makeWave(1, 44100, 16, QByteArray(400, 'm')));
    const QStringList before{longWave, mono};
    playlist(before);
    answerWaveFilter();
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(host.boxKinds(), std::vector<QString>{QStringLiteral("WaveFilter")});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].prompt.startsWith(QStringLiteral("Not enough disk space") + workVolume));
    EXPECT_EQ(host.entries, before);
    EXPECT_EQ(host.selected, 0);
}

TEST_P(DiskRefusal, AutoDeleteCountsTheInputsOnTheWorkVolume)
{
    // Two inputs of 1.25 MiB on the work volume leave 1.5 MiB free for
    // 2.5 MiB of outputs. With AutoDelete each input is deleted after its
    // output is complete, so only the largest one's room is missing at any
    // time: 1.5 + 2.5 - 1.25 >= 2.5.
    const QString in1 = workFolder + QStringLiteral("/in/one.wav");
    const QString in2 = workFolder + QStringLiteral("/in/two.wav");
    ASSERT_TRUE(testsupport::writeFile(in1, stereoWave(int(5 * MiB / 4 - 44))));
    ASSERT_TRUE(testsupport::writeFile(in2, stereoWave(int(5 * MiB / 4 - 44))));
    if (host.freeBytes)
        host.freeBytes = 4 * MiB - 5 * MiB / 2;
    EXPECT_EQ(host.GetDiskFreeBytes(workFolder), 3 * MiB / 2);
    playlist({in1, in2});
    if (!autoDelete())
        ModalScript::answerMessage(Ok);
    run.Start_Click();

    const QString out1 = workFolder + QStringLiteral("/one_YRN.wav");
    const QString out2 = workFolder + QStringLiteral("/two_YRN.wav");
    if (autoDelete()) {
        EXPECT_TRUE(messages().empty());
        EXPECT_FALSE(QFile::exists(in1));
        EXPECT_FALSE(QFile::exists(in2));
        EXPECT_EQ(QFile(out1).size(), 5 * MiB / 4);
        EXPECT_EQ(QFile(out2).size(), 5 * MiB / 4);
    } else {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].prompt.startsWith(QStringLiteral("Not enough disk space") + workVolume
                                                    + QStringLiteral(": missing 1 MB.")));
        EXPECT_TRUE(host.converted.empty());
    }
    // The test's own files go before the check that nothing else was written.
    for (const QString &f : {in1, in2, out1, out2})
        QFile::remove(f);
    QDir().rmdir(workFolder + QStringLiteral("/in"));
}

INSTANTIATE_TEST_SUITE_P(Volumes, DiskRefusal,
                         ::testing::Combine(::testing::Values(Volume::Faked, Volume::Mounted), ::testing::Bool()),
                         caseName);

namespace {

// A lowered rate at the edge of the free space: the samples reach the
// output once, final, so the run holds the output's own size and no more.
// Free space of exactly the outputs' size is enough and one byte less is
// not; the run at the edge leaves an output of exactly that size.
struct EdgeCase {
    const char *name;
    shared::OutputChoice output;
    int64_t missing; // bytes of free space short of the output
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoweredRateAtTheEdge : public SmallWorkVolume, public ::testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        prepare(Volume::Faked);
    }
};

TEST_P(LoweredRateAtTheEdge, FreeSpaceOfExactlyTheOutputIsEnough)
{
    // 3 MiB of stereo 16-bit 44.1 kHz, a whole number of output frames at
    // either lowered rate.
    const QString in = input(QStringLiteral("three.wav"), stereoWave(int(3 * MiB)));
    host.output = GetParam().output;
    playlist({in});
    const int64_t factor = 44100 / host.output.sampleRate();
    const int64_t outputBytes = 44 + 3 * MiB / 4 / factor * host.output.channels() * host.output.bits() / 8;
    ASSERT_EQ(mainwindow::roundBytes(host.ComputeOutputSize(host.PlaylistSeconds())), outputBytes);
    host.freeBytes = outputBytes - GetParam().missing;
    const bool fits = GetParam().missing <= 0;
    if (!fits)
        ModalScript::answerMessage(Ok);
    run.Start_Click();

    const QString out = workFolder + QStringLiteral("/three_YRN.wav");
    if (fits) {
        EXPECT_TRUE(messages().empty()) << messages()[0].prompt.toStdString();
        EXPECT_EQ(host.converted, std::vector<QString>{in});
        EXPECT_EQ(QFile(out).size(), outputBytes);
        QFile::remove(out);
    } else {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].prompt.startsWith(QStringLiteral("Not enough disk space") + workVolume
                                                    + QStringLiteral(": missing 0 MB.")))
            << messages()[0].prompt.toStdString();
        EXPECT_TRUE(host.converted.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LoweredRateAtTheEdge,
    ::testing::Values(EdgeCase{"Stereo16At22kExact", {0, 1, 0}, 0}, EdgeCase{"Stereo16At22kOneByteShort", {0, 1, 0}, 1},
                      EdgeCase{"Mono8At11kExact", {1, 2, 1}, 0}, EdgeCase{"Mono8At11kOneByteShort", {1, 2, 1}, 1}),
    [](const ::testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

} // namespace
