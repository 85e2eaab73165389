// The juke-box's run without its window: PLAY, the end of each track in the
// three repeat modes, PREV and NEXT, STOP and the enabled state of every
// control, against a recording face and a stand-in main window.

#include "JukeKit.h"
#include "RecordingMainWindow.h"

#include "playback/JukeBoxRun.h"
#include "shared/core/Declare.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <map>

namespace {

using jukekit::JukeControl;
using jukekit::RecordingFace;
using jukekit::RepeatMode;
using playback::JukeBoxRun;
using MC = shared::MainControl;

// Entries are numbered from 1 in names and expectations but from 0 in the run, so entry(2) is the
// file at index 1. numbers() cuts these paths apart by fixed widths, so a change of folder or
// extension here must be made there too.
QString entry(int n)
{
    return QStringLiteral("/music/%1.wav").arg(n);
}

// "2,3,1" for the files played.
QString numbers(const QStringList &files)
{
    // Strips the seven characters of "/music/" and the four of ".wav", 11 together:
    // "/music/12.wav" is 13 long, so mid(7, 2) leaves "12". The order of play and repeated entries
    // are kept.
    QStringList out;
    for (const QString &f : files)
        out << f.mid(7, f.size() - 11);
    return out.join(QLatin1Char(','));
}

// The media control's end of each "Play" until the run is idle, at most
// `limit` of them.
void endTracks(JukeBoxRun &r, int limit = 100)
{
    // The limit is needed because a Loop run does not go idle by itself. When it is reached the
    // run is still playing, so callers check playing() afterwards to tell a finished run from one
    // that was cut off.
    for (int i = 0; i < limit && r.playing(); ++i)
        r.done(1);
}

class JukeRun : public ::testing::Test {
protected:
    // The "(changed)" part makes this caption differ from the ones the run writes, so the tests
    // can see that the saved text itself comes back.
    void SetUp() override { main.windowCaption = QStringLiteral(" Sonvarik - t.yrn (changed)"); }

    // A loaded juke-box on a playlist of `count` entries.
    JukeBoxRun &open(int count)
    {
        // Appends to main.entries without clearing it, so the list has `count` entries only if it
        // was empty before.
        for (int i = 1; i <= count; ++i)
            main.entries << entry(i);
        run = std::make_unique<JukeBoxRun>(main, face);
        // load() opens the first entry and takes over the caption, then lockAndRest() locks the
        // main window and sets the controls for rest. Tests that need a failing file must fill
        // face.failing before this point, because the first "Open" happens here.
        run->load();
        run->lockAndRest();
        return *run;
    }

