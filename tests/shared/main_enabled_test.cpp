// The main window's enabled rule, state by state, without a window: which
// of the controls it decides are off in each state.

#include "shared/core/MainControl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using shared::MainControl;
using shared::MainWindowState;
using shared::PlaybackLock;
using C = MainControl;

// Holds shared::mainControlEnabled to a hand-written table of window states. A row lists the
// controls expected off and those the rule must leave open; a ruled control found in neither set
// has to come back enabled, so rows name only exceptions. DecidesEachControl walks
// shared::RuledMainControls once per row, and a second test covers menu entries for which the rule
// has to return an empty optional.
struct Case {
    const char *name;
    MainWindowState state;
    std::set<MainControl> off;       // every other decided control is on
    std::set<MainControl> undecided; // left to the document
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The two save entries are absent on purpose: the Running rows that use this set list them as
// undecided.
const std::set<MainControl> Everything = {
    C::DriveList, C::FolderList, C::FileList,  C::TagAll,      C::PlaySelection0,   C::PlaySelection1,
    C::JobList,   C::UnSelect,   C::EmptyList, C::Preview,     C::JukeBox_Cmd,      C::Config_Cmd,
    C::Start,     C::About_Cmd,  C::Quit,      C::ChannelInfo, C::OutputSampleRate, C::OutputBitResolution,
    C::MainMenus};
// Unlike Everything, this leaves out Config_Cmd, About_Cmd, ChannelInfo and the two output
// settings, so they must stay enabled during a plain preview. The AudioTest row adds back exactly
// these five and so matches Everything.
const std::set<MainControl> PlaybackHeld = {
    C::DriveList, C::FolderList, C::FileList, C::TagAll,      C::PlaySelection0, C::PlaySelection1, C::JobList,
    C::UnSelect,  C::EmptyList,  C::Preview,  C::JukeBox_Cmd, C::Start,          C::Quit,           C::MainMenus};
const std::set<MainControl> SaveEntries = {C::MenuSave, C::MenuSaveAs};

// The set is taken by value, so the shared constants passed in stay unchanged.
std::set<MainControl> with(std::set<MainControl> set, std::initializer_list<MainControl> more)
{
    set.insert(more);
    return set;
}

MainWindowState state(bool running, PlaybackLock lock, bool audioTest, bool playlistEmpty, bool fileListEmpty)
{
    MainWindowState s;
    s.running = running;
    s.lock = lock;
    s.audioTest = audioTest;
    s.playlistEmpty = playlistEmpty;
    s.fileListEmpty = fileListEmpty;
    return s;
}

constexpr auto None = PlaybackLock::None;
constexpr auto Preview = PlaybackLock::Preview;
constexpr auto JukeBox = PlaybackLock::JukeBox;

// Built at start-up from the sets above, so those must stay defined earlier in this file: objects
// of one file are initialised in order of definition.
const Case Cases[] = {
    {"Free", state(false, None, false, false, false), {}, SaveEntries},
    {"FileListEmpty",
     state(false, None, false, false, true),
     {C::TagAll, C::PlaySelection0, C::PlaySelection1},
     SaveEntries},
    {"PlaylistEmpty",
     state(false, None, false, true, false),
     {C::UnSelect, C::EmptyList, C::Preview, C::JukeBox_Cmd, C::Start, C::MenuSave, C::MenuSaveAs},
     {}},
    {"Running", state(true, None, false, false, false), Everything, SaveEntries},
    {"RunningWithJukeBoxOpen", state(true, JukeBox, false, false, false), Everything, SaveEntries},
    {"Preview", state(false, Preview, false, false, false), PlaybackHeld, SaveEntries},
    {"PreviewEmptyFileList", state(false, Preview, false, false, true), PlaybackHeld, SaveEntries},
    {"JukeBox", state(false, JukeBox, false, false, false), with(PlaybackHeld, {C::About_Cmd}), SaveEntries},
    {"AudioTest", state(false, Preview, true, false, false),
     with(PlaybackHeld, {C::Config_Cmd, C::ChannelInfo, C::OutputSampleRate, C::OutputBitResolution, C::About_Cmd}),
     SaveEntries},
};

class EnabledRule : public ::testing::TestWithParam<Case> {};

TEST_P(EnabledRule, DecidesEachControl)
{
    const Case &c = GetParam();
    for (MainControl control : shared::RuledMainControls) {
        const std::string name = shared::mainControlName(control).toStdString();
        const std::optional<bool> enabled = shared::mainControlEnabled(control, c.state);
        if (c.undecided.count(control)) {
            EXPECT_FALSE(enabled.has_value()) << name;
            continue;
        }
        // Must be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(enabled.has_value()) << name;
        // count gives 0 or 1: in the FileListEmpty row TagAll counts 1, so false is expected,
        // while Start counts 0 and must be true.
        EXPECT_EQ(*enabled, !c.off.count(control)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EnabledRule, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(EnabledRule, LeavesTheSingleMenuEntriesToTheirOwners)
{
    // Running with both lists empty combines several reasons to switch controls off, yet these
    // entries must still get no answer.
    const MainWindowState running = state(true, None, false, true, true);
    for (MainControl c : {C::MenuNew, C::MenuOpen, C::MenuRecent, C::MenuWizard, C::MenuExit, C::MenuAbout})
        EXPECT_FALSE(shared::mainControlEnabled(c, running).has_value()) << shared::mainControlName(c).toStdString();
}

} // namespace
