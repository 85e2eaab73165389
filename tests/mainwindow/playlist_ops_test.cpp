// Playlist editing: ticks, Tag All, Unselect, Purge, New, the changed
// marker, and the ticks always matching the playlist.

#include "BrowserKit.h"

#include "shared/core/Language.h"

#include <functional>

using namespace browserkit;
using mainwindow::PleaseWait;

namespace {

// Builds small folders of wave files, opens them in a test window and edits the playlist as a user
// would, by ticking rows, or through the playlist's own handlers. After an edit the tests compare
// the entries, the selected index, the window caption and the totals with expected values. The
// rows' tick boxes and the playlist are two views of one state, and the helper that compares them
// row by row is run after most kinds of edit. Answers to modal boxes have to be queued before the
// action that opens them.
class PlaylistTest : public BrowserTest {
protected:
    // Folder T: a.wav, b.wave, c.wav.bak, q.wav (rows in that order).
    QString makeT()
    {
        const QString dir = folder(QStringLiteral("T"));
        write(dir + "/a.wav", aWav());
        write(dir + "/b.wave", silentWave(2, 22050, 8, 154350));
        // 11025 Hz, 16-bit stereo is 44100 bytes a second, so this is one second of sound. The
        // name ends in .bak, yet the tests expect a row for it that can be ticked.
        write(dir + "/c.wav.bak", silentWave(2, 11025, 16, 44100));
        write(dir + "/q.wav", aWavOfLength(262144));
        return dir;
    }

    // The playlist as file names.
    static QStringList names(TestWindow &w)
    {
        QStringList out;
        // An entry with no slash is kept whole: lastIndexOf gives -1, so the cut starts at 0.
        for (const QString &e : w.playlist().entries())
            out.append(e.mid(e.lastIndexOf(QLatin1Char('/')) + 1));
        return out;
    }

    // Every row ticked exactly when its file is in the playlist.
    static void expectTicksMatch(TestWindow &w)
    {
        for (int i = 0; i < w.FileList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w.FileList->topLevelItem(i);
            // IsNewItem is true for a path that is not in the playlist, hence the negation. The
            // row's full path is compared, so an entry from another folder with the same file name
            // does not count as this row's.
            const bool member = !w.playlist().IsNewItem(w.browser().rowPath(row));
            EXPECT_EQ(row->checkState(0) == Qt::Checked, member) << row->text(0).toStdString();
        }
    }
};

TEST_F(PlaylistTest, TickingFillsThePanel)
{
    const QString dir = folder(QStringLiteral("F"));
    makeFolderF(dir);
    TestWindow w;
    // Queued before the folder is opened, because the wrong-header box comes up during the scan
    // inside setFolderPath.
    answerWrongHeader();
    ASSERT_TRUE(w.browser().setFolderPath(dir));

    w.userTick(QStringLiteral("a.wav"));
    EXPECT_EQ(w.playlist().entries(), QStringList{dir + "/a.wav"});
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    // 441 000 bytes of samples at 176 400 bytes a second make 2.5 s. The label drops the fraction
    // and shows 2 seconds, while the tooltip keeps it.
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(w.TotalDuration->toolTip(), QStringLiteral("2.5 sec"));
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("0.4 MB"));
    // The 441 000 bytes of samples plus a 44-byte header.
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("441 044 bytes"));
    EXPECT_TRUE(w.NoJobFile->isHidden());
    EXPECT_EQ(w.JobList->toolTip(),
              QStringLiteral("Click on \u00ab Digital karaoke waveform generation \u00bb button to proceed"));
    EXPECT_EQ(platform::SoundLog::files().size(), 1) << "one click sound";

    w.userTick(QStringLiteral("b.wave"));
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:00:06"));
    EXPECT_EQ(w.TotalDuration->toolTip(), QStringLiteral("6 sec"));
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("1 MB"));
    // Sizes are those of the converted output, not of the source files. b.wave holds 154 350 bytes
    // at 44 100 bytes a second, or 3.5 s; at 176 400 bytes a second that becomes 617 400 bytes,
    // plus 44 of header. Added to the 441 044 of a.wav this gives 1 058 488.
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("1 058 488 bytes"));
    // The entry just added becomes the selected one; indexes start at 0.
    EXPECT_EQ(w.playlist().selectedEntry(), 1);

    // The square brackets must reach the playlist unaltered, as part of a plain file name.
    w.userTick(QStringLiteral("song [live].wav"));
    EXPECT_EQ(names(w), (QStringList{"a.wav", "b.wave", "song [live].wav"}));
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_EQ(dialogs().size(), 1u) << "only the scan's wrong-header box";
    EXPECT_TRUE(messages().empty());
    expectTicksMatch(w);
}

