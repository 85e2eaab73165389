// The playlist wizard's scan run alone: the folder walk and its order, the
// file test, Stop in each phase, the wait for the animation. (Large trees
// have their own suite: this one must end within seconds, a hang on the
// tree's FIFO or link loop failing fast.)

#include "TestSupport.h"

#include "mainwindow/Wizard.h"
#include "mainwindow/core/WizardSearch.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "platform/core/FolderList.h"
#include "platform/core/PathCodec.h"
#include "shared/core/Declare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using mainwindow::FileVerdict;
using mainwindow::WizardAnimation;
using mainwindow::WizardSearch;
using mainwindow::WizardSearchHost;

namespace {

// A stand-in wizard window: the real quiet header test, every call recorded.
class FakeWizard : public WizardSearchHost {
public:
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    FileVerdict testFile(const QString &path) override
    {
        tested << path;
        return mainwindow::WizardFileTest(path);
    }
    void filePhaseBegins() override
    {
        ++filePhases;
        if (onFilePhase)
            onFilePhase();
    }
    void progress(float share) override { shares.push_back(share); }
    void fileFound(const QString &path) override
    {
        found << path;
        if (onFound)
            onFound();
    }

    int pumps = 0;
    int filePhases = 0;
    QStringList tested;
    QStringList found;
    std::vector<float> shares;
    std::function<void()> onPump;
    std::function<void()> onFilePhase;
    std::function<void()> onFound;
};

QByteArray stereo44k16()
{
    return testsupport::makeWave(2, 44100, 16, QByteArray(400, '\x10'));
}

// The tree R of the scan's checks:
//   a.wav (stereo 44.1 kHz 16-bit), x.wave (the same), sub/B.WAV (stereo
//   22.05 kHz 8-bit), sub/.hid/c.wav, sub/.d.wav, sub/mono.wav, sub/bad.wav
//   (no "RIFF"), sub/loop -> R, sub/f.wav (a FIFO), d1/d2/.../d12/deep.wav.
class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        R = platform::normalFolderPath(temp.path()) + "/R";
        const QByteArray good = stereo44k16();
        ASSERT_TRUE(testsupport::writeFile(R + "/a.wav", good));
        ASSERT_TRUE(testsupport::writeFile(R + "/x.wave", good));
        ASSERT_TRUE(
            testsupport::writeFile(R + "/sub/B.WAV", testsupport::makeWave(2, 22050, 8, QByteArray(100, '\x80'))));
        ASSERT_TRUE(testsupport::writeFile(R + "/sub/.hid/c.wav", good));
        ASSERT_TRUE(testsupport::writeFile(R + "/sub/.d.wav", good));
        ASSERT_TRUE(
            testsupport::writeFile(R + "/sub/mono.wav", testsupport::makeWave(1, 44100, 16, QByteArray(100, '\0'))));
        QByteArray bad = good;
        bad.replace(0, 4, "JUNK");
        ASSERT_TRUE(testsupport::writeFile(R + "/sub/bad.wav", bad));
        ASSERT_TRUE(QFile::link(R, R + "/sub/loop"));
        ASSERT_EQ(mkfifo(QFile::encodeName(R + "/sub/f.wav").constData(), 0644), 0);
        QString deep = R;
        for (int i = 1; i <= 12; ++i)
            deep += QStringLiteral("/d%1").arg(i);
        deepFile = deep + "/deep.wav";
        ASSERT_TRUE(testsupport::writeFile(deepFile, good));
        platform::ModalScript::clearRecords();
    }

    QStringList sorted(QStringList list) const
    {
        std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        return list;
    }

    WizardSearch::End scan(WizardSearch &search, bool hide, QString start = QString())
    {
        if (start.isEmpty())
            start = R;
        search.begin();
        return search.SearchFiles(start, hide);
    }

    QTemporaryDir temp;
    QString R;
    QString deepFile;
};

int depthOf(const QString &folder)
{
    return int(folder.count(QLatin1Char('/')));
}

// CPU seconds used by the whole process so far.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

// ---------------------------------------------------------------- the tree

