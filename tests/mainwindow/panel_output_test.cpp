// The output panel: number formats, the size estimate, the header readers
// and the free-space query.

#include "BrowserKit.h"

#include "mainwindow/core/HeaderReaders.h"
#include "mainwindow/core/OutputSize.h"
#include "mainwindow/core/RunTimeError.h"
#include "mainwindow/core/WaveInfo.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace browserkit;
using namespace mainwindow;

namespace {

TEST(Formats, TrackTime)
{
    // Halves go to the even second: 2.5 gives 2 and 3.5 gives 4. Rounding comes before the split
    // into fields, so 59.5 carries over into a full minute rather than showing 60 seconds. Hours
    // run on past a day, 90000 seconds being 25 hours, and a negative time shows as zero.
    const std::pair<double, const char *> cases[] = {
        {0, "00:00:00"},      {2.5, "00:00:02"},   {3.5, "00:00:04"},   {59.5, "00:01:00"},
        {3599.4, "00:59:59"}, {14400, "04:00:00"}, {90000, "25:00:00"}, {-1, "00:00:00"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatTrackTime(seconds), QString::fromUtf8(text)) << seconds;
}

TEST(Formats, ListSize)
{
    // The locales are passed in explicitly, so the results do not depend on the settings of the
    // machine.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale fr(QLocale::French, QLocale::France);
    struct Case {
        int64_t bytes;
        const char *en;
        const char *fr;
    };
    // One MB is 1048576 bytes, so 3670016 gives 3.5. The number is padded on the left to seven
    // characters; "12345.0" just fills them, and "123456.0" grows wider instead of being cut.
    const Case cases[] = {
        // One decimal mark per language, whole values included.
        {3145728, "    3.0 MB", "    3,0 MB"},
        {3670016, "    3.5 MB", "    3,5 MB"},
        {441044, "    0.4 MB", "    0,4 MB"},
        {44144, "    0.0 MB", "    0,0 MB"},
        {0, "    0.0 MB", "    0,0 MB"},
        // 0.25 MB and 0.35 MB exactly: halves to even.
        {262144, "    0.2 MB", "    0,2 MB"},
        {367002, "    0.4 MB", "    0,4 MB"},
        {1048576LL * 12345, "12345.0 MB", "12345,0 MB"},
        {1048576LL * 123456, "123456.0 MB", "123456,0 MB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatListSize(c.bytes, en), QString::fromUtf8(c.en)) << c.bytes;
        EXPECT_EQ(formatListSize(c.bytes, fr), QString::fromUtf8(c.fr)) << c.bytes;
    }
}

TEST(Formats, ColumnTexts)
{
    // The rate is shown in whole thousands without a fraction, so 22050 reads 22 and 44100 reads
    // 44.
    EXPECT_EQ(rateText(11025), QStringLiteral("11 KHz"));
    EXPECT_EQ(rateText(22050), QStringLiteral("22 KHz"));
    EXPECT_EQ(rateText(44100), QStringLiteral("44 KHz"));
    EXPECT_EQ(rateText(48000), QStringLiteral("48 KHz"));
    EXPECT_EQ(bitsText(24), QStringLiteral("24-bit"));
    EXPECT_EQ(channelsText(1), QStringLiteral("Mono"));
    EXPECT_EQ(channelsText(2), QStringLiteral("Stereo"));
    // One and two channels have words of their own; six falls back to the bare number.
    EXPECT_EQ(channelsText(6), QStringLiteral("6"));
}

TEST(Formats, ByteCount)
{
    // Digits are grouped in threes by spaces, and a half goes to the even byte, 2.5 giving 2. The
    // last size written out is 2147483647, the largest signed 32-bit value; one more byte gives
    // the fixed text instead.
    const std::pair<double, const char *> cases[] = {
        {123, "123 bytes"},
        {1234567, "1 234 567 bytes"},
        {10584088, "10 584 088 bytes"},
        {1000, "1 000 bytes"},
        {0, "0 bytes"},
        {2.5, "2 bytes"},
        {2147483647.0, "2 147 483 647 bytes"},
        {2147483648.0, "** Too Big ! **"},
        {2540160044.0, "** Too Big ! **"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(FormatByteCount(size), QString::fromUtf8(text)) << size;
}

TEST(Formats, SizeEstimate)
{
    const QString mono = QStringLiteral("Mono"), stereo = QStringLiteral("Stereo");
    // Channels times rate times bytes per sample: 2 * 44100 * 2 = 176400. The label "44 KHz"
    // therefore stands for 44100, not for 44000.
    EXPECT_EQ(outputByteRate(stereo, "44 KHz", "16-bit", mono, stereo), 176400);
    EXPECT_EQ(outputByteRate(mono, "11 KHz", "8-bit", mono, stereo), 11025);
    EXPECT_EQ(outputByteRate(mono, "22 KHz", "16-bit", mono, stereo), 44100);
    // The channel text must equal one of the two words passed in. The accented spelling matches
    // neither, and the rate is then 0.
    EXPECT_EQ(outputByteRate(QStringLiteral("St\u00e9r\u00e9o"), "44 KHz", "16-bit", mono, stereo), 0);
    // Seconds times byte rate plus 44 bytes of header for each file: 60 * 176400 + 2 * 44 =
    // 10584088.
    EXPECT_EQ(ComputeOutputSize(60, 176400, 2), 10584088.0);
    EXPECT_EQ(ComputeOutputSize(60, 11025, 2), 661588.0);
    // Four hours of stereo 44.1 kHz 16-bit, exactly, past 2^31.
    EXPECT_EQ(ComputeOutputSize(14400, 176400, 1), 2540160044.0);
}

// ---- the panel on a playlist -------------------------------------------------

class PanelTest : public BrowserTest {
protected:
    // Adds an entry whose data lasts `seconds` of stereo 44.1 kHz 16-bit;
    // the file is sparse, so hours cost nothing.
    QString entry(TestWindow &w, const QString &name, int64_t dataBytes)
    {
        const QString path = folder(QStringLiteral("P")) + QLatin1Char('/') + name;
        // The header is made for an empty sound and its two length fields are filled in
        // afterwards, so the sample data need not exist in memory.
        QByteArray header = testsupport::makeWave(2, 44100, 16, QByteArray());
        // Writes both lengths in little-endian order, lowest byte first: the data size at offset
        // 40 and the RIFF size, 36 more, at offset 4. For 5292000 bytes, 0x50BFE0, the data field
        // holds E0 BF 50 00. The fields have 32 bits, so the sizes must stay below 4 GiB.
        for (int i = 0; i < 4; ++i) {
            header[40 + i] = char((uint64_t(dataBytes) >> (8 * i)) & 0xFF);
            header[4 + i] = char((uint64_t(dataBytes + 36) >> (8 * i)) & 0xFF);
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header);
        // Extends the file to the length its header claims, 44 bytes plus the data.
        EXPECT_TRUE(f.resize(44 + dataBytes));
        f.close();
        // The entry is added after the file is closed, so whoever reads it finds the header
        // written and the length final.
        w.playlist().addEntry(path);
        return path;
    }
};

TEST_F(PanelTest, TwoEntriesOfAMinute)
{
    TestWindow w;
    // Half a minute of sound at 176400 bytes a second; the two entries make the 60 seconds
    // expected below.
    entry(w, "one.wav", 176400 * 30);
    entry(w, "two.wav", 176400 * 30);
    w.playlist().EnableFunctions(true);

    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:01:00"));
    EXPECT_EQ(w.TotalDuration->toolTip(), QStringLiteral("60 sec"));
    EXPECT_EQ(w.TotalDuration_Value->toolTip(), QStringLiteral("60 sec"));
    // 10584088 / 1048576 is 10.09, shown as 10.1.
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("10.1 MB"));
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("10 584 088 bytes"));
    EXPECT_EQ(w.OutFileSize_Value->toolTip(), QStringLiteral("10 584 088 bytes"));
    EXPECT_EQ(w.panel().ComputeOutputSize(60), 10584088.0);

    // A choice made by the program refreshes the panel too.
    w.ChannelInfo->setCurrentIndex(1);
    w.OutputSampleRate->setCurrentIndex(2);
    w.OutputBitResolution->setCurrentIndex(1);
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("0.6 MB"));
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("661 588 bytes"));
    EXPECT_EQ(w.OutFileSize_Value->toolTip(), QStringLiteral("661 588 bytes"));

    // The interface language decides the decimal mark, not the system's
    // locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    w.ChannelInfo->setCurrentIndex(0);
    w.OutputSampleRate->setCurrentIndex(0);
    w.OutputBitResolution->setCurrentIndex(0);
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("10.1 MB"));
    // The default goes back to English before the language changes, so the comma expected below
    // can come from the language alone.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    shared::declare().Language = QStringLiteral("FR");
    // A change of choice is what refreshes the panel. Index 0 is already selected, and choosing it
    // again would change nothing, hence the step to 1 and back.
    w.ChannelInfo->setCurrentIndex(1);
    w.ChannelInfo->setCurrentIndex(0);
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("10,1 MB"));
}

