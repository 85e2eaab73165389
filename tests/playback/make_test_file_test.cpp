// The audio test's procedure against a stand-in preview window and a
// recording main window, with the real processing window on real files:
// the segment, "Preview.wav", the output choices locked during the
// conversion, PreviewMode and ProcessAborted, and every way the test ends.

#include "RampKit.h"
#include "RecordingMainWindow.h"
#include "WaveFixtures.h"

#include "engine/DataProcessing.h"
#include "platform/Modal.h"
#include "platform/core/FileFaults.h"
#include "playback/AudioTest.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::ModalScript;
using playback::TestOutcome;
using playback::TestSegment;
using playback::TestSelection;
using shared::MainControl;

using namespace rampkit;

std::pair<int, int> frameAt(const QByteArray &wave, int64_t frame)
{
    const auto s = [&](int64_t at) {
        return int(int16_t(uint16_t(uint8_t(wave[int(at)])) | uint16_t(uint8_t(wave[int(at + 1)])) << 8));
    };
    const int64_t at = 44 + frame * 4;
    return {s(at), s(at + 2)};
}

uint32_t dataSizeOf(const QByteArray &wave)
{
    return uint32_t(uint8_t(wave[40])) | uint32_t(uint8_t(wave[41])) << 8 | uint32_t(uint8_t(wave[42])) << 16
        | uint32_t(uint8_t(wave[43])) << 24;
}

// The preview window as the test sees it: its calls in order, and what the
// main window's output choices were when each ran.
class StandInPreview final : public playback::AudioTestWindow {
public:
    explicit StandInPreview(testsupport::RecordingMainWindow &main)
        : m_main(main)
    {}

    TestSelection sel{5, 10, 20};
    int64_t frames = EntryFrames;
    bool opens = true;
    std::vector<QString> calls;
    std::vector<bool> outputsEnabled; // the four controls all on, at each call
    QWidget window;

    QWidget *widget() override { return &window; }
    TestSelection selection() const override { return sel; }
    int64_t entrySampleCount() const override { return frames; }
    void disableForTest() override { record(QStringLiteral("disableForTest")); }
    bool openTestFile(const QString &path) override
    {
        record(QStringLiteral("openTestFile(%1)").arg(path));
        return opens;
    }
    void showTestFile() override { record(QStringLiteral("showTestFile")); }
    void unloadAfterTest() override { record(QStringLiteral("unloadAfterTest")); }
    void keepTestFile(const QString &path) override { kept.push_back(path); }
    std::vector<QString> kept; // the files handed over as the test's own

    bool outputsOn() const
    {
        return m_main.isEnabled(MainControl::ChannelInfo) && m_main.isEnabled(MainControl::OutputSampleRate)
            && m_main.isEnabled(MainControl::OutputBitResolution) && m_main.isEnabled(MainControl::Config_Cmd);
    }

private:
    void record(const QString &call)
    {
        calls.push_back(call);
        outputsEnabled.push_back(outputsOn());
    }
    testsupport::RecordingMainWindow &m_main;
};

class MakeTestFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(inputs.isValid());
        shared::Declare &d = shared::declare();
        d.TahomaInstalled = true;
        d.WorkFolder = work.path() + QLatin1Char('/');
        d.LChannel = d.RChannel = d.MChannel = shared::ModeKaraoke;
        d.HighQuality = false;
        mainWindow.setCentralWidget(new QWidget);
        mainWindow.show();
        shared::windows().MainWindow = &mainWindow;
        preview.window.show();
        shared::windows().PreviewWindow = &preview.window;
        entry = inputs.path() + QStringLiteral("/entry.wav");
        d.InputFile = entry;
    }
    void TearDown() override
    {
        shared::windows().MainWindow = nullptr;
        shared::windows().PreviewWindow = nullptr;
    }

    void writeEntry(const QByteArray &bytes) { ASSERT_TRUE(testsupport::writeFile(entry, bytes)); }
    void writeRampEntry() { writeEntry(testsupport::makeWave(2, 44100, 16, rampFrames(EntryFrames))); }
    QString testFile() const { return work.path() + QStringLiteral("/Preview.wav"); }

    TestOutcome run()
    {
        return playback::MakeTestFile(preview, main, [this](engine::DataProcessing &w) {
            processingWindow = &w;
            QObject::connect(&w, &engine::DataProcessing::progressPointReached, &w, [this, &w](float) {
                if (points++ == 0) {
                    ownerSeen = w.parentWidget();
                    previewModeSeen = shared::declare().PreviewMode;
                    outputsOnSeen = preview.outputsOn();
                }
                if (atPoint)
                    atPoint(w);
            });
        });
    }
    // Cancel clicked at the first progress point, the question answered Yes.
    void cancelAtFirstBlock()
    {
        ModalScript::answerMessage(Yes);
        atPoint = [this](engine::DataProcessing &w) {
            if (points == 1)
                QTimer::singleShot(0, w.cancelButton(), &QPushButton::click);
        };
    }
    static std::vector<platform::ModalRecord> messages() { return ModalScript::records(); }

    QTemporaryDir work;
    QTemporaryDir inputs;
    QString entry;
    QMainWindow mainWindow;
    testsupport::RecordingMainWindow main;
    StandInPreview preview{main};

    engine::DataProcessing *processingWindow = nullptr;
    std::function<void(engine::DataProcessing &)> atPoint;
    int points = 0;
    QWidget *ownerSeen = nullptr;
    bool previewModeSeen = false;
    bool outputsOnSeen = true;
};

