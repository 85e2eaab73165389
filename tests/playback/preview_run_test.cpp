// The preview's transport without its window: Play, Play selection, Stop,
// the timer's tick, the end of the file, a failed start, the drag, the
// markers, the selection buttons, the fast wind and the audio test, each
// checked by the run's state and the enabled state of every control, against
// a face that stands in for the slider and the player.

#include "playback/core/PreviewRun.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using playback::PreviewControl;
using playback::PreviewControlCount;
using playback::PreviewPosition;
using playback::PreviewRun;
using playback::Wind;

// A 100-second entry of 1,000 frames a second on a slider of 0 to 100.
class FakeFace : public playback::PreviewFace {
public:
    // The steps write to this directly when they play the user's part; the run reaches it through
    // the overrides below.
    PreviewPosition slider;
    bool open = false;   // the device
    bool startOk = true; // what the next start gives
    // Nothing advances this by itself: a step sets it as the device would, or the run seeks.
    int64_t frame = 0;   // the play position
    bool timer = false;
    // Every control starts on, so an off state can only come from a call to enableControl.
    std::array<bool, PreviewControlCount> enabled = [] {
        std::array<bool, PreviewControlCount> a{};
        a.fill(true);
        return a;
    }();
    std::vector<int64_t> seeks;
    int clockDraws = 0;

    PreviewPosition sliderPosition() const override { return slider; }
    // Only stores the value and reports nothing back to the run, which is why dragTo has to call
    // sliderChanged itself.
    void setSliderValue(int32_t value) override { slider.Value = value; }
    void setSliderSelection(int32_t selStart, int32_t selLength) override
    {
        slider.SelStart = selStart;
        slider.SelLength = selLength;
    }
    void enableControl(PreviewControl control, bool on) override { enabled[size_t(control)] = on; }
    void setTimerRunning(bool running) override { timer = running; }
    void showWindButtonDown(Wind, bool) override {}
    void updateClock() override { ++clockDraws; }
    void showClockAt(int64_t) override { ++clockDraws; }
    bool deviceOpen() const override { return open; }
    // The return value and deviceOpen agree: a failed start leaves the device closed.
    bool startPlayback() override
    {
        open = startOk;
        return startOk;
    }
    void stopPlayback() override { open = false; }
    void seekFrame(int64_t f) override
    {
        frame = f;
        seeks.push_back(f);
    }
    int64_t playFrame() const override { return frame; }
    // Fixed, whatever length a test loads: load(100) makes a second 1,000 frames, but load(10) in
    // the wind tests makes it 10,000.
    int64_t sampleCount() const override { return 100000; }
};

// The enabled controls, in PreviewControl's order, as '1' and '0':
// PlayAll CloseForm PlaySelection AudioTest Stop_It Begin End FFWD RWD Next
// Previous Slider1.
std::string enabledText(const FakeFace &face)
{
    // A loaded entry without a selection reads 110011111111: the third and fourth places,
    // PlaySelection and AudioTest, are off.
    std::string s;
    for (bool on : face.enabled)
        s += on ? '1' : '0';
    return s;
}

struct Step {
    const char *name;
    // Takes the run to call and the face to change, so a step can play the user, the device or
    // both.
    std::function<void(PreviewRun &, FakeFace &)> act;
};

