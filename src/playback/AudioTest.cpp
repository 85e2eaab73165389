#include "playback/AudioTest.h"

#include "engine/DataProcessing.h"
#include "engine/ProgramRequest.h"
#include "platform/Modal.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Rounding.h"
#include "shared/core/Declare.h"
#include "shared/core/FlagScope.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/WaveTime.h"

#include <QWidget>

#include <algorithm>

namespace playback {

namespace {

namespace txt = shared::txt;

// The test's questions and boxes, owned by the preview window.
class WindowAsker final : public shared::Asker {
public:
    explicit WindowAsker(QWidget *owner)
        : m_owner(owner)
    {}
    int ask(const QString &prompt, int style, const QString &title) override
    {
        return platform::MessageBox(m_owner, prompt, style, title);
    }

private:
    QWidget *m_owner;
};

// floor(a x n / d) for 0 <= a, 0 <= n and 0 < d. Split so that no product
// leaves 64 bits: (a mod d) x n < d x n, and d is a 32-bit Duration.
int64_t floorRatio(int64_t a, int64_t n, int64_t d)
{
    return (a / d) * n + (a % d) * n / d;
}

// The conversion reads the output lists and the settings: while it runs,
// neither they nor the configuration dialog can change (the main window's
// enabled rule in its audio-test state).
class AudioTestState {
public:
    explicit AudioTestState(shared::MainWindowHost &main)
        : m_main(main)
    {
        m_main.setAudioTest(true);
    }
    ~AudioTestState() { m_main.setAudioTest(false); }
    AudioTestState(const AudioTestState &) = delete;
    AudioTestState &operator=(const AudioTestState &) = delete;

private:
    shared::MainWindowHost &m_main;
};

} // namespace

TestSegment testSegment(const TestSelection &selection, int64_t sampleCount)
{
    const int64_t duration = selection.duration;
    if (duration <= 0 || sampleCount <= 0)
        return {};
    const int64_t start = std::max<int64_t>(selection.selStart, 0);
    const int64_t end = start + std::max<int64_t>(selection.selLength, 0);
    return {floorRatio(start, sampleCount, duration), floorRatio(end, sampleCount, duration)};
}

QString testFilePath()
{
    return shared::declare().WorkFolder + QStringLiteral("Preview.wav");
}

TestOutcome MakeTestFile(AudioTestWindow &window, shared::MainWindowHost &main,
                         const std::function<void(engine::DataProcessing &)> &processingWindow)
{
    shared::Declare &d = shared::declare();
    WindowAsker asker(window.widget());

    // The transport off, then the segment of the selection to convert.
    window.disableForTest();
    d.OutputFile = testFilePath();
    const TestSegment segment = testSegment(window.selection(), window.entrySampleCount());
    d.PreviewStart = segment.start;
    d.PreviewEnd = segment.end;

    // Which file the name holds now, if any: the one after the conversion is
    // this test's only when it is another.
    const platform::PathInfo before = platform::pathInfo(d.OutputFile);

    // The conversion of the segment, with the output choices held still.
    {
        const AudioTestState testing(main);
        // PreviewMode for this load only: a later processing run must never
        // convert a mere segment, whichever way the load ends.
        const shared::FlagScope previewMode(d.PreviewMode, true);
        d.ProcessAborted = false;
        engine::LoadDataProcessing(engine::requestFromProgram(main.outputChoice()), processingWindow);
    }

    const platform::PathInfo after = platform::pathInfo(d.OutputFile);
    if (after.isFile && !(before.exists && before.device == after.device && before.inode == after.inode))
        window.keepTestFile(d.OutputFile);

    // Nothing to show: the processing window has told the user about a
    // cancel or a failure already.
    if (d.ProcessAborted || !platform::outputIsComplete(d.OutputFile)) {
        window.unloadAfterTest();
        return TestOutcome::Closed;
    }
    // The window cannot show a file of 0 seconds.
    const int32_t seconds = platform::nearestInt32(shared::GetWaveTime(d.OutputFile, asker)).value_or(0);
    if (seconds <= 0) {
        platform::MessageBox(window.widget(), shared::GetLocalString(txt::TooShortForTest), platform::mb::Exclamation,
                             shared::GetLocalString(txt::Warning));
        window.unloadAfterTest();
        return TestOutcome::Closed;
    }
    if (!window.openTestFile(d.OutputFile)) {
        window.unloadAfterTest();
        return TestOutcome::Closed;
    }
    d.TrackSeconds = seconds;
    window.showTestFile();
    return TestOutcome::Shown;
}

} // namespace playback