TEST_F(Tree, FindsTheUsableWaveFilesOfTheWholeTree)
{
    struct Case {
        bool hide;
        QStringList expected;
    };
    const QStringList all = {R + "/a.wav", deepFile, R + "/sub/.hid/c.wav", R + "/sub/B.WAV", R + "/sub/mono.wav"};
    const QStringList compatible = {R + "/a.wav", deepFile, R + "/sub/.hid/c.wav", R + "/sub/B.WAV"};
    for (const Case &c : {Case{false, all}, Case{true, compatible}}) {
        SCOPED_TRACE(c.hide ? "ticked" : "unticked");
        FakeWizard host;
        WizardSearch search(host);
        EXPECT_EQ(scan(search, c.hide), WizardSearch::End::FilesSearched);
        EXPECT_EQ(sorted(host.found), c.expected);
        // R, sub, sub/.hid and d1 to d12; the link back to R is no folder.
        EXPECT_EQ(search.FolderCount(), 15);
        EXPECT_EQ(host.filePhases, 1);
        // Only regular, visible wave files are tested: never the FIFO, the
        // hidden file or x.wave.
        EXPECT_FALSE(host.tested.contains(R + "/sub/f.wav"));
        EXPECT_FALSE(host.tested.contains(R + "/sub/.d.wav"));
        EXPECT_FALSE(host.tested.contains(R + "/x.wave"));
        EXPECT_TRUE(host.tested.contains(R + "/sub/bad.wav"));
        EXPECT_TRUE(platform::ModalScript::records().empty());
        EXPECT_EQ(host.shares.back(), 1.0f);
        EXPECT_EQ(host.shares.size(), 15u);
    }
}

// An old collection: a folder and a file whose names are Latin-1 bytes.
TEST(WizardSearchNames, FindsAWaveFileWhoseFolderAndNameAreNotUtf8)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QString root = platform::normalFolderPath(temp.path());
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(root, stereo44k16());
    ASSERT_FALSE(tree.wave.isEmpty());
    FakeWizard host;
    WizardSearch search(host);
    search.begin();
    EXPECT_EQ(search.SearchFiles(root, true), WizardSearch::End::FilesSearched);
    EXPECT_EQ(search.FolderCount(), 2);
    ASSERT_EQ(host.found, QStringList{tree.wave});
    EXPECT_EQ(platform::pathBytes(host.found[0]), platform::pathBytes(temp.path()) + "/m\xfasica/caf\xe9.wav");
}

TEST_F(Tree, VisitsLevelByLevelParentsLastFirstAndTheStartFolderLast)
{
    FakeWizard host;
    WizardSearch search(host);
    scan(search, false);
    QStringList expected = {R + "/d1/", R + "/sub/", R + "/sub/.hid/"};
    QString chain = R + "/d1/";
    for (int i = 2; i <= 12; ++i) {
        chain += QStringLiteral("d%1/").arg(i);
        expected << chain;
    }
    expected << R + "/";
    const std::vector<QString> &folders = search.Folders();
    EXPECT_EQ(QStringList(folders.begin(), folders.end()), expected);
    // Level 2 comes from the last folder of level 1 first.
    EXPECT_EQ(folders[2], R + "/sub/.hid/");
    EXPECT_EQ(folders[3], R + "/d1/d2/");
    for (size_t i = 1; i + 1 < folders.size(); ++i)
        EXPECT_GE(depthOf(folders[i]), depthOf(folders[i - 1])) << folders[i].toStdString();
}

TEST_F(Tree, ALevelIsGroupedByParentTheLastParentFirst)
{
    // P/a/{x, y}, P/b/{z}, P/b/z/w: level 2 takes b's subfolders, then a's.
    const QString P = R + "/sub/.hid/P";
    for (const char *folder : {"a/x", "a/y", "b/z/w"})
        ASSERT_TRUE(QDir().mkpath(P + "/" + QLatin1String(folder)));
    FakeWizard host;
    WizardSearch search(host);
    scan(search, false, P);
    const std::vector<QString> &folders = search.Folders();
    EXPECT_EQ(QStringList(folders.begin(), folders.end()),
              (QStringList{P + "/a/", P + "/b/", P + "/b/z/", P + "/a/x/", P + "/a/y/", P + "/b/z/w/", P + "/"}));
    EXPECT_EQ(search.FolderCount(), 7);
}