// A 0.2 MB file whose header announces 2 GiB of data counts for the bytes
// it holds: in the total time and in the size the run's disk test uses.
TEST_F(PlaylistTest, TotalsCountTheDataPresentNotTheDataAnnounced)
{
    const QString dir = folder(QStringLiteral("L"));
    QByteArray lying = silentWave(2, 44100, 16, 200000);
    // Offset 40 of the 44-byte header is the length of the data chunk, stored low byte first, so
    // these bytes read 0x7FFFFFFF, one short of 2 GiB. The explicit length 4 fixes how many bytes
    // are copied. The 200 000 bytes of samples stay as they are.
    lying.replace(40, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    write(dir + "/lying.wav", lying);
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));

    w.userTick(QStringLiteral("lying.wav"));
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("00:00:01"));
    // 200 000 / 176 400 is about 1.134 s, which the label above cuts to 1. The announced length
    // would give more than 12 000 s.
    EXPECT_NEAR(w.playlist().PlaylistSeconds, 200000.0 / 176400.0, 1e-9);
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("0.2 MB"));
    EXPECT_EQ(w.OutFileSize->toolTip(), QStringLiteral("200 044 bytes"));
}

TEST_F(PlaylistTest, VanishedFileUnticked)
{
    const QString dir = makeT();
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    w.userTick(QStringLiteral("a.wav"));
    // Removed behind the window's back: the row and its entry are still there, so the next click
    // on the row is what discovers the loss.
    ASSERT_TRUE(QFile::remove(dir + "/a.wav"));

    ModalScript::answerMessage(platform::answer::Ok);
    w.userTick(QStringLiteral("a.wav"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, shared::GetLocalString(269) + "\r\n\r\n" + dir + "/a.wav");
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Warning"));
    // The row goes together with the entry, so no tick is left for a file that cannot be read.
    EXPECT_EQ(w.row("a.wav"), nullptr);
    EXPECT_TRUE(w.playlist().entries().isEmpty());
    // The emptied playlist was purged silently: untitled, not changed.
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(w.document.changed());
    EXPECT_FALSE(w.NoJobFile->isHidden());
    EXPECT_EQ(platform::SoundLog::files().size(), 2) << "the two ticks' clicks, none from the purge";
    expectTicksMatch(w);
}

TEST_F(PlaylistTest, VanishedLastRowRescansTheFolder)
{
    const QString dir = folder(QStringLiteral("V"));
    write(dir + "/only.wav", aWav());
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    ASSERT_TRUE(QFile::remove(dir + "/only.wav"));
    ModalScript::answerMessage(platform::answer::Ok);
    // Tag All meets the vanished file in the only row. One warning is expected, and since no row
    // is left the list gives way to the NoWaveFile notice.
    w.playlist().TagAll_Click();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(w.FileList->isHidden());
    EXPECT_FALSE(w.NoWaveFile->isHidden());
    EXPECT_TRUE(w.playlist().entries().isEmpty());
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
}

// One step of the operations table and what must hold after it.
struct Step {
    const char *what;
    std::function<void(TestWindow &, const QString &dir)> run;
    // The expected file names in playlist order, not in row order.
    QStringList playlist;
    // The expected index of the selected entry, -1 when none is selected.
    int selected;
    const char *caption;
};

TEST_F(PlaylistTest, OperationsTable)
{
    const QString dir = makeT();
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));

    // The inner lambda copies the pointer because it runs long after tick() has returned. That
    // holds for string literals, which outlive the table; a pointer into a temporary string would
    // dangle.
    auto tick = [](const char *name) {
        return [name](TestWindow &t, const QString &) { t.userTick(QString::fromUtf8(name)); };
    };
    // UnSelect_Click works on the selected entry, so the entry is selected first.
    auto unselect = [](int index) {
        return [index](TestWindow &t, const QString &) {
            t.playlist().selectEntry(index);
            t.playlist().UnSelect_Click();
        };
    };
    const char *changed = " Sonvarik - Untitled (changed)";
    // The steps share one window and build on each other, so moving or removing one changes what
    // the later ones must expect. Tag All keeps the entries already there and appends the missing
    // rows in row order: c.wav.bak stays first, then a, b and q. After Unselect the selection
    // stays at the same index, or falls back to the new last entry: removing index 1 of three
    // leaves 1, removing index 1 of two leaves 0.
    const std::vector<Step> steps{
        {"tick a", tick("a.wav"), {"a.wav"}, 0, changed},
        {"tick c", tick("c.wav.bak"), {"a.wav", "c.wav.bak"}, 1, changed},
        {"untick a", tick("a.wav"), {"c.wav.bak"}, 0, changed},
        {"tag all",
         [](TestWindow &t, const QString &) { t.playlist().TagAll_Click(); },
         {"c.wav.bak", "a.wav", "b.wave", "q.wav"},
         1,
         changed},
        {"tag all again",
         [](TestWindow &t, const QString &) { t.playlist().TagAll_Click(); },
         {"c.wav.bak", "a.wav", "b.wave", "q.wav"},
         1,
         changed},
        {"unselect first", unselect(0), {"a.wav", "b.wave", "q.wav"}, 0, changed},
        {"unselect inner", unselect(1), {"a.wav", "q.wav"}, 1, changed},
        {"unselect last", unselect(1), {"a.wav"}, 0, changed},
        {"unselect nothing selected",
         [](TestWindow &t, const QString &) {
             // Index -1 clears the selection; Unselect must then remove nothing and leave the
             // selection empty.
             t.playlist().selectEntry(-1);
             t.playlist().UnSelect_Click();
         },
         {"a.wav"},
         -1,
         changed},
        {"rescan", [](TestWindow &t, const QString &) { t.browser().FolderList_Change(); }, {"a.wav"}, 0, changed},
        {"entry in other case is another file: ticking adds the row's own",
         [](TestWindow &t, const QString &d) {
             // Added straight to the playlist, with no row of that exact name, so the row b.wave
             // has to stay unticked. A failing ASSERT in here leaves only this lambda; the loop's
             // own checks for the step still run.
             t.playlist().addEntry(d + "/B.WAVE"); // as a playlist file could hold it
             t.browser().syncTicks();
             ASSERT_EQ(t.row("b.wave")->checkState(0), Qt::Unchecked);
             t.userTick(QStringLiteral("b.wave"));
         },
         {"a.wav", "B.WAVE", "b.wave"},
         2,
         changed},
        {"untick it: the other-case entry stays",
         [](TestWindow &t, const QString &) { t.userTick(QStringLiteral("b.wave")); },
         {"a.wav", "B.WAVE"},
         1,
         changed},
        {"purge",
         [](TestWindow &t, const QString &) { t.playlist().EmptyList_Click(); },
         {},
         -1,
         " Sonvarik - Untitled"},
        {"tick after purge", tick("q.wav"), {"q.wav"}, 0, changed},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.run(w, dir);
        EXPECT_EQ(names(w), s.playlist);
        EXPECT_EQ(w.playlist().selectedEntry(), s.selected);
        EXPECT_EQ(w.window.windowTitle(), QString::fromUtf8(s.caption));
        expectTicksMatch(w);
        // The NoJobFile notice shows exactly when the playlist is empty.
        EXPECT_EQ(w.NoJobFile->isHidden(), !s.playlist.isEmpty());
        // An operation must have closed the wait window and enabled the main window again by the
        // time it returns.
        EXPECT_FALSE(PleaseWait::isLoaded());
        EXPECT_TRUE(w.central->isEnabled());
    }
    EXPECT_TRUE(ModalScript::records().empty());
}