TEST_F(PanelTest, FourHoursIsTooBigForTheByteCount)
{
    TestWindow w;
    // 2540160000 bytes at 176400 a second are exactly 14400 seconds.
    entry(w, "long.wav", 2540160000LL);
    w.playlist().EnableFunctions(true);
    EXPECT_EQ(w.playlist().PlaylistSeconds, 14400.0);
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("04:00:00"));
    EXPECT_EQ(w.TotalDuration->toolTip(), QStringLiteral("14400 sec"));
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("2422.5 MB"));
    // The size with its header is past the limit of the byte count, so the tool tip repeats the
    // text in MB instead of the "Too Big" message.
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("2422.5 MB"));
    EXPECT_EQ(w.OutFileSize_Value->toolTip(), QStringLiteral("2422.5 MB"));
}

TEST_F(PanelTest, EmptyPlaylistLeavesThePanel)
{
    TestWindow w;
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("Not available"));
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("Not available"));
    // A marker text: if either the change of choice or the direct call below wrote to the panel,
    // it would be gone.
    w.OutFileSize_Value->setText(QStringLiteral("keep"));
    w.ChannelInfo->setCurrentIndex(1);
    w.panel().UpdateOutputInfo();
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("keep"));
}

TEST_F(PanelTest, CommandsFollowThePlaylistAndPlayback)
{
    TestWindow w;
    // Two groups with different rules: the first follows the playlist alone, the second also
    // requires that nothing is playing.
    const std::vector<controls::GraphicButton *> always{w.UnSelect, w.EmptyList};
    const std::vector<controls::GraphicButton *> unlessPlaying{w.JukeBox_Cmd, w.Preview, w.Start};
    for (controls::GraphicButton *c : always)
        EXPECT_FALSE(c->Enabled());
    for (controls::GraphicButton *c : unlessPlaying)
        EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(w.MenuSave->isEnabled());

    entry(w, "one.wav", 176400);
    // Playback is reported in two places, the window's flag and the host, and the test sets and
    // clears them together.
    w.MciPlaying = true;
    w.host.setFilePlaying(true);
    w.playlist().EnableFunctions(true);
    for (controls::GraphicButton *c : always)
        EXPECT_TRUE(c->Enabled());
    EXPECT_TRUE(w.MenuSave->isEnabled());
    EXPECT_TRUE(w.MenuSaveAs->isEnabled());
    for (controls::GraphicButton *c : unlessPlaying)
        EXPECT_FALSE(c->Enabled()) << "kept during playback";

    w.MciPlaying = false;
    w.host.setFilePlaying(false);
    // The call is repeated because it is what works out the buttons' state anew from the flags.
    w.playlist().EnableFunctions(true);
    for (controls::GraphicButton *c : unlessPlaying)
        EXPECT_TRUE(c->Enabled());
    EXPECT_TRUE(w.central->isEnabled());
    EXPECT_FALSE(PleaseWait::isLoaded());
}