TEST_F(Tree, StartFolderWithoutSlashGetsOneAndItsOwnFilesAreFound)
{
    FakeWizard host;
    WizardSearch search(host);
    QString start = R + "/sub/.hid";
    search.begin();
    search.SearchFiles(start, false);
    EXPECT_EQ(start, R + "/sub/.hid/");
    EXPECT_EQ(host.found, QStringList{R + "/sub/.hid/c.wav"});
    EXPECT_EQ(search.FolderCount(), 1);
}

TEST_F(Tree, HeaderFaultsRaiseNoBoxAndLeaveTheFileOut)
{
    for (int error : {75, 70}) {
        SCOPED_TRACE(error);
        platform::ScopedFileFaults faults;
        platform::FileFaults::add(
            {R + "/a.wav", platform::FileOperation::Open, error, 0, platform::FileFaults::Always});
        platform::ModalScript::clearRecords();
        FakeWizard host;
        WizardSearch search(host);
        EXPECT_EQ(scan(search, false), WizardSearch::End::FilesSearched);
        EXPECT_TRUE(host.tested.contains(R + "/a.wav"));
        EXPECT_FALSE(host.found.contains(R + "/a.wav"));
        EXPECT_EQ(host.found.size(), 4);
        EXPECT_TRUE(platform::ModalScript::records().empty());
        EXPECT_EQ(shared::declare().LastErrorNumber, 0);
    }
}

TEST_F(Tree, AFolderThatCannotBeListedIsSkippedWithoutABox)
{
    // sub cannot be listed: neither its files nor its subfolder .hid are
    // found; everything else is.
    platform::ScopedFileFaults faults;
    platform::FileFaults::add({R + "/sub", platform::FileOperation::List, 75, 0, platform::FileFaults::Always});
    FakeWizard host;
    WizardSearch search(host);
    EXPECT_EQ(scan(search, false), WizardSearch::End::FilesSearched);
    EXPECT_EQ(sorted(host.found), (QStringList{R + "/a.wav", deepFile}));
    EXPECT_EQ(search.FolderCount(), 14);
    EXPECT_TRUE(platform::ModalScript::records().empty());
}

// ---------------------------------------------------------------- Stop

TEST_F(Tree, StopWhileCollectingEndsAtOnceWithNothing)
{
    FakeWizard host;
    WizardSearch search(host);
    host.onPump = [&] {
        if (host.pumps == 2)
            search.requestStop();
    };
    EXPECT_EQ(scan(search, false), WizardSearch::End::Stopped);
    EXPECT_EQ(host.pumps, 2);
    EXPECT_EQ(host.filePhases, 0);
    EXPECT_TRUE(host.tested.isEmpty());
    EXPECT_TRUE(host.found.isEmpty());
}

TEST_F(Tree, StopClickedAsTheCollectionEndsIsSeenBeforeTheFilePhase)
{
    // Handled at the first turn of events once the last of the tree's 14
    // folders is counted: clicked while the last folders were listed.
    FakeWizard host;
    WizardSearch search(host);
    int countedAll = 0;
    host.onPump = [&] {
        if (search.FolderCount() == 14 && ++countedAll == 2)
            search.requestStop();
    };
    EXPECT_EQ(scan(search, false), WizardSearch::End::Stopped);
    EXPECT_EQ(search.FolderCount(), 14);
    EXPECT_EQ(host.filePhases, 0);
    EXPECT_TRUE(host.tested.isEmpty());
}

TEST_F(Tree, StopInTheFilePhaseKeepsWhatWasFound)
{
    FakeWizard host;
    WizardSearch search(host);
    host.onFound = [&] { search.requestStop(); };
    EXPECT_EQ(scan(search, false), WizardSearch::End::FilesSearched);
    ASSERT_EQ(host.found.size(), 1);
    EXPECT_EQ(host.found.first(), host.tested.last());

    // A new scan starts without the old Stop.
    FakeWizard again;
    WizardSearch second(again);
    EXPECT_EQ(scan(second, false), WizardSearch::End::FilesSearched);
    EXPECT_EQ(again.found.size(), 5);
}