// One event, the state it leads to.
struct Case {
    const char *name;
    // Carried out in order on one run and one face, so each step starts from the state the last
    // one left.
    std::vector<Step> steps;
    bool playing;
    bool selectionMode;
    int32_t value;
    const char *enabled;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Begin at 10 leaves an empty selection there, end at 30 stretches it to a length of 20. The
// slider then goes back to 0 so that a following play starts from the beginning.
const Step selectTen{"select 10..30", [](PreviewRun &r, FakeFace &f) {
                         f.slider.Value = 10;
                         r.beginSelection();
                         f.slider.Value = 30;
                         r.endSelection();
                         f.slider.Value = 0;
                     }};
const Step play{"play", [](PreviewRun &r, FakeFace &) { r.playAll(); }};
const Step playSelection{"play selection", [](PreviewRun &r, FakeFace &) { r.playSelection(); }};
const Step stop{"stop", [](PreviewRun &r, FakeFace &) { r.stop(); }};
Step tickAt(int64_t frame)
{
    // The frame is captured by value, as the step runs long after tickAt has returned.
    return {"tick", [frame](PreviewRun &r, FakeFace &f) {
                f.frame = frame;
                r.tick();
            }};
}
// The end of the file as the run meets it: the device is found closed at the next tick. The slider
// is then expected back at 0, unlike after Stop.
const Step deviceLost{"device closed", [](PreviewRun &r, FakeFace &f) {
                          f.open = false;
                          r.tick();
                      }};
Step dragTo(int32_t value)
{
    // The order makes the drag: sliderScrolled opens it and holds the ticks off, the value moves,
    // and sliderChanged closes it and decides whether playback resumes.
    return {"drag", [value](PreviewRun &r, FakeFace &f) {
                r.sliderScrolled();
                f.slider.Value = value;
                r.sliderChanged();
            }};
}

class PreviewRunCase : public ::testing::TestWithParam<Case> {};

TEST_P(PreviewRunCase, LeadsToItsStateAndControls)
{
    const Case &c = GetParam();
    FakeFace face;
    PreviewRun run(face);
    run.load(100);
    for (const Step &s : c.steps)
        s.act(run, face);
    EXPECT_EQ(run.playing(), c.playing);
    EXPECT_EQ(run.selectionMode(), c.selectionMode);
    EXPECT_EQ(face.slider.Value, c.value);
    EXPECT_EQ(enabledText(face), c.enabled);
    // The timer may run only while playback is on and the device is open.
    EXPECT_EQ(face.timer, c.playing && face.open);
    // The run keeps its own record of the enabled states, which must not drift from what it told
    // the face.
    for (int i = 0; i < PreviewControlCount; ++i)
        EXPECT_EQ(run.enabled(PreviewControl(i)), face.enabled[size_t(i)]) << i;
}

// Ticks are read at 1,000 frames a second, so frame 42000 puts the slider at 42. With the
// selection 10..30, a tick at 20000 lets it play on, and one at 30000 reaches 10 + 20 = 30 and
// stops there. A drag to 60 resumes plain playback but stops selection playback, since 60 lies
// outside. After each stop PlaySelection and AudioTest are on only if a valid selection exists.
INSTANTIATE_TEST_SUITE_P(
    Transport, PreviewRunCase,
    ::testing::Values(
        Case{"Loaded", {}, false, false, 0, "110011111111"},
        Case{"Selected", {selectTen}, false, false, 0, "111111111111"},
        Case{"Playing", {selectTen, play}, true, false, 0, "000011111111"},
        Case{"PlayFollowsTheDevice", {play, tickAt(42000)}, true, false, 42, "000011111111"},
        Case{"Stopped", {selectTen, play, tickAt(5000), stop}, false, false, 5, "111111111111"},
        Case{"EndOfFile", {selectTen, play, deviceLost}, false, false, 0, "111111111111"},
        Case{"StartFails",
             {selectTen, {"start fails", [](PreviewRun &r, FakeFace &f) {
                              // Set before playAll, so the start itself fails; the controls must
                              // come back as if nothing had been played.
                              f.startOk = false;
                              r.playAll();
                          }}},
             false, false, 0, "111111111111"},
        Case{"PlayAtTheEndStartsOver",
             {{"to the end", [](PreviewRun &, FakeFace &f) { f.slider.Value = 100; }}, play},
             true, false, 0, "000011111111"},
        Case{"SelectionPlays", {selectTen, playSelection, tickAt(20000)}, true, true, 20, "000011111111"},
        Case{"SelectionStopsAtItsEnd", {selectTen, playSelection, tickAt(30000)}, false, false, 30,
             "111111111111"},
        Case{"DragResumesPlay", {play, dragTo(60)}, true, false, 60, "000011111111"},
        Case{"DragOutsideSelectionStops", {selectTen, playSelection, dragTo(60)}, false, false, 60,
             "111111111111"},
        Case{"TickWaitsDuringADrag",
             {play, {"drag starts, tick", [](PreviewRun &r, FakeFace &f) {
                         // The drag is left open, so the tick must not pull the slider to 50 under
                         // the user's hand.
                         r.sliderScrolled();
                         f.frame = 50000;
                         r.tick();
                     }}},
             true, false, 0, "000011111111"},
        Case{"DragWithoutSoundStaysAtRest", {dragTo(60)}, false, false, 60, "110011111111"},
        Case{"NextMarkerStops", {selectTen, play, {"next marker", [](PreviewRun &r, FakeFace &) { r.nextMarker(); }}},
             false, false, 10, "111111111111"},
        Case{"PreviousMarkerFromTheEnd",
             {selectTen, {"to 50, previous", [](PreviewRun &r, FakeFace &f) {
                              // 50 lies after the selection, so the nearest marker before it is
                              // the end, 30, and not the start, 10.
                              f.slider.Value = 50;
                              r.previousMarker();
                          }}},
             false, false, 30, "111111111111"},
        Case{"EndBeforeBegin",
             {selectTen, {"end before begin", [](PreviewRun &r, FakeFace &f) {
                              // An end at 5, before the start at 10, empties the selection, which
                              // turns PlaySelection and AudioTest off again.
                              f.slider.Value = 5;
                              r.endSelection();
                          }}},
             false, false, 5, "110011111111"},
        Case{"TestConverting", {selectTen, {"test", [](PreviewRun &r, FakeFace &) { r.testStarted(); }}}, false,
             false, 0, "000000000000"},
        Case{"TestLeft",
             {selectTen, {"test left", [](PreviewRun &r, FakeFace &) {
                              // Leaving the test without a result frees Stop_It and the moving
                              // controls, but neither PlayAll nor CloseForm.
                              r.testStarted();
                              r.testLeft();
                          }}},
             false, false, 0, "000010011111"},
        Case{"TestLeftThenStop",
             {selectTen, {"test left", [](PreviewRun &r, FakeFace &) {
                              // The stop that follows brings back the first four controls; Begin
                              // and End stay off.
                              r.testStarted();
                              r.testLeft();
                          }},
              stop},
             false, false, 0, "111110011111"},
        Case{"TestShown",
             {selectTen, {"test shown", [](PreviewRun &r, FakeFace &) {
                              r.testStarted();
                              r.testFileShown(20);
                          }}},
             false, false, 0, "110010011111"},
        Case{"TestResultPlays",
             {selectTen, {"test shown", [](PreviewRun &r, FakeFace &) {
                              // With a result shown, play and stop must not bring back
                              // PlaySelection, AudioTest or the selection buttons, although a
                              // selection was made before.
                              r.testStarted();
                              r.testFileShown(20);
                          }},
              play, stop},
             false, false, 0, "110010011111"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The wind runs its loop until its release; without one it ends at the
// slider's end, where a forward wind stays as it was during playback.
class PreviewRunWind : public ::testing::Test {
protected:
    // The switch is static and outlives the fixture, so TearDown has to put it back or later tests
    // would run on the manual clock.
    void SetUp() override { platform::Clock::setManual(true); }
    void TearDown() override { platform::Clock::setManual(false); }
    // Declared before the run, which is built on it and must not outlive it.
    FakeFace face;
    PreviewRun run{face};
};

TEST_F(PreviewRunWind, ForwardToTheEndStaysHeldUntilStop)
{
    run.load(10);
    run.playAll();
    // No release arrives during the loop, so this returns only once the slider has reached 10.
    run.windDown(Wind::Forward);
    EXPECT_EQ(face.slider.Value, 10);
    EXPECT_TRUE(run.keyHeld());
    // A button still held blocks closing, even though the wind has reached the end.
    EXPECT_FALSE(run.mayClose());
    run.windUp(Wind::Forward);
    EXPECT_FALSE(run.keyHeld());
    EXPECT_TRUE(run.playing());
    EXPECT_FALSE(face.open) << "no resume at the end";
    // The run still counts as playing with the device closed, so PlayAll and CloseForm stay off
    // until Stop.
    EXPECT_EQ(enabledText(face), "000011111111");
    run.stop();
    EXPECT_EQ(enabledText(face), "110011111111");
}

TEST_F(PreviewRunWind, BackResumesAndOtherReleaseIsIgnored)
{
    run.load(10);
    face.slider.Value = 4;
    run.playAll();
    run.windDown(Wind::Back);
    EXPECT_EQ(face.slider.Value, 0);
    run.windUp(Wind::Forward);
    EXPECT_TRUE(run.keyHeld()) << "the other button's release";
    // Ends the hold without a release from the button, and playback resumes as it would after one.
    run.abandonWind();
    EXPECT_FALSE(run.keyHeld());
    EXPECT_TRUE(face.open) << "playback goes on";
    // Playback picks up where the wind ended: second 0 is frame 0.
    EXPECT_EQ(face.seeks.back(), 0);
}

TEST(PreviewRunTest, RunsOneTestAtATimeAndRefusesToCloseMeanwhile)
{
    FakeFace face;
    PreviewRun run(face);
    run.load(100);
    int inner = 0;
    run.runTest([&] {
        EXPECT_FALSE(run.mayClose());
        // Asked for while the outer test is still running, so the request is dropped and not
        // queued: inner is still 0 after the outer one returns.
        run.runTest([&] { ++inner; });
    });
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(run.mayClose());
}

} // namespace