TEST_F(PanelTest, ErrorWhileSummingIsReportedAndTheBoxCloses)
{
    TestWindow w;
    entry(w, "one.wav", 176400);
    entry(w, "two.wav", 176400);
    // Replaces the lookup of a file's length: the first entry counts as one second and the second
    // raises an error in the middle of the sum.
    w.area->waveTime = [](const QString &path) -> double {
        if (path.endsWith(QStringLiteral("two.wav")))
            throw RunTimeError(6);
        return 1.0;
    };
    // The answer is queued before the call, since the message box comes up inside it.
    ModalScript::answerMessage(platform::answer::Ok);
    w.playlist().EnableFunctions(true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].prompt.contains(QStringLiteral("EnableFunctions")));
    EXPECT_TRUE(messages()[0].prompt.contains(QStringLiteral(" 6 - A number is too large")));
    EXPECT_EQ(messages()[0].title, QStringLiteral("Sonvarik - Error during module loading"));
    EXPECT_EQ(messages()[0].style, 16);
    // The error must not leave the interface locked: the wait box is closed, the window and its
    // menu bar are usable again and the pointer is back to normal.
    EXPECT_FALSE(PleaseWait::isLoaded());
    EXPECT_TRUE(w.central->isEnabled());
    EXPECT_TRUE(w.window.menuBar()->isEnabled());
    EXPECT_FALSE(platform::busyPointer());
    // The sum reached before the error is shown, one second from the first file.
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:00:01"));
}

// ---- header readers ------------------------------------------------------------