// ---------------------------------------------------------------- the wait

TEST_F(Tree, CollectionEndedBeforeTheFirstTickGoesStraightOn)
{
    FakeWizard host;
    WizardSearch search(host);
    bool waited = false;
    host.onPump = [&] { waited = waited || search.waiting(); };
    scan(search, false);
    EXPECT_EQ(host.filePhases, 1);
    EXPECT_FALSE(waited);
}

TEST_F(Tree, AfterThreeTicksTheFilePhaseStartsAtTheRestartAndTheWaitSleeps)
{
    FakeWizard host;
    WizardSearch search(host);
    int ticks = 0;
    // Three ticks while the folders are collected.
    host.onPump = [&] {
        if (host.filePhases == 0 && ticks < 3) {
            search.tick();
            ++ticks;
        }
    };
    // Then the timer alone: 18 more ticks in about half a second.
    QTimer timer;
    timer.setInterval(28);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        search.tick();
        ++ticks;
    });
    double cpuAtWait = 0;
    QElapsedTimer clock;
    bool startedWait = false;
    int ticksAtFilePhase = -1;
    double cpuInWait = -1;
    qint64 msInWait = -1;
    // The wait begins right after the last folder: start the timer from
    // inside the event loop of the wait.
    QTimer::singleShot(0, [&] {
        startedWait = search.waiting();
        cpuAtWait = cpuSeconds();
        clock.start();
        timer.start();
    });
    host.onFilePhase = [&] {
        ticksAtFilePhase = ticks;
        cpuInWait = cpuSeconds() - cpuAtWait;
        msInWait = clock.elapsed();
        timer.stop();
    };
    scan(search, false);
    EXPECT_TRUE(startedWait);
    EXPECT_EQ(ticksAtFilePhase, 21);
    EXPECT_EQ(search.animation().value(), 0.0f);
    EXPECT_EQ(search.animation().colorIndex(), 2);
    EXPECT_GE(msInWait, 400);
    EXPECT_LT(cpuInWait, 0.05);
    EXPECT_EQ(host.found.size(), 5);
}

TEST_F(Tree, StopDuringTheWaitEndsIt)
{
    FakeWizard host;
    WizardSearch search(host);
    host.onPump = [&] {
        if (host.pumps == 1)
            search.tick();
    };
    QTimer::singleShot(0, [&] { search.requestStop(); });
    EXPECT_EQ(scan(search, false), WizardSearch::End::Stopped);
    EXPECT_EQ(host.filePhases, 0);
    EXPECT_FALSE(search.waiting());
}

// ---------------------------------------------------------------- animation

TEST(WizardAnimation, TwentyTicksFillTheBarAndColoursAndFramesTurn)
{
    WizardAnimation a;
    a.restart();
    EXPECT_EQ(a.value(), 0.0f);
    EXPECT_EQ(a.barColor(), 0x800000u);
    std::vector<int> pictures;
    for (int i = 1; i <= 20; ++i)
        pictures.push_back(a.tick());
    EXPECT_EQ(a.value(), 1.0f);
    EXPECT_EQ(a.colorIndex(), 1);
    EXPECT_EQ(pictures[0], 2);
    EXPECT_EQ((std::vector<int>(pictures.begin(), pictures.begin() + 5)), (std::vector<int>{2, 3, 4, 3, 2}));
    a.tick(); // the 21st empties the bar
    EXPECT_EQ(a.value(), 0.0f);
    // Navy, purple, teal, maroon, navy: one colour per sweep of 21 ticks.
    std::vector<uint32_t> colours{a.barColor()};
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (int i = 0; i < 21; ++i)
            a.tick();
        colours.push_back(a.barColor());
    }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x800080u, 0x808000u, 0x000080u, 0x800000u}));
    // A new scan starts at navy with an empty bar.
    a.tick();
    a.restart();
    EXPECT_EQ(a.value(), 0.0f);
    EXPECT_EQ(a.barColor(), 0x800000u);
}