TEST_F(PlaylistTest, PurgeOfANamedPlaylistKeepsItsName)
{
    const QString dir = makeT();
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    w.setPlaylistHasName(true);
    w.setPlaylistPath(dir + "/t.yrn");
    ASSERT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - t.yrn"));
    w.playlist().addEntry(dir + "/a.wav");
    // Switches the controls on first, so that the checks on UnSelect and Start below show the
    // purge switching them off.
    w.playlist().EnableFunctions(true);

    w.playlist().EmptyList_Click();
    // Emptying a named playlist counts as a change to it, whereas an untitled one goes back to
    // unchanged.
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - t.yrn (changed)"));
    EXPECT_EQ(w.document.path(), dir + "/t.yrn");
    EXPECT_EQ(w.TotalDuration_Value->text(), QStringLiteral("Not available"));
    EXPECT_EQ(w.OutFileSize_Value->text(), QStringLiteral("Not available"));
    EXPECT_TRUE(w.TotalDuration->toolTip().isEmpty());
    EXPECT_TRUE(w.OutFileSize_Value->toolTip().isEmpty());
    EXPECT_FALSE(w.UnSelect->Enabled());
    EXPECT_FALSE(w.Start->Enabled());

    // Purging again adds no second marker; New forgets the name.
    w.playlist().SetChangedFlag();
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - t.yrn (changed)"));
    w.playlist().NewPlaylist();
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(w.document.hasName());
    EXPECT_FALSE(w.document.changed());
    // The path is not empty even without a name, so hasName() is what tells an untitled playlist
    // from a named one.
    EXPECT_EQ(w.document.path(), shared::declare().AppPath + "Untitled");
}