// ---- the segment ----

TEST(TestSegment, SelectionMappedOntoFramesAndFloored)
{
    struct Case {
        TestSelection sel;
        int64_t frames;
        TestSegment expected;
    };
    constexpr int64_t Max32 = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        // 5 x 895230 / 20 = 223807.5: floored, where the nearest would give 223808.
        {{5, 10, 20}, EntryFrames, {223807, 671422}},
        // 10..20 s of a 200 s entry: N / 20 and N / 10.
        {{10, 10, 200}, 8820019, {441000, 882001}},
        {{0, 1, 1}, 1, {0, 1}},
        {{0, 0, 20}, EntryFrames, {0, 0}},
        // Nothing divides by 0.
        {{5, 10, 0}, EntryFrames, {0, 0}},
        {{5, 10, 20}, 0, {0, 0}},
        // No product leaves 64 bits: 2^31 - 1 seconds of 2^32 - 1 frames.
        {{int32_t(Max32 - 1), 1, int32_t(Max32)}, 4294967295, {4294967292, 4294967295}},
        {{0, int32_t(Max32), int32_t(Max32)}, 4294967295, {0, 4294967295}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sel.selStart << "+" << c.sel.selLength << " of " << c.sel.duration
                                        << " s, " << c.frames << " frames");
        EXPECT_EQ(playback::testSegment(c.sel, c.frames), c.expected);
    }
}

// ---- a test that succeeds ----

TEST_F(MakeTestFileTest, ConvertsTheSelectionIntoPreviewWavOwnedByThePreview)
{
    writeRampEntry();
    shared::declare().ProcessAborted = true; // left by a cancelled run
    // An older, longer test file is replaced, not written over.
    ASSERT_TRUE(testsupport::writeFile(testFile(), QByteArray(5 * 1024 * 1024, '\x33')));

    EXPECT_EQ(run(), TestOutcome::Shown);

    const shared::Declare &d = shared::declare();
    EXPECT_EQ(ownerSeen, &preview.window);
    EXPECT_TRUE(previewModeSeen);
    EXPECT_FALSE(outputsOnSeen) << "the output choices are locked during the conversion";
    EXPECT_FALSE(d.PreviewMode);
    EXPECT_FALSE(d.ProcessAborted);
    EXPECT_EQ(d.PreviewStart, 223807);
    EXPECT_EQ(d.PreviewEnd, 671422);
    EXPECT_EQ(d.OutputFile, testFile());
    EXPECT_EQ(d.InputFile, entry);
    EXPECT_EQ(d.TrackSeconds, 10);

    const QByteArray out = testsupport::readFile(testFile());
    ASSERT_EQ(out.size(), 1790504);
    EXPECT_EQ(dataSizeOf(out), 447615u * 4);
    EXPECT_EQ(frameAt(out, 0), std::make_pair(27199, 27199));
    EXPECT_EQ(frameAt(out, 447614), std::make_pair(16061, 16061));

    EXPECT_EQ(
        preview.calls,
        (std::vector<QString>{QStringLiteral("disableForTest"), QStringLiteral("openTestFile(%1)").arg(testFile()),
                              QStringLiteral("showTestFile")}));
    EXPECT_TRUE(preview.outputsOn());
    EXPECT_TRUE(messages().empty());
}

TEST_F(MakeTestFileTest, UsesTheMainWindowsOutputChoices)
{
    writeRampEntry();
    main.output = {1, 2, 1}; // Mono, 11 KHz, 8-bit

    EXPECT_EQ(run(), TestOutcome::Shown);

    const QByteArray out = testsupport::readFile(testFile());
    EXPECT_EQ(dataSizeOf(out), 111904u);
    EXPECT_EQ(out.size(), 44 + 111904);
    EXPECT_EQ(shared::declare().TrackSeconds, 10);
}

// ---- tests that end the preview ----

