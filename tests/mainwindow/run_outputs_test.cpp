// What a processing run leaves on disk: output names, a replaced output kept
// under its name until the new one replaces it whole, inputs deleted only
// after a whole output.

#include "RunKit.h"

#include "mainwindow/core/RunChecks.h"
#include "platform/core/FileFaults.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/PathCodec.h"

#include <QProcess>

#include <csignal>

using namespace runtest;

namespace {

struct NameCase {
    int option;
    const char *output;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << "option" << c.option;
}

class Names : public RunTest, public ::testing::WithParamInterface<NameCase> {};

} // namespace

TEST_P(Names, RealRunWritesTheOutputUnderItsName)
{
    shared::declare().NamingOption = uint8_t(GetParam().option);
    const QString in = input(QStringLiteral("Track 1.wav"), stereoWave());
    playlist({in});
    run.Start_Click();
    EXPECT_EQ(workFiles(), QStringList{QString::fromLatin1(GetParam().output)});
    EXPECT_EQ(QFile(W() + QString::fromLatin1(GetParam().output)).size(), 176444);
    EXPECT_EQ(mainwindow::BuildOutputName(in, W(), GetParam().option), W() + QString::fromLatin1(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Options, Names,
                         ::testing::Values(NameCase{1, "Track 1_YRN.wav"}, NameCase{2, "_YRN_Track 1.wav"},
                                           NameCase{3, "YRN_Track 1.wav"}));

// An old collection's names (Latin-1 bytes in the folder and the file):
// the output is named from the input's own bytes.
TEST_F(RunTest, AnInputNamedInLatin1GivesAnOutputOfTheSameBytes)
{
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(I(), stereoWave());
    ASSERT_FALSE(tree.wave.isEmpty());
    playlist({tree.wave});
    run.Start_Click();
    EXPECT_EQ(host.converted, std::vector<QString>{tree.wave});
    EXPECT_EQ(testsupport::folderNameBytes(W()), std::vector<QByteArray>{"caf\xe9_YRN.wav"});
    const QString output = W() + platform::pathFromBytes("caf\xe9_YRN.wav");
    EXPECT_TRUE(platform::outputIsComplete(output));
    EXPECT_TRUE(messages().empty());
    // The work folder's own clean-up cannot name it.
    EXPECT_TRUE(platform::deleteFile(output));
}

class Replace : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        shared::declare().AutoDelete = true;
        old = QByteArray(300000, 'o'); // longer than the new output
        oldA = output(QStringLiteral("A_YRN.wav"), old);
        a = input(QStringLiteral("A.wav"), stereoWave());
        b = input(QStringLiteral("B.wav"), stereoWave());
        playlist({a, b});
        answerOverwrite(QStringLiteral("Yes"));
    }
    QByteArray old;
    QString oldA, a, b;
};

TEST_F(Replace, NoByteOfTheOldOutputRemains)
{
    run.Start_Click();
    EXPECT_EQ(QFile(oldA).size(), 176444);
    EXPECT_TRUE(platform::outputIsComplete(oldA));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
}

// The new output replaced the old one whole, then was cut: the entry does
// not count as converted and its input stays.
TEST_F(Replace, OutputCutShortAfterReportedSuccessKeepsTheInput)
{
    host.afterWindow = [&] {
        if (shared::declare().InputFile == a)
            QFile(oldA).resize(1000);
    };
    run.Start_Click();
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(QFile(oldA).size(), 1000);
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
    EXPECT_EQ(host.entries, (QStringList{a, b}));
}

TEST_F(Replace, CutShortWithoutAnOldOutputStillKeepsTheInput)
{
    host.afterWindow = [&] {
        if (shared::declare().InputFile == b)
            QFile(W() + QStringLiteral("B_YRN.wav")).resize(100);
    };
    run.Start_Click();
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_FALSE(QFile::exists(a));
}

TEST_F(Replace, AutoLoadLeavesACutShortOutputOutOfThePlaylist)
{
    shared::declare().AutoLoad = true;
    host.afterWindow = [&] {
        if (shared::declare().InputFile == a)
            QFile(oldA).resize(1000);
    };
    run.Start_Click();
    EXPECT_EQ(host.entries, QStringList{W() + QStringLiteral("B_YRN.wav")});
}