TEST_F(PlaylistTest, RemoveJobListKeepsASelection)
{
    TestWindow w;
    // None of these files needs to exist: addEntry takes the paths without looking at the disk.
    for (const char *p : {"/x/1.wav", "/x/2.wav", "/x/3.wav"})
        w.playlist().addEntry(QString::fromUtf8(p));
    w.playlist().selectEntry(2);
    w.playlist().RemoveJobList(QStringLiteral("/X/3.WAV"));
    EXPECT_EQ(w.playlist().entries(), (QStringList{"/x/1.wav", "/x/2.wav", "/x/3.wav"})) << "another file";
    w.playlist().RemoveJobList(QStringLiteral("/x/3.wav"));
    EXPECT_EQ(w.playlist().entries(), (QStringList{"/x/1.wav", "/x/2.wav"}));
    // The selected last entry was removed, so the selection moves from 2 to the new last index, 1.
    EXPECT_EQ(w.playlist().selectedEntry(), 1);

    // Removing an entry before the selected one shifts the index from 1 to 0, but it still points
    // at /x/2.wav.
    w.playlist().RemoveJobList(QStringLiteral("/x/1.wav"));
    EXPECT_EQ(w.playlist().selectedEntry(), 0) << "the selected entry stays selected";
    EXPECT_EQ(w.playlist().entries(), QStringList{"/x/2.wav"});

    // Cleared by hand, since the removals above have set it; otherwise the check below could not
    // tell whether the miss sets it.
    w.setPlaylistChanged(false);
    w.playlist().RemoveJobList(QStringLiteral("/x/none.wav"));
    EXPECT_FALSE(w.document.changed()) << "nothing removed, nothing changed";
    EXPECT_FALSE(w.playlist().IsNewItem(QStringLiteral("/x/2.wav")));
    EXPECT_TRUE(w.playlist().IsNewItem(QStringLiteral("/X/2.wav")));
}