TEST_F(MakeTestFileTest, CancelClosesThePreviewWithTheOutputChoicesBackOn)
{
    writeRampEntry();
    cancelAtFirstBlock();

    EXPECT_EQ(run(), TestOutcome::Closed);

    const shared::Declare &d = shared::declare();
    EXPECT_EQ(preview.calls,
              (std::vector<QString>{QStringLiteral("disableForTest"), QStringLiteral("unloadAfterTest")}));
    EXPECT_EQ(preview.outputsEnabled, (std::vector<bool>{true, true})) << "on again before the unload";
    EXPECT_FALSE(QFile::exists(testFile()));
    EXPECT_FALSE(d.PreviewMode);
    EXPECT_TRUE(d.ProcessAborted);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, shared::GetLocalString(shared::txt::StopProcessing));
}

TEST_F(MakeTestFileTest, CompleteResultWithProcessAbortedClosesThePreview)
{
    writeRampEntry();
    // A cancel that came after the last block: the output is whole.
    atPoint = [](engine::DataProcessing &) { shared::declare().ProcessAborted = true; };

    EXPECT_EQ(run(), TestOutcome::Closed);

    EXPECT_EQ(preview.calls,
              (std::vector<QString>{QStringLiteral("disableForTest"), QStringLiteral("unloadAfterTest")}));
    EXPECT_FALSE(shared::declare().PreviewMode);
    EXPECT_TRUE(preview.outputsOn());
}

TEST_F(MakeTestFileTest, FailedConversionClosesThePreview)
{
    writeRampEntry();
    ASSERT_TRUE(QDir(work.path()).removeRecursively()); // the work folder vanished after the preview opened
    ModalScript::answerMessage(No);                     // the engine's retry question

    EXPECT_EQ(run(), TestOutcome::Closed);

    EXPECT_EQ(preview.calls,
              (std::vector<QString>{QStringLiteral("disableForTest"), QStringLiteral("unloadAfterTest")}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].style, 20);
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_FALSE(shared::declare().PreviewMode);
    EXPECT_TRUE(preview.outputsOn());
    EXPECT_FALSE(QFile::exists(testFile()));
}

TEST_F(MakeTestFileTest, ResultTooShortToShowClosesThePreview)
{
    // The header's byte rate makes 0.4 s of data last 10 s; the first
    // second of the slider is then a few frames.
    testsupport::WaveSpec w;
    w.data = rampFrames(17640);
    w.avgBytes = 7056;
    w.avgGiven = true;
    writeEntry(w.bytes());
    preview.sel = {0, 1, 10};
    preview.frames = 17640;
    ModalScript::answerMessage(1);

    EXPECT_EQ(run(), TestOutcome::Closed);

    EXPECT_EQ(preview.calls,
              (std::vector<QString>{QStringLiteral("disableForTest"), QStringLiteral("unloadAfterTest")}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, shared::GetLocalString(shared::txt::TooShortForTest));
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, shared::GetLocalString(shared::txt::Warning));
    EXPECT_EQ(messages()[0].owner, &preview.window);
}

TEST_F(MakeTestFileTest, ResultThePlayerCannotOpenClosesThePreview)
{
    writeRampEntry();
    preview.opens = false;

    EXPECT_EQ(run(), TestOutcome::Closed);

    EXPECT_EQ(preview.calls.back(), QStringLiteral("unloadAfterTest"));
    EXPECT_EQ(preview.calls.size(), 3u);
}

// ---- an older "Preview.wav" ----

// It is not deleted before the conversion: a whole new test file replaces
// it at the rename, and only that new file is handed to the window as the
// test's own; a cancelled test leaves it as it was, and "PREVIEW.WAV" is
// another file.
TEST_F(MakeTestFileTest, AnOlderTestFileStaysUntilTheNewOneReplacesIt)
{
    writeRampEntry();
    const QString upper = work.path() + QStringLiteral("/PREVIEW.WAV");
    ASSERT_TRUE(testsupport::writeFile(upper, "the user's"));
    ASSERT_TRUE(testsupport::writeFile(testFile(), QByteArray(5 * 1024 * 1024, '\x33')));

    cancelAtFirstBlock();
    EXPECT_EQ(run(), TestOutcome::Closed);
    EXPECT_EQ(testsupport::readFile(testFile()), QByteArray(5 * 1024 * 1024, '\x33'));
    EXPECT_TRUE(preview.kept.empty());

    atPoint = nullptr;
    EXPECT_EQ(run(), TestOutcome::Shown);
    EXPECT_EQ(QFileInfo(testFile()).size(), 1790504);
    EXPECT_EQ(preview.kept, std::vector<QString>{testFile()});
    EXPECT_EQ(testsupport::readFile(upper), QByteArray("the user's"));
}

} // namespace