// The conversion's last step, the rename of its whole new file over the old
// one, fails: the old output stays as it was and the entry counts as
// aborted (input kept).
TEST_F(Replace, AFailedRenameKeepsTheOldOutputAndItsEntryNotConverted)
{
    platform::ScopedFileFaults faults;
    platform::FileFaults::add(
        {platform::PartialOutput::pathFor(oldA), platform::FileOperation::Rename, 57, 0, platform::FileFaults::Always});
    // The device question of the processing window, answered No.
    ModalScript::answerMessage(No);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(host.converted, (std::vector<QString>{a, b}));
    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
}

TEST_F(Replace, CancelledConversionKeepsTheOldOutput)
{
    cancelDuring(a);
    run.Start_Click();

    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
}

// The command-line converter writes the same output as an entry of the run:
// the entry is refused with a box naming the output, the converter's work
// and the old output are left alone, and the converter ends whole.
TEST_F(Replace, AnOutputThatTheConverterIsWritingIsRefused)
{
    const QByteArray big = testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(48 * 1048576, 3));
    const QString bigInput = input(QStringLiteral("big.wav"), big);
    QProcess converter;
    converter.start(QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik-convert"),
                    {bigInput, oldA, QStringLiteral("--hq"), QStringLiteral("1")});
    ASSERT_TRUE(converter.waitForStarted(30000));
    ASSERT_TRUE(testsupport::waitUntilHeld(converter, platform::PartialOutput::pathFor(oldA)))
        << converter.readAllStandardError().constData();
    // Held still while the run goes through its entries.
    ASSERT_EQ(::kill(pid_t(converter.processId()), SIGSTOP), 0);
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages().front().prompt.startsWith(QStringLiteral("Another conversion is writing this file now")))
        << messages().front().prompt.toStdString();
    EXPECT_TRUE(messages().front().prompt.endsWith(QStringLiteral("\r\n\r\n") + oldA));
    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));

    ASSERT_EQ(::kill(pid_t(converter.processId()), SIGCONT), 0);
    ASSERT_TRUE(converter.waitForFinished(120000));
    EXPECT_EQ(converter.exitCode(), 0) << converter.readAllStandardError().constData();
    EXPECT_EQ(testsupport::readFile(oldA).size(), big.size());
    EXPECT_TRUE(platform::outputIsComplete(oldA));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
}

// Killed while it converts an entry whose old output it replaces: the old
// output is still under its name; the next start removes what the killed
// run was writing, and puts back an output that an earlier version of the
// program had moved aside ("NAME.<hex>.old").
TEST_F(Replace, AKillDuringAnEntryLeavesTheOldOutputUnderItsName)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            platform::FileFaults::add({oldA, platform::FileOperation::Write, platform::FileFaults::Kill, 1, 1});
            run.Start_Click();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The overwrite answer went to the killed run.
    ModalScript::begin();
    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_TRUE(QFile::exists(platform::PartialOutput::pathFor(oldA)));

    const QByteArray older = testsupport::makeWave(2, 11025, 8, QByteArray(100, '\x40'));
    const QString aside = output(QStringLiteral("song2_YRN.wav.5e38aa81.old"), older);
    // Not an output's name, and an output whose name is taken: both stay.
    const QString notOutput = output(QStringLiteral("notes.txt.5e38aa81.old"), "x");
    const QString taken = output(QStringLiteral("A_YRN.wav.0123abcd.old"), "y");

    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_EQ(mainwindow::putBackSetAsideOutputs(W()), 1);
    EXPECT_EQ(testsupport::readFile(W() + QStringLiteral("song2_YRN.wav")), older);
    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_EQ(workFiles(),
              (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("A_YRN.wav.0123abcd.old"),
                           QStringLiteral("notes.txt.5e38aa81.old"), QStringLiteral("song2_YRN.wav")}));
    EXPECT_FALSE(QFile::exists(aside));
    EXPECT_TRUE(QFile::exists(notOutput));
    EXPECT_TRUE(QFile::exists(taken));
}

TEST_F(Replace, InputThatCannotBeDeletedIsReportedAndTheRunGoesOn)
{
    platform::ScopedFileFaults faults;
    platform::FileFaults::add({a, platform::FileOperation::Remove, 75, 0, platform::FileFaults::Always});
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().prompt, QStringLiteral("Unable to delete the file ") + a);
    EXPECT_EQ(messages().front().style, 16);
    EXPECT_EQ(host.converted, (std::vector<QString>{a, b}));
    EXPECT_EQ(QFile(oldA).size(), 176444);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
}

TEST_F(Replace, FailedConversionKeepsTheOldOutput)
{
    platform::ScopedFileFaults faults;
    // The generation's first write of A's output fails; the error box of the
    // processing window is answered.
    platform::FileFaults::add({oldA, platform::FileOperation::Write, 61, 0, platform::FileFaults::Always});
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    EXPECT_EQ(testsupport::readFile(oldA), old);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("A_YRN.wav"), QStringLiteral("B_YRN.wav")}));
}

