// Re-entrancy: scans asked for inside a scan, totals asked for inside a
// running total, and the one wait box.

#include "BrowserKit.h"

#include "shared/core/WaveTime.h"

#include <QProgressBar>

#include <set>

using namespace browserkit;
using mainwindow::PleaseWait;

namespace {

class ReentryTest : public BrowserTest {};

TEST_F(ReentryTest, ScanAskedForFromAQuestionBox)
{
    // With the filter off, mono.wav raises the question box instead of being passed over in
    // silence. That box gives the test a point inside the scan from which to ask for another one.
    shared::declare().HideNonSupported = false;
    const QString x = folder(QStringLiteral("X"));
    write(x + "/a.wav", aWav());
    write(x + "/mono.wav", silentWave(1, 44100, 16, 100));
    write(x + "/z.wav", aWav());
    const QString y = folder(QStringLiteral("Y"));
    write(y + "/y.wav", aWav());

    TestWindow w;
    // The answer to the question moves the folder list: the running scan
    // stops, and the scan of the new folder runs after it.
    answerNotCompatible("No", [&] {
        // The answer runs while the scan of X waits on its box, so the call below is nested in the
        // outer setFolderPath. The outer call still returns true.
        EXPECT_TRUE(w.browser().scanRunning());
        w.browser().setFolderPath(y);
    });
    ASSERT_TRUE(w.browser().setFolderPath(x));
    // Rows gathered from X must be gone, and z.wav must not be added after the answer. Y holds one
    // stereo file and raises no question, which keeps the count at one box.
    EXPECT_EQ(w.rowNames(), QStringList{"y.wav"});
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_FALSE(w.browser().scanRunning());
    EXPECT_FALSE(platform::busyPointer());

    // A rescan of the same folder asked for twice from one answer runs once.
    answerNotCompatible("Yes", [&] {
        // Both requests arrive while the scan of X is running. The answer queued after this one
        // belongs to the rescan, which meets mono.wav again.
        w.browser().FolderList_Change();
        w.browser().FolderList_Change();
    });
    answerNotCompatible("Yes");
    ASSERT_TRUE(w.browser().setFolderPath(x));
    // One box from the first part, one from the scan of X and one from its rescan make three;
    // running both requests would make four.
    EXPECT_EQ(dialogs().size(), 3u);
    EXPECT_EQ(w.rowNames(), (QStringList{"a.wav", "mono.wav", "z.wav"}));
}

class TotalsTest : public BrowserTest {
protected:
    // dataBytes sets the playing time: 44100 samples x 2 channels x 2 bytes is 176400 bytes a
    // second, so 176400 gives one second and twice that gives two. The entries share folder E, so
    // each file needs its own name.
    QString entry(TestWindow &w, const QString &name, int dataBytes)
    {
        const QString path = folder(QStringLiteral("E")) + QLatin1Char('/') + name;
        write(path, silentWave(2, 44100, 16, dataBytes));
        w.playlist().addEntry(path);
        return path;
    }
};

TEST_F(TotalsTest, NestedEnableFunctionsSumsAgainUnderOneBox)
{
    TestWindow w;
    entry(w, "one.wav", 176400);
    entry(w, "two.wav", 176400);
    // A set collapses repeated pointers, so a size of one at the end means that the outer and the
    // nested sum saw the same box. A null in it would mean that a file was timed with no box open.
    std::set<PleaseWait *> boxes;
    bool windowEverEnabledDuringSum = false;
    int calls = 0;
    w.area->waveTime = [&](const QString &path) {
        boxes.insert(PleaseWait::current());
        windowEverEnabledDuringSum |= w.central->isEnabled();
        // Only the first call queues the request; if each call did, the sums would keep asking for
        // new ones. The queued lambda does not run here but later, when the running sum lets
        // events through.
        if (++calls == 1) {
            // An event handled while the sum runs adds an entry and asks for
            // the totals again.
            QMetaObject::invokeMethod(
                w.area.get(),
                [&] {
                    entry(w, "three.wav", 176400 * 2);
                    w.playlist().EnableFunctions(true);
                    EXPECT_TRUE(PleaseWait::isLoaded()) << "the nested call leaves the box open";
                    EXPECT_FALSE(w.central->isEnabled());
                },
                Qt::QueuedConnection);
        }
        return shared::GetWaveTime(path);
    };
    w.playlist().EnableFunctions(true);

    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.count(nullptr), 0u);
    EXPECT_FALSE(windowEverEnabledDuringSum);
    EXPECT_FALSE(PleaseWait::isLoaded());
    EXPECT_TRUE(w.central->isEnabled());
    EXPECT_TRUE(w.window.menuBar()->isEnabled());
    EXPECT_FALSE(w.playlist().enableRunning());
    // 1 + 1 + 2 seconds: the entry added during the sum is counted, and the seconds already summed
    // before the nested request are not counted twice.
    EXPECT_EQ(w.playlist().PlaylistSeconds, 4.0);
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:00:04"));
    EXPECT_FALSE(platform::busyPointer());
}

