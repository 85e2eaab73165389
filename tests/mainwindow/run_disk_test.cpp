// The free-space test of a processing run on a real small volume: the work
// folder is a 4 MiB tmpfs mounted for the test (which needs the right to
// mount; otherwise the tests are skipped and say why).

#include "RunKit.h"

#include "mainwindow/core/RunChecks.h"

#include <QLocale>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

using namespace runtest;

namespace {

constexpr int64_t MiB = 1048576;

class DiskRefusal : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English));
        mountPoint = work.path() + QStringLiteral("/W");
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=4m") != 0) {
            const int e = errno;
            GTEST_SKIP() << "cannot mount a 4 MiB tmpfs as the work folder (" << std::strerror(e)
                         << "); mounting needs root or CAP_SYS_ADMIN";
        }
        mounted = true;
        shared::declare().WorkFolder = mountPoint + QLatin1Char('/');

        // 35 s of stereo 16-bit 44.1 kHz, as a sparse file on another volume.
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
        if (mounted) {
            EXPECT_TRUE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << "something was written in the work folder";
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
        }
        QLocale::setDefault(QLocale::c());
        RunTest::TearDown();
    }
    QString expectedMessage(bool autoDelete) const
    {
        QString m = QStringLiteral("Not enough disk space") + mountPoint + QStringLiteral(": missing 1.9 MB.") + CrLf
                    + CrLf + QStringLiteral("To solve that, you can :") + CrLf + CrLf
                    + QStringLiteral("- Choose a work folder on another drive (see configuration)") + CrLf
                    + QStringLiteral("- Clear some tasks in the playlist") + CrLf
                    + QStringLiteral("- Choose others output settings (sample rate, bit resolution, ...)") + CrLf;
        if (!autoDelete)
            m += QStringLiteral("- Enable automatic original files deletion (see advanced settings)") + CrLf;
        return m + QStringLiteral("- Delete one or more unused files on this drive") + CrLf + CrLf;
    }

    QString mountPoint;
    QString longWave;
    bool mounted = false;
};

class DiskRefusalMessage : public DiskRefusal, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(DiskRefusalMessage, OnlyBoxIsTheMessage)
{
    const bool autoDelete = GetParam();
    shared::declare().AutoDelete = autoDelete;
    playlist({longWave}, /*changed*/ true);
    EXPECT_EQ(host.ComputeOutputSize(host.PlaylistSeconds()), 6174044.0);
    EXPECT_EQ(platform::freeSpaceBytes(mountPoint), 4 * MiB);

    ModalScript::answerMessage(No); // the save question
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 2u);
    const auto box = messages()[1];
    EXPECT_EQ(box.prompt, expectedMessage(autoDelete));
    EXPECT_EQ(box.style, 48);
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.converted.empty());
    EXPECT_TRUE(host.switches.empty());
    EXPECT_EQ(host.entries, QStringList{longWave});
    EXPECT_EQ(host.selected, 0);
}

INSTANTIATE_TEST_SUITE_P(AutoDelete, DiskRefusalMessage, ::testing::Bool());

TEST_F(DiskRefusal, PlaylistComesBackAsItWas)
{
    const QString mono = input(QStringLiteral("mono.wav"), testsupport::makeWave(1, 44100, 16, QByteArray(400, 'm')));
    const QStringList before{longWave, mono};
    playlist(before);
    answerWaveFilter();
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(host.boxKinds(), std::vector<QString>{QStringLiteral("WaveFilter")});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].prompt.startsWith(QStringLiteral("Not enough disk space") + mountPoint));
    EXPECT_EQ(host.entries, before);
    EXPECT_EQ(host.selected, 0);
}

class RoomFromInputs : public DiskRefusal, public ::testing::WithParamInterface<bool> {};

TEST_P(RoomFromInputs, AutoDeleteCountsTheInputsOnTheWorkVolume)
{
    // Two inputs of 1.25 MiB on the work volume leave 1.5 MiB free for
    // 2.5 MiB of outputs. With AutoDelete each input is deleted after its
    // output is complete, so only the largest one's room is missing at any
    // time: 1.5 + 2.5 - 1.25 >= 2.5.
    const bool autoDelete = GetParam();
    shared::declare().AutoDelete = autoDelete;
    const QString in1 = mountPoint + QStringLiteral("/in/one.wav");
    const QString in2 = mountPoint + QStringLiteral("/in/two.wav");
    ASSERT_TRUE(testsupport::writeFile(in1, stereoWave(int(5 * MiB / 4 - 44))));
    ASSERT_TRUE(testsupport::writeFile(in2, stereoWave(int(5 * MiB / 4 - 44))));
    playlist({in1, in2});
    if (!autoDelete)
        ModalScript::answerMessage(Ok);
    run.Start_Click();

    if (autoDelete) {
        EXPECT_TRUE(messages().empty());
        EXPECT_FALSE(QFile::exists(in1));
        EXPECT_FALSE(QFile::exists(in2));
        EXPECT_EQ(QFile(mountPoint + QStringLiteral("/one_YRN.wav")).size(), 5 * MiB / 4);
        EXPECT_EQ(QFile(mountPoint + QStringLiteral("/two_YRN.wav")).size(), 5 * MiB / 4);
    } else {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].prompt.startsWith(QStringLiteral("Not enough disk space") + mountPoint
                                                                + QStringLiteral(": missing 1 MB.")));
        EXPECT_TRUE(host.converted.empty());
    }
    // The test's own files go before the check that nothing else was written.
    for (const QString &f : {in1, in2, mountPoint + QStringLiteral("/one_YRN.wav"),
                             mountPoint + QStringLiteral("/two_YRN.wav")})
        QFile::remove(f);
    QDir().rmdir(mountPoint + QStringLiteral("/in"));
}

INSTANTIATE_TEST_SUITE_P(AutoDelete, RoomFromInputs, ::testing::Bool());

// ---------------------------------------------------------------- the plain test

TEST(DiskSpaceTest, Table)
{
    constexpr int64_t MB = MiB;
    constexpr int64_t GiB = 1024 * MB;
    struct Case {
        mainwindow::DiskSpaceInput in;
        std::optional<int64_t> missing;
        bool line233;
    };
    const Case cases[] = {
        {{180 * MB, 120 * MB, 100 * MB, 50 * MB, true}, 10 * MB, false},
        {{180 * MB, 120 * MB, 100 * MB, 50 * MB, false}, 60 * MB, true},
        {{3 * GiB, 1 * GiB, GiB + GiB + GiB / 2, GiB, true}, 512 * MB, false},
        {{3 * GiB, 4 * GiB, 0, 0, false}, std::nullopt, true},
    };
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Case &c : cases) {
        EXPECT_EQ(mainwindow::missingDiskBytes(c.in), c.missing) << c.in.needed;
        if (!c.missing)
            continue;
        const QString m = mainwindow::diskSpaceMessage(QStringLiteral("/"), *c.missing, c.in.autoDelete);
        EXPECT_EQ(m.contains(QStringLiteral("- Enable automatic original files deletion")), c.line233);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Not enough disk space/: missing ")
                                 + QString::number(*c.missing / MB) + QStringLiteral(" MB.")))
            << m.toStdString();
    }
    QLocale::setDefault(QLocale::c());
}
