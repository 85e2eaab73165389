#pragma once
// The preview window's audio test: converts the selection of the playlist
// entry on the position slider, with the current output format, channel
// modes and high-quality setting, into "Preview.wav" in the work folder
// through the processing window (owned by the preview window, with its
// steps, progress and Cancel), then switches the preview over to that file.
//
// MakeTestFile() runs the whole test. It reaches the preview window through
// AudioTestWindow and the main window through shared::MainWindowHost, so a
// test can drive it against stand-ins with the real conversion engine on
// real files.
//
// What the test guarantees beyond its plain steps:
// - the segment is the selection mapped onto the entry's frames and rounded
//   down, exactly in 64-bit integers;
// - an existing "Preview.wav" is not deleted before the conversion: the
//   conversion's whole new file replaces it by rename, and a cancel or a
//   failure leaves it as it was (a "PREVIEW.WAV" is another file);
// - the file that the conversion made is handed to the window
//   (keepTestFile()), which deletes that file, and only that one, when it
//   unloads;
// - ProcessAborted is False before the processing window loads (a cancelled
//   run may have left it True), and PreviewMode is True for that load only:
//   False again on every way out;
// - while the conversion runs, the main window's output choices
//   (ChannelInfo, OutputSampleRate, OutputBitResolution) and Config_Cmd are
//   off, since the conversion reads them and the settings, and so is
//   About_Cmd, whose modal box would stall the conversion; they are on
//   again on every way out, before the preview can unload;
// - the test has succeeded only when ProcessAborted is False and
//   "Preview.wav" is a complete wave file; anything else (a cancel, a
//   failure, a complete file whose cancel came too late to stop it) closes
//   the preview, whose unload deletes the file;
// - a result the preview cannot show closes it too: one that lasts 0.5 s or
//   less (box 324) or one the player cannot open (the player's box);
// - InputFile is never changed.
//
// UI thread only. The conversion runs inside MakeTestFile(), letting window
// events run after each block: the preview window must refuse to close
// while it runs.

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace engine {
class DataProcessing;
}

namespace shared {
class MainWindowHost;
}

namespace playback {

// The position slider's selection and its Max, in whole seconds.
struct TestSelection {
    int32_t selStart = 0;
    int32_t selLength = 0;
    int32_t duration = 0;
};

// The frames of the entry the test converts, [start, end).
struct TestSegment {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const TestSegment &) const = default;
};

// floor(selStart x sampleCount / duration) and floor((selStart + selLength)
// x sampleCount / duration), in 64-bit integers: the slider's seconds mapped
// proportionally onto the file, `duration` being its rounded length.
// Negative inputs count as 0; a duration or count of 0 gives {0, 0}.
TestSegment testSegment(const TestSelection &selection, int64_t sampleCount);

// "Preview.wav" in the work folder.
QString testFilePath();

// What the audio test needs of the preview window.
class AudioTestWindow {
public:
    virtual ~AudioTestWindow() = default;

    // The window, owner of the test's boxes.
    virtual QWidget *widget() = 0;
    // The selection on the position slider.
    virtual TestSelection selection() const = 0;
    // GetSampleCount of the entry the player has open.
    virtual int64_t entrySampleCount() const = 0;

    // Before anything else: the transport (PlayAll, CloseForm, PlaySelection, AudioTest),
    // then Stop_It, Begin_Selection and End_Selection off; and whatever can
    // start a loop of its own inside the conversion (the fast wind, the
    // markers, the position slider) until the test ends.
    virtual void disableForTest() = 0;
    // Closes the entry, puts the volume back to the middle (&H7FFF7FFF and
    // the three volume fields) and opens `path` at its first frame. False
    // when the player could not open it (it has shown its box).
    virtual bool openTestFile(const QString &path) = 0;
    // Shows the test file now open, TrackSeconds long: status text, sliders,
    // ticks, the selection hidden, the clock, and the buttons of a test
    // result (IsTestFile set), the moves on again.
    virtual void showTestFile() = 0;
    // The cancelled or failed test: the window unloads.
    virtual void unloadAfterTest() = 0;
    // `path` is the file this window's test made: the window holds it and
    // deletes it when it unloads.
    virtual void keepTestFile(const QString &path) = 0;
};

enum class TestOutcome {
    Shown,  // the window shows "Preview.wav"
    Closed, // the test was cancelled, failed or gave nothing to show; the window unloaded
};

// The Audio test button's procedure (without its click sound).
// `processingWindow` (optional) sees the processing window just before its
// load (tests reach its Cancel button there).
TestOutcome MakeTestFile(AudioTestWindow &window, shared::MainWindowHost &main,
                         const std::function<void(engine::DataProcessing &)> &processingWindow = {});

} // namespace playback