TEST_F(TotalsTest, PlaylistEmptiedWhileSumming)
{
    TestWindow w;
    entry(w, "one.wav", 176400);
    entry(w, "two.wav", 176400);
    int calls = 0;
    w.area->waveTime = [&](const QString &path) {
        // The list is emptied in the middle of a sum. The sum must not go on to entries that are
        // gone, nor write a partial total over the texts of the empty list.
        if (++calls == 1)
            QMetaObject::invokeMethod(
                w.area.get(), [&] { w.playlist().EmptyList_Click(); }, Qt::QueuedConnection);
        return shared::GetWaveTime(path);
    };
    w.playlist().EnableFunctions(true);
    EXPECT_EQ(w.JobList->count(), 0);
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("Not available"));
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("Not available"));
    EXPECT_FALSE(w.Start->Enabled());
    EXPECT_FALSE(w.UnSelect->Enabled());
    EXPECT_FALSE(PleaseWait::isLoaded());
    EXPECT_TRUE(w.central->isEnabled());
}

TEST_F(TotalsTest, ProgressFollowsTheEntries)
{
    TestWindow w;
    for (const char *n : {"1.wav", "2.wav", "3.wav", "4.wav"})
        entry(w, QString::fromUtf8(n), 100);
    std::vector<int> seen;
    w.area->waveTime = [&](const QString &) {
        // The bar is read while a file is being timed, so it shows what was set before that file:
        // entry i of 4 gives i x 100 / 4, which is 25 for the first and 100 for the last, before
        // its time is known.
        seen.push_back(PleaseWait::current()->bar()->value());
        return 0.0;
    };
    w.playlist().EnableFunctions(true);
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
}

TEST_F(TotalsTest, WaitBoxIsOneInstance)
{
    QWidget owner;
    PleaseWait::unload(); // none open: nothing happens
    EXPECT_FALSE(PleaseWait::isLoaded());
    PleaseWait::setProgress(50); // none open: nothing happens

    PleaseWait::load(&owner);
    PleaseWait *box = PleaseWait::current();
    ASSERT_NE(box, nullptr);
    PleaseWait::load(&owner);
    EXPECT_EQ(PleaseWait::current(), box) << "loading an open box reuses it";
    EXPECT_EQ(box->windowTitle(), QStringLiteral(" Processing..."));
    EXPECT_EQ(box->message()->text(), QStringLiteral("Please wait while updating playlist."));
    EXPECT_EQ(box->bar()->minimum(), 0);
    EXPECT_EQ(box->bar()->maximum(), 100);
    // The 50 sent while no box was open has not been kept for this one.
    EXPECT_EQ(box->bar()->value(), 0);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(313, 86));

    // QProgressBar ignores a value outside its range and would stay at 0, so finding 100 shows
    // that setProgress caps the 150 before it reaches the bar.
    PleaseWait::setProgress(150);
    EXPECT_EQ(box->bar()->value(), 100);
    // Taken before the move, as the reference for the 12 pixels here and for the position in the
    // fresh box at the end.
    const int top = box->message()->y();
    PleaseWait::setBarVisible(false);
    PleaseWait::moveMessageDown();
    EXPECT_TRUE(box->bar()->isHidden());
    EXPECT_EQ(box->message()->y(), top + 12);
    EXPECT_TRUE(platform::SoundLog::systemSounds().empty()) << "no sound";

    PleaseWait::unload();
    EXPECT_FALSE(PleaseWait::isLoaded());
    EXPECT_EQ(PleaseWait::current(), nullptr);
    PleaseWait::unload();
    // A new load builds a fresh box from its design values.
    PleaseWait::load(&owner);
    // The hidden bar and the lowered message belonged to the unloaded box and must not carry over.
    EXPECT_TRUE(PleaseWait::current()->bar()->isVisible());
    EXPECT_EQ(PleaseWait::current()->message()->y(), top);
    PleaseWait::unload();
}

} // namespace