    testsupport::RecordingMainWindow main;
    RecordingFace face;
    // Declared last and so destroyed first, while the main window and the face it was built on
    // still exist.
    std::unique_ptr<JukeBoxRun> run;
};

// ---------------------------------------------------------------- the run table

struct RunCase {
    // Also becomes the GoogleTest name of the case, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *name;
    RepeatMode mode;
    // Given to both the all-tracks and the one-track count, so a row need not say which of the two
    // its mode uses.
    int count;
    int entries;
    // Acts as the user and the media control after load; the mode and counts are already set when
    // it is called.
    std::function<void(JukeBoxRun &, RecordingFace &)> drive;
    // Compared with numbers(face.played), in order and with repeats. An entry that is only loaded
    // when the run ends does not appear.
    const char *played;
    int endEntry; // 1-based, loaded and selected
    bool endPlaying;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages, where the struct itself has no readable form.
void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunTable : public JukeRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTable, PlaysInOrderAndEnds)
{
    const RunCase &c = GetParam();
    JukeBoxRun &r = open(c.entries);
    // Set after open() but before the drive, since PLAY is what puts the mode and the counts to
    // use.
    face.mode = c.mode;
    face.allCount = c.count;
    face.songCount = c.count;
    c.drive(r, face);

    EXPECT_EQ(numbers(face.played), QString::fromLatin1(c.played));
    // The run's index, the main window's selection, the loaded file and the caption must all agree
    // on one entry, also when that entry was loaded without being played.
    EXPECT_EQ(r.current(), c.endEntry - 1);
    EXPECT_EQ(main.selected, c.endEntry - 1);
    EXPECT_EQ(face.file, entry(c.endEntry));
    EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - ") + entry(c.endEntry));
    EXPECT_EQ(r.playing(), c.endPlaying);
    // The animation timer runs exactly while the run plays, and PLAY is enabled exactly when it
    // does not.
    EXPECT_EQ(face.timer, c.endPlaying);
    EXPECT_EQ(face.isEnabled(JukeControl::BTN_PLAY), !c.endPlaying);
    // The icon is checked only at rest, because during a run it shows whichever animation frame
    // the ticks have reached.
    if (!c.endPlaying) {
        EXPECT_EQ(face.icon, JukeBoxRun::IdleIcon);
    }
}

const RunCase runCases[] = {
    {"AllTracksTwiceFromTheSecond", RepeatMode::AllTracks, 2, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         // NEXT while idle moves the start to entry 2, so a pass is 2,3,1. After the second pass
         // the run comes round to entry 2 again with no repeats left, loads it and stops without
         // playing it.
         r.next();
         r.play();
         endTracks(r);
     },
     "2,3,1,2,3,1", 2, false},
    {"AllTracksThriceOnOneEntry", RepeatMode::AllTracks, 3, 1,
     [](JukeBoxRun &r, RecordingFace &) {
         // With a single entry each end comes straight back to the start track, so each play is a
         // whole pass and three passes give 1,1,1.
         r.play();
         endTracks(r);
     },
     "1,1,1", 1, false},
    {"OneTrackOnce", RepeatMode::OneTrack, 1, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         // One-track mode stays on the entry selected when PLAY is pressed; entries 1 and 3 are
         // not touched.
         r.next();
         r.play();
         endTracks(r);
     },
     "2", 2, false},
    {"OneTrackThrice", RepeatMode::OneTrack, 3, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         r.next();
         r.play();
         endTracks(r);
     },
     "2,2,2", 2, false},
    {"LoopFromTheThirdStoppedAfterFive", RepeatMode::Loop, 1, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         // PREV from the first entry wraps to the third. The first play and the four ends make
         // five plays, 3,1,2,3,1, and STOP leaves entry 1 loaded.
         r.previous();
         r.play();
         for (int i = 0; i < 4; ++i)
             r.done(1);
         r.stop();
     },
     "3,1,2,3,1", 1, false},
    {"AllNextOntoStartTrackEndsAtOnce", RepeatMode::AllTracks, 2, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         // The run stands on entry 3 when NEXT wraps to entry 1, where it started. Moving onto the
         // start track by hand ends the run although the count of 2 would allow another pass, so
         // no second 1 is played.
         r.play();
         r.done(1);
         r.done(1);
         r.next();
     },
     "1,2,3", 1, false},
    {"AllPrevOntoStartTrackKeepsPlaying", RepeatMode::AllTracks, 2, 3,
     [](JukeBoxRun &r, RecordingFace &) {
         // Unlike NEXT, PREV may land on the start track without ending the run: from entry 2 it
         // goes back to 1 and plays it again. STOP then brings the run to rest for the shared
         // checks.
         r.play();
         r.done(1);
         r.previous();
         EXPECT_TRUE(r.playing());
         r.stop();
     },
     "1,2,1", 1, false},
    {"LoopOnOneEntryReplaysIt", RepeatMode::Loop, 1, 1,
     [](JukeBoxRun &r, RecordingFace &) {
         // Two ends give three plays and the run goes on, which makes this the one row that
         // finishes while playing.
         r.play();
         r.done(1);
         r.done(1);
     },
     "1,1,1", 1, true},
};