TEST_F(PanelTest, HeaderReaders)
{
    const QString dir = folder(QStringLiteral("R"));
    // This path is not written to, so the reader meets a file that does not exist.
    const QString missing = dir + "/missing.wav";
    const QString short20 = dir + "/short.wav";
    const QString mono = dir + "/mono.wav";
    const QString valid = dir + "/valid.wav";
    const QString rate48 = dir + "/r48.wav";
    // Twenty bytes end in the middle of the 44-byte header.
    write(short20, aWav().left(20));
    write(mono, silentWave(1, 22050, 8, 100));
    write(valid, silentWave(2, 11025, 8, 100));
    write(rate48, silentWave(2, 48000, 24, 600));

    EXPECT_FALSE(IsKaraokeCompatible(missing));
    EXPECT_FALSE(IsKaraokeCompatible(short20));
    EXPECT_FALSE(IsKaraokeCompatible(mono));
    EXPECT_TRUE(IsKaraokeCompatible(valid));
    // The file was written under its lower-case name, and the reader must find it under this one
    // too.
    EXPECT_TRUE(IsKaraokeCompatible(dir + "/VALID.WAV")) << "names are compared without regard to case";
    EXPECT_FALSE(IsKaraokeCompatible(rate48));

    EXPECT_EQ(GetSampleRate(short20), 0);
    EXPECT_EQ(GetSampleRate(mono), 22050);
    EXPECT_EQ(GetSampleRate(valid), 11025);
    // The file is a complete wave, yet both readers give 0 for its 48000 Hz at 24 bits, the same
    // result as for a truncated header.
    EXPECT_EQ(GetSampleRate(rate48), 0);
    EXPECT_EQ(GetBitResolution(short20), 0);
    EXPECT_EQ(GetBitResolution(mono), 8);
    EXPECT_EQ(GetBitResolution(valid), 8);
    EXPECT_EQ(GetBitResolution(rate48), 0);
    // The unusable files above were turned down silently, by return value alone.
    EXPECT_TRUE(ModalScript::records().empty()) << "no box";
}

TEST_F(PanelTest, HeaderReaderRetriesADeviceError)
{
    const QString valid = folder(QStringLiteral("R")) + "/valid.wav";
    write(valid, silentWave(2, 44100, 16, 100));
    // The fault strikes a single read, so answering Yes to the question lets the second attempt
    // succeed; one message in the record shows that it did.
    platform::FileFaults::failOnce(valid, platform::FileOperation::Read, 57);
    ModalScript::answerMessage(platform::answer::Yes);
    EXPECT_TRUE(IsKaraokeCompatible(valid));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, 20);

    // The record is emptied between the parts, so that each counts its own messages.
    ModalScript::clearRecords();
    platform::FileFaults::failOnce(valid, platform::FileOperation::Read, 57);
    ModalScript::answerMessage(platform::answer::No);
    // Answering No gives up, and the reader returns 0 as it does for an unusable file.
    EXPECT_EQ(GetSampleRate(valid), 0);

    ModalScript::clearRecords();
    // Another error number takes another path: a report with Ok, no second attempt, and 0 as the
    // result.
    platform::FileFaults::failOnce(valid, platform::FileOperation::Read, 52);
    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_EQ(GetBitResolution(valid), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Sonvarik - Error while checking karaoke compatibility"));
}

// ---- free space -------------------------------------------------------------

TEST_F(PanelTest, FreeBytesOfAMissingFolderIsZero)
{
    // A missing folder gives 0 rather than the free space of the nearest folder that exists.
    EXPECT_EQ(GetDiskFreeBytes(temp.path() + QStringLiteral("/no/such/folder")), 0);
    EXPECT_GT(GetDiskFreeBytes(temp.path()), 0);
}

TEST_F(PanelTest, FreeBytesOfASmallVolume)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a 4 MiB tmpfs needs root";
    // The canonical path has its symbolic links resolved. The same string is used to mount and,
    // further down, to look the volume up in the drive list, where it must match.
    const QString mountPoint = QFileInfo(folder(QStringLiteral("tmpfs"))).canonicalFilePath();
    const QByteArray target = QFile::encodeName(mountPoint);
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "mounting a tmpfs failed here (" << std::strerror(errno)
                     << "): the test process may not mount file systems";
    // Unmounts when the test is left, also through a failed ASSERT, which returns early. It is
    // declared after the mount has succeeded and before the window, so the window is destroyed
    // first. MNT_DETACH lets the unmount go ahead even if something still uses the volume.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{target};

    const QString inside = mountPoint + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(inside));
    // The volume was mounted with 4 MiB, 4 * 1048576 bytes, and the empty folder takes nothing
    // from it.
    EXPECT_EQ(GetDiskFreeBytes(inside), 4194304);
    EXPECT_EQ(GetDiskFreeBytes(mountPoint + QStringLiteral("/missing")), 0);

    // Choosing that volume moves the folder list to its root.
    TestWindow w;
    // Filled again after the mount, so that the list includes the new volume.
    w.browser().fillDriveList();
    const int index = w.DriveList->findData(mountPoint);
    ASSERT_GE(index, 0);
    w.DriveList->setCurrentIndex(index);
    w.browser().DriveList_Change();
    EXPECT_EQ(w.browser().folderPath(), mountPoint);
}

} // namespace