// ---------------------------------------------------------------- file pieces

// Outputs whose names differ only in case are two files: no clash, no
// question, both converted.
TEST_F(RunTest, OutputsDifferingInCaseDoNotClash)
{
    const QString upper = input(QStringLiteral("Song.wav"), stereoWave());
    const QString lower = input(QStringLiteral("song.wav"), stereoWave(88200));
    playlist({upper, lower});
    run.Start_Click();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.converted, (std::vector<QString>{upper, lower}));
    EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("Song_YRN.wav"), QStringLiteral("song_YRN.wav")}));
    EXPECT_EQ(QFile(W() + QStringLiteral("Song_YRN.wav")).size(), 176444);
    EXPECT_EQ(QFile(W() + QStringLiteral("song_YRN.wav")).size(), 88244);
}

// An output name of 250 bytes, legal, whose partial's name would pass the
// 255 bytes of a file name if it were only wrapped.
TEST_F(RunTest, AnOutputNameOf250BytesIsConverted)
{
    const QString base = QString(242, QLatin1Char('t'));
    const QString in = input(base + QStringLiteral(".wav"), stereoWave());
    playlist({in});
    run.Start_Click();
    EXPECT_TRUE(messages().empty());
    const QString name = base + QStringLiteral("_YRN.wav");
    ASSERT_EQ(name.toUtf8().size(), 250);
    EXPECT_EQ(workFiles(), QStringList{name});
    EXPECT_TRUE(platform::outputIsComplete(W() + name));
}

TEST(RunFiles, FormatTag)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/x.wav");
    ASSERT_TRUE(testsupport::writeFile(p, stereoWave(400)));
    EXPECT_EQ(mainwindow::readFormatTag(p), std::optional<int16_t>(1));
    ASSERT_TRUE(testsupport::writeFile(p, taggedWave(6)));
    EXPECT_EQ(mainwindow::readFormatTag(p), std::optional<int16_t>(6));
    EXPECT_FALSE(mainwindow::readFormatTag(dir.path() + QStringLiteral("/none.wav")).has_value());
}

TEST(RunFiles, ReadOnlyAttributeIsTheOwnersWriteBit)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/x.wav");
    ASSERT_TRUE(testsupport::writeFile(p, "x"));
    EXPECT_FALSE(mainwindow::hasReadOnlyAttribute(p));
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    EXPECT_TRUE(mainwindow::hasReadOnlyAttribute(p));
    EXPECT_FALSE(mainwindow::hasReadOnlyAttribute(dir.path() + QStringLiteral("/none.wav")));
    // A file gone before the disk test counts as empty.
    EXPECT_EQ(mainwindow::fileLength(p), 1);
    EXPECT_EQ(mainwindow::fileLength(dir.path() + QStringLiteral("/none.wav")), 0);
}

namespace {

// A conversion past what a wave file holds, in a real run with the real
// processing window: its box says so in words, naming the file, before any
// sample is read, and nothing is left in the work folder. Sparse inputs: no
// blocks written.
struct TooLargeCase {
    const char *name;
    int rate;
    int bits;
    uint32_t dataBytes;
    int text;        // 370: the input is too large, 371: its output would be
    bool namesInput; // else the output
};

void PrintTo(const TooLargeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TooLarge : public RunTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(TooLarge, ProcessingBoxSaysSoInWordsAndLeavesNothing)
{
    const TooLargeCase &c = GetParam();
    const QString in = I() + QStringLiteral("big.wav");
    ASSERT_TRUE(testsupport::writeSparseWave(in, 2, c.rate, c.bits, c.dataBytes));
    playlist({in});
    host.freeBytes = int64_t(1) << 50; // the disk test passes: the size is the format's limit
    ModalScript::answerMessage(Ok);
    run.Start_Click();

    ASSERT_EQ(host.converted.size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    const QString named = c.namesInput ? in : W() + QStringLiteral("big_YRN.wav");
    EXPECT_EQ(messages()[0].prompt, shared::GetLocalString(c.text) + CrLf + CrLf + named);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Sonvarik - ") + shared::GetLocalString(247));
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(in).size(), 44 + int64_t(c.dataBytes));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooLarge,
                         ::testing::Values(TooLargeCase{"Output", 11025, 8, 600u << 20, 371, false},
                                           TooLargeCase{"Input", 44100, 16, 0xFFFFFFFFu, 370, true}));

} // namespace