// The rows' ticks follow the playlist whatever changes it: the handlers, a
// playlist file, the run's own edits of the list, a purge. Two names that
// differ only in case are two files with a tick each.
TEST_F(PlaylistTest, TicksFollowEveryChangeOfThePlaylist)
{
    const QString dir = folder(QStringLiteral("S"));
    for (const char *name : {"Song.wav", "song.wav", "other.wav"})
        write(dir + QLatin1Char('/') + QLatin1String(name), aWav());
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    // Stops the test where the file system folds case, as the first two names would then be one
    // file.
    ASSERT_EQ(w.rowNames().size(), 3);

    // Several steps edit JobList directly, so the ticks have to follow the list itself and not
    // just calls made through playlist(). takeItem hands the item over to the caller, hence the
    // delete. The list runs: song; song, Song; song, Song, song; Song, song; Song; other, Song;
    // the same after the rescan; song, Song; empty. Taking out one of two equal entries must
    // therefore leave the tick on.
    const std::vector<std::pair<const char *, std::function<void()>>> steps{
        {"append one case", [&] { w.playlist().addEntry(dir + "/song.wav"); }},
        {"append the other case", [&] { w.playlist().addEntry(dir + "/Song.wav"); }},
        {"the same path twice", [&] { w.playlist().addEntry(dir + "/song.wav"); }},
        {"one of the two copies taken out", [&] { delete w.JobList->takeItem(0); }},
        {"the last copy taken out", [&] { delete w.JobList->takeItem(1); }},
        {"inserted in the middle", [&] { w.JobList->insertItem(0, dir + "/other.wav"); }},
        {"a rescan", [&] { w.browser().FolderList_Change(); }},
        {"renamed entry", [&] { w.JobList->item(0)->setText(dir + "/song.wav"); }},
        {"purge", [&] { w.playlist().EmptyList_Click(); }},
    };
    // Matched to the steps by index, so a step added above needs its entry here at the same place.
    const std::vector<QStringList> expected{
        {"song.wav"}, {"Song.wav", "song.wav"},  {"Song.wav", "song.wav"},  {"Song.wav", "song.wav"},
        {"Song.wav"}, {"Song.wav", "other.wav"}, {"Song.wav", "other.wav"}, {"Song.wav", "song.wav"},
        {},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        QStringList ticked = w.ticked();
        // Ticked names and expected names are compared as sets, so both sides are sorted; sort()
        // puts capitals before small letters.
        ticked.sort();
        QStringList want = expected[i];
        want.sort();
        EXPECT_EQ(ticked, want);
        expectTicksMatch(w);
    }
}

// "Song.wav" and "song.wav" are two files: neither is refused or removed
// because of the other, and each row's tick follows its own file.
TEST_F(PlaylistTest, NamesThatDifferInCaseAreTwoFiles)
{
    const QString dir = folder(QStringLiteral("C"));
    write(dir + "/Song.wav", aWav());
    write(dir + "/song.wav", aWav());
    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));
    ASSERT_NE(w.row("Song.wav"), nullptr);
    ASSERT_NE(w.row("song.wav"), nullptr);

    w.userTick(QStringLiteral("Song.wav"));
    EXPECT_EQ(w.row("song.wav")->checkState(0), Qt::Unchecked);
    w.userTick(QStringLiteral("song.wav"));
    EXPECT_EQ(names(w), (QStringList{"Song.wav", "song.wav"}));
    expectTicksMatch(w);

    // Unticking one name must leave the entry and the tick of the other.
    w.userTick(QStringLiteral("Song.wav"));
    EXPECT_EQ(names(w), QStringList{"song.wav"});
    EXPECT_EQ(w.row("Song.wav")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w.row("song.wav")->checkState(0), Qt::Checked);

    // Only Song.wav is missing, so it is appended after song.wav and the order is now the reverse
    // of the first one.
    w.playlist().TagAll_Click();
    EXPECT_EQ(names(w), (QStringList{"song.wav", "Song.wav"}));
    expectTicksMatch(w);
}

TEST_F(PlaylistTest, PlaylistKeys)
{
    TestWindow w;
    w.playlist().addEntry(QStringLiteral("/x/1.wav"));
    w.playlist().JobList_DblClick();
    EXPECT_EQ(w.previewCalls, 1);
    // The double click previews without a sound, while key 13 below previews and plays one.
    EXPECT_TRUE(platform::SoundLog::files().isEmpty());
    w.playlist().JobList_KeyPress(13);
    EXPECT_EQ(w.previewCalls, 2);
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
    // The flag must not stay set once the handlers have returned.
    EXPECT_FALSE(w.SilentCall);
}

} // namespace