INSTANTIATE_TEST_SUITE_P(JukeBox, RunTable, ::testing::ValuesIn(runCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(JukeRun, OneTrackRewindsBetweenPlaysAndStopsRewoundAtTheEnd)
{
    JukeBoxRun &r = open(3);
    face.mode = RepeatMode::OneTrack;
    face.songCount = 3;
    r.next();
    // Drops what load and NEXT recorded, so that the list below holds the run alone.
    face.commands.clear();
    r.play();
    endTracks(r);
    // "Prev" rewinds the open file between plays without reopening it. The third end finds no
    // repeats left and gives "Stop" and "Prev" instead of another "Play".
    EXPECT_EQ(face.commands, (QStringList{"Play", "Prev", "Play", "Prev", "Play", "Stop", "Prev"}));
    EXPECT_EQ(r.repeatCount(), 0);
}

TEST_F(JukeRun, TheTrackChangeStopsClosesNamesOpensAndSelects)
{
    JukeBoxRun &r = open(3);
    face.commands.clear();
    r.next();
    // The old file is stopped and closed before the next is opened. No "Play" follows, because the
    // run is idle.
    EXPECT_EQ(face.commands, (QStringList{"Stop", "Close", "Open"}));
    EXPECT_EQ(face.file, entry(2));
    EXPECT_EQ(main.selected, 1);
    // From index 1 the first PREV reaches 0 and the second wraps to 2.
    r.previous();
    r.previous();
    EXPECT_EQ(r.current(), 2); // the first wraps to the last
    r.next();
    EXPECT_EQ(r.current(), 0); // the last wraps to the first
    EXPECT_TRUE(face.played.isEmpty()) << "idle PREV and NEXT play nothing";
}

TEST_F(JukeRun, StopHalfWayThenPlayResumesWithoutOpenOrPrev)
{
    JukeBoxRun &r = open(3);
    face.mode = RepeatMode::AllTracks;
    face.allCount = 2;
    r.play();
    r.done(1); // entry 2 plays
    face.commands.clear();
    r.stop();
    r.play();
    EXPECT_EQ(face.commands, (QStringList{"Stop", "Play"}));
    // The resumed run takes the current track as its start, so the start moves from index 0 to 1
    // and a pass now begins and ends at entry 2.
    EXPECT_EQ(r.startTrack(), 1);
    EXPECT_EQ(r.current(), 1);
    EXPECT_EQ(r.repeatCount(), 2);
}

TEST_F(JukeRun, OnlyAnEndOrAFailureDuringARunMovesIt)
{
    JukeBoxRun &r = open(3);
    face.mode = RepeatMode::Loop;
    face.commands.clear();
    // Without a run neither an end nor a failure may send a command, so a late notice cannot start
    // playback.
    r.done(1); // idle
    r.done(8);
    EXPECT_TRUE(face.commands.isEmpty());

    r.play();
    face.commands.clear();
    // During a run only 1 (the end) and 8 (a failure) move it on. These other codes must leave the
    // track, the commands and the playing state as they are.
    for (int code : {2, 4, 0})
        r.done(code);
    EXPECT_TRUE(face.commands.isEmpty());
    EXPECT_EQ(r.current(), 0);
    EXPECT_TRUE(r.playing());
}

TEST_F(JukeRun, LoadSelectsTheFirstEntryNamesItAndOpens)
{
    main.entries = QStringList{entry(1), entry(2)};
    // Starts on the second entry so that the check for selection 0 proves that load() selects the
    // first one itself.
    main.selected = 1;
    // Built by hand instead of through open(), which would add entries of its own and also call
    // lockAndRest().
    JukeBoxRun r(main, face);
    r.load();
    EXPECT_EQ(face.commands, QStringList{"Open"});
    EXPECT_EQ(face.file, entry(1));
    EXPECT_EQ(main.selected, 0);
    EXPECT_EQ(r.savedMainCaption(), QStringLiteral(" Sonvarik - t.yrn (changed)"));
    EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - /music/1.wav"));
    EXPECT_TRUE(face.isEnabled(JukeControl::BTN_PREV));
}

TEST_F(JukeRun, TheCaptionComesBackExactlyAfterARun)
{
    JukeBoxRun &r = open(3);
    face.mode = RepeatMode::Loop;
    r.play();
    r.done(1);
    r.next();
    EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - /music/3.wav"));
    face.commands.clear();
    r.unload();
    // Unloading in the middle of a run closes the file without a "Stop" before it, and the run
    // still counts as ended.
    EXPECT_EQ(face.commands, QStringList{"Close"});
    EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - t.yrn (changed)"));
    EXPECT_FALSE(r.playing());
    r.done(1); // a late end after the close
    EXPECT_EQ(face.commands, QStringList{"Close"});
}

// ---------------------------------------------------------------- enabled state

enum class State { Idle, Track, All, Loop, IdleAgain };

// One row per control and one column per state. The columns are plain bool members so that the
// test can pick one through a pointer to member.
struct Enabled {
    JukeControl control;
    bool idle, track, all, loop;
};

// During a run only the option of the running mode stays on, and both count lists are off.
// One-track mode also switches off rewind, PREV and NEXT, which the other two modes leave on.
const Enabled enabledTable[] = {
    {JukeControl::BTN_PLAY, true, false, false, false},
    {JukeControl::BTN_REW, true, false, true, true},
    {JukeControl::BTN_PREV, true, false, true, true},
    {JukeControl::BTN_NEXT, true, false, true, true},
    {JukeControl::RepeatLoop, true, false, false, true},
    {JukeControl::RepeatAll, true, false, true, false},
    {JukeControl::RepeatSong, true, true, false, false},
    {JukeControl::RepeatAll_Value, true, false, false, false},
    {JukeControl::RepeatSong_Value, true, false, false, false},
};

class EnabledState : public JukeRun, public ::testing::WithParamInterface<int> {};

TEST_P(EnabledState, EachStateSwitchesTheControlsAsTheTableSays)
{
    const int entries = GetParam();
    JukeBoxRun &r = open(entries);
    // Checks the whole table against one column, and the timer and idle icon with it. The state
    // text goes into each message, since the same rows are checked many times.
    const auto check = [&](const char *state, bool Enabled::*column, bool timer) {
        for (const Enabled &row : enabledTable) {
            bool expected = row.*column;
            // With a single entry there is nowhere to go, so PREV and NEXT are off in every state,
            // whatever the table says.
            if (entries == 1 && (row.control == JukeControl::BTN_PREV || row.control == JukeControl::BTN_NEXT))
                expected = false;
            EXPECT_EQ(face.isEnabled(row.control), expected) << state << " control " << int(row.control);
        }
        EXPECT_EQ(face.timer, timer) << state;
        if (!timer) {
            EXPECT_EQ(face.icon, JukeBoxRun::IdleIcon) << state;
        }
    };
    check("idle after load", &Enabled::idle, false);
    const std::pair<RepeatMode, bool Enabled::*> runs[] = {{RepeatMode::OneTrack, &Enabled::track},
                                                           {RepeatMode::AllTracks, &Enabled::all},
                                                           {RepeatMode::Loop, &Enabled::loop}};
    // All modes use the same run one after another, so a control left in the wrong state by one
    // mode shows up in the idle check after it.
    for (const auto &[mode, column] : runs) {
        face.mode = mode;
        face.allCount = face.songCount = 2;
        r.play();
        check("run", column, true);
        r.stop();
        check("idle after STOP", &Enabled::idle, false);
    }
    // A run that ends by itself leaves the window idle the same way.
    for (RepeatMode mode : {RepeatMode::OneTrack, RepeatMode::AllTracks}) {
        // Loop is left out here because it has no end of its own for endTracks() to reach.
        face.mode = mode;
        r.play();
        endTracks(r);
        check("idle after the end", &Enabled::idle, false);
    }
}

INSTANTIATE_TEST_SUITE_P(JukeBox, EnabledState, ::testing::Values(3, 1));

// ---------------------------------------------------------------- main window and animation

TEST_F(JukeRun, TheMainWindowIsLockedWithTheAboutBoxAndGivenBackByTheFileListRule)
{
    open(2);
    for (MC c :
         {MC::DriveList, MC::FolderList, MC::FileList, MC::TagAll, MC::PlaySelection0, MC::PlaySelection1, MC::JobList,
          MC::UnSelect, MC::EmptyList, MC::Preview, MC::About_Cmd, MC::Quit, MC::MainMenus, MC::JukeBox_Cmd, MC::Start})
        EXPECT_FALSE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
    for (MC c : {MC::Config_Cmd, MC::ChannelInfo, MC::OutputSampleRate, MC::OutputBitResolution})
        EXPECT_TRUE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();

    // The order matters: the first unload switches the three selection controls on, so the second,
    // without rows, has to switch them off again. The other controls come back in both cases.
    for (bool rows : {true, false}) {
        main.rows = rows;
        run->unload();
        for (MC c : {MC::TagAll, MC::PlaySelection0, MC::PlaySelection1})
            EXPECT_EQ(main.isEnabled(c), rows) << shared::mainControlName(c).toStdString();
        for (MC c : {MC::DriveList, MC::FolderList, MC::FileList, MC::JobList, MC::UnSelect, MC::EmptyList, MC::Preview,
                     MC::About_Cmd, MC::Quit, MC::MainMenus, MC::JukeBox_Cmd, MC::Start})
            EXPECT_TRUE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
    }
}

TEST_F(JukeRun, EightTicksShowTheFramesThenWrapAndTheEndKeepsTheFrame)
{
    JukeBoxRun &r = open(2);
    EXPECT_EQ(face.icon, 112);
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        r.tick();
        shown.push_back(face.icon);
    }
    // The frame starts at 101 and each tick moves on before showing, so 102 comes first and 101
    // only on the eighth tick, after the wrap from 108.
    EXPECT_EQ(shown, (std::vector<int>{102, 103, 104, 105, 106, 107, 108, 101}));
    face.mode = RepeatMode::Loop;
    r.play();
    r.tick();
    r.tick();
    r.stop();
    EXPECT_EQ(face.icon, 112);
    // Two ticks from 101 reach 103. STOP shows the idle icon but keeps the frame, so the next run
    // goes on with 104.
    EXPECT_EQ(r.animFrame(), 103);
    r.play();
    r.tick();
    EXPECT_EQ(face.icon, 104);
}

// ---------------------------------------------------------------- tracks that cannot play

struct UnplayableCase {
    const char *name;
    RepeatMode mode;
    int count;
    std::map<int, QStringList> failing; // entry -> commands that fail on it
    bool failFirstPlay;                 // the first play ends with 8
    const char *played;
    const char *told; // the one box's entry, "" for none
};

class JukeUnplayable : public JukeRun, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(JukeUnplayable, IsSkippedAndAnEmptyRunStopsWithOneBox)
{
    const UnplayableCase &c = GetParam();
    // Must come before open(), which already sends "Open" for entry 1.
    for (const auto &[n, commands] : c.failing)
        face.failing[entry(n)] = commands;
    JukeBoxRun &r = open(3);
    face.mode = c.mode;
    face.allCount = c.count;
    face.songCount = c.count;
    r.play();
    if (c.failFirstPlay)
        r.done(8);
    // A run that skipped from one bad track to the next without end would use up the 20 ends and
    // fail the next check instead of hanging the test.
    endTracks(r, 20);
    EXPECT_FALSE(r.playing()) << "the run never hangs";
    EXPECT_EQ(numbers(face.played), QString::fromLatin1(c.played));
    if (*c.told == '\0') {
        EXPECT_TRUE(face.told.isEmpty());
    } else {
        // ASSERT and not EXPECT, because the next line reads the first element.
        ASSERT_EQ(face.told.size(), 1);
        EXPECT_TRUE(face.told[0].startsWith(QString::fromLatin1(c.told) + QLatin1Char(' ')))
            << face.told[0].toStdString();
    }
    EXPECT_TRUE(face.isEnabled(JukeControl::BTN_PLAY)) << "at rest";
}

// A refused "Play" is still listed as played, a refused "Open" is not: entry 2 is missing from
// "1,3", while a failing entry 3 shows in both passes. In the loop where nothing plays, 1 and 2
// refuse "Play" and 3 refuses "Open", so one fruitless pass stops the run and the box names the
// last entry tried. One-track mode gives up after the first refusal, despite its count of 5.
INSTANTIATE_TEST_SUITE_P(
    Runs, JukeUnplayable,
    ::testing::Values(
        UnplayableCase{"open_fails_midway", RepeatMode::AllTracks, 1, {{2, {"Open"}}}, false, "1,3", ""},
        UnplayableCase{"play_fails_midway", RepeatMode::AllTracks, 2, {{3, {"Play"}}}, false, "1,2,3,1,2,3", ""},
        UnplayableCase{"play_ends_with_8", RepeatMode::AllTracks, 1, {}, true, "1,2,3", ""},
        UnplayableCase{"loop_nothing_plays",
                       RepeatMode::Loop,
                       1,
                       {{1, {"Play"}}, {2, {"Play"}}, {3, {"Open"}}},
                       false,
                       "1,2",
                       "/music/3.wav"},
        UnplayableCase{"one_track_cannot_play", RepeatMode::OneTrack, 5, {{1, {"Play"}}}, false, "1", "/music/1.wav"}),
    [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- passes too short to hear

struct ShortPassCase {
    const char *name;
    RepeatMode mode;
    int count;
    int64_t lengthMs; // of each of the three entries
    // May be empty; the test then goes straight on to the remaining ends.
    std::function<void(JukeBoxRun &)> midway; // after the first end, by hand
    const char *played;                       // before the run stops (or 20 ends)
    const char *told;                         // the one box's entry, "" for none
};

void PrintTo(const ShortPassCase &c, std::ostream *os)
{
    *os << c.name;
}

class JukeShortPass : public JukeRun, public ::testing::WithParamInterface<ShortPassCase> {};

TEST_P(JukeShortPass, APassTooShortToHearEndsTheRunWithOneBox)
{
    const ShortPassCase &c = GetParam();
    JukeBoxRun &r = open(3);
    face.mode = c.mode;
    face.allCount = c.count;
    face.songCount = c.count;
    face.lengthMs = c.lengthMs;
    r.play();
    // The first end is given by hand so that `midway` can act inside the first pass, before it is
    // judged.
    r.done(1);
    if (c.midway)
        c.midway(r);
    endTracks(r, 20);
    EXPECT_EQ(numbers(face.played), QString::fromLatin1(c.played));
    // The quiet cases stop here, since there is no box whose text could be checked.
    if (*c.told == '\0') {
        EXPECT_TRUE(face.told.isEmpty()) << face.told.join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_FALSE(r.playing());
    ASSERT_EQ(face.told.size(), 1);
    // The box names the last file of the short pass, followed by the error number 296.
    EXPECT_EQ(face.told[0], QString::fromLatin1(c.told) + QStringLiteral(" 296"));
    EXPECT_TRUE(face.isEnabled(JukeControl::BTN_PLAY)) << "at rest";
}

// The length of the whole pass decides, not that of one track: three entries of 40 ms make 120 ms
// and play both passes without a box. With length 0 the run stops after its first pass, which is
// three entries in the list modes and one play in one-track mode. A rewind by hand exempts the
// pass it falls in, so the last case plays a second pass, and that one brings the box.
INSTANTIATE_TEST_SUITE_P(
    Runs, JukeShortPass,
    ::testing::Values(
        ShortPassCase{"loop_of_frames", RepeatMode::Loop, 1, 0, {}, "1,2,3", "/music/3.wav"},
        ShortPassCase{"all_tracks_of_frames", RepeatMode::AllTracks, 10, 0, {}, "1,2,3", "/music/3.wav"},
        ShortPassCase{"one_track_of_a_frame", RepeatMode::OneTrack, 10, 0, {}, "1", "/music/1.wav"},
        ShortPassCase{"one_track_just_audible", RepeatMode::OneTrack, 3, 100, {}, "1,1,1", ""},
        ShortPassCase{"all_tracks_audible_together", RepeatMode::AllTracks, 2, 40, {}, "1,2,3,1,2,3", ""},
        ShortPassCase{"moved_by_hand_is_not_judged", RepeatMode::AllTracks, 2, 0,
                      [](JukeBoxRun &r) { r.rewind(); }, "1,2,3,1,2,3", "/music/3.wav"}),
    [](const auto &i) { return std::string(i.param.name); });

} // namespace
