// The preview window's Audio test on the fake back end, with the real
// processing window on real files: the switch to "Preview.wav", playing it,
// the window that cannot be closed meanwhile, and every way the test ends.

#include "FocusKit.h"
#include "PreviewKit.h"
#include "RampKit.h"

#include "engine/DataProcessing.h"
#include "platform/core/FileFaults.h"
#include "platform/core/PartialOutput.h"
#include "shared/WindowRegistry.h"
#include "shared/core/TextNumbers.h"

#include <QChildEvent>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include <cctype>

using namespace previewkit;
using platform::ModalScript;

namespace {

using namespace rampkit;

uint32_t dataSizeOf(const QByteArray &wave)
{
    return uint32_t(uint8_t(wave[40])) | uint32_t(uint8_t(wave[41])) << 8 | uint32_t(uint8_t(wave[42])) << 16
        | uint32_t(uint8_t(wave[43])) << 24;
}

// Sees the processing window when the preview takes it as its child, and
// runs `atPoint` at each of its progress points.
class ProcessingWatch : public QObject {
public:
    std::function<void(engine::DataProcessing &, int)> atPoint;
    engine::DataProcessing *window = nullptr;
    int points = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ChildAdded)
            return false;
        auto *w = qobject_cast<engine::DataProcessing *>(static_cast<QChildEvent *>(event)->child());
        if (!w || w == window)
            return false;
        window = w;
        QObject::connect(w, &engine::DataProcessing::progressPointReached, w, [this, w](float) {
            if (atPoint)
                atPoint(*w, points);
            ++points;
        });
        return false;
    }
};

class AudioTestPreview : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        shared::Declare &d = shared::declare();
        d.TahomaInstalled = true;
        d.LChannel = d.RChannel = d.MChannel = shared::ModeKaraoke;
        d.HighQuality = false;
        // A work folder of its own, which a test can remove without the entry.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work")));
        d.WorkFolder = dir.filePath(QStringLiteral("work")) + QLatin1Char('/');
        main.window.show();
        shared::windows().MainWindow = &main.window;
    }
    void TearDown() override
    {
        shared::windows().MainWindow = nullptr;
        PreviewTest::TearDown();
    }

    // The 20 s entry open in the preview, the selection 5..15 set with the
    // window's own buttons.
    void openEntryWithSelection()
    {
        const QString path =
            write(QStringLiteral("entry.wav"), testsupport::makeWave(2, 44100, 16, rampFrames(EntryFrames)));
        ASSERT_NE(openFile(path, 20), nullptr);
        window->installEventFilter(&watch);
        select(5, 15);
        ASSERT_TRUE(ui().AudioTest->isEnabled());
    }
    QString testFile() const { return shared::declare().WorkFolder + QStringLiteral("Preview.wav"); }
    bool outputsOn() const
    {
        return main.isEnabled(Control::ChannelInfo) && main.isEnabled(Control::OutputSampleRate)
            && main.isEnabled(Control::OutputBitResolution) && main.isEnabled(Control::Config_Cmd);
    }
    // Lets the window's deferred deletion run.
    static void settleDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Plays from the start to the end of the file; the bytes handed to the device.
    QByteArray playToTheEnd(int seconds)
    {
        const size_t before = driver.devices().size();
        EXPECT_TRUE(press(ui().PlayAll));
        for (int i = 0; i < seconds * 10 + 20 && player.IsWaveOutOpen(); ++i)
            tick();
        EXPECT_FALSE(player.IsWaveOutOpen());
        const auto devices = driver.devices();
        EXPECT_EQ(devices.size(), before + 1);
        return devices.empty() ? QByteArray() : devices.back().handedOver;
    }

    ProcessingWatch watch;
};

TEST_F(AudioTestPreview, ShowsAndPlaysPreviewWav)
{
    openEntryWithSelection();
    ui().Balance->setValue(5);
    window->Balance_Scroll();
    ASSERT_NE(player.volume(), 0x7FFF7FFFu);
    // The test file is replaced, however long the old one.
    ASSERT_TRUE(testsupport::writeFile(testFile(), QByteArray(5 * 1024 * 1024, '\x33')));

    QWidget *owner = nullptr;
    bool outputsOnInside = true;
    bool closed = true;
    std::vector<bool> buttonsInside;
    std::vector<bool> movesInside;
    bool aboutInside = true;
    ASSERT_TRUE(main.isEnabled(Control::About_Cmd)) << "the preview leaves the about box's button usable";
    watch.atPoint = [&](engine::DataProcessing &w, int point) {
        if (point != 0)
            return;
        owner = w.parentWidget();
        outputsOnInside = outputsOn();
        closed = window->close();
        for (QPushButton *b : {ui().PlayAll, ui().CloseForm, ui().PlaySelection, ui().AudioTest, ui().Stop_It,
                               ui().Begin_Selection, ui().End_Selection})
            buttonsInside.push_back(b->isEnabled());
        // Nothing that starts a loop of its own inside the conversion.
        for (QWidget *w : std::initializer_list<QWidget *>{ui().FFWD, ui().RWD, ui().Next_Marker, ui().Previous_Marker,
                                                           ui().Slider1})
            movesInside.push_back(w->isEnabled());
        aboutInside = main.isEnabled(Control::About_Cmd);
    };
    ASSERT_TRUE(press(ui().AudioTest));

    // During the conversion.
    EXPECT_EQ(owner, window.data());
    EXPECT_FALSE(outputsOnInside);
    EXPECT_FALSE(closed) << "the close request is ignored while the test converts";
    EXPECT_EQ(buttonsInside, std::vector<bool>(7, false));
    EXPECT_EQ(movesInside, std::vector<bool>(5, false));
    EXPECT_FALSE(aboutInside);

    // The result.
    ASSERT_TRUE(window);
    const shared::Declare &d = shared::declare();
    EXPECT_FALSE(d.PreviewMode);
    EXPECT_TRUE(outputsOn());
    const QByteArray file = testsupport::readFile(testFile());
    ASSERT_EQ(file.size(), 1790504);
    EXPECT_EQ(statusText(), testFile() + QStringLiteral(" - 00:00:10 - [10 sec]"));
    EXPECT_EQ(d.TrackSeconds, 10);
    EXPECT_EQ(window->run().duration(), 10);
    EXPECT_EQ(ui().Slider1->minimum(), 0);
    EXPECT_EQ(ui().Slider1->maximum(), 10);
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(ui().Slider1->TickFrequency(), 0);
    EXPECT_FALSE(ui().Slider1->SelectRange());
    EXPECT_EQ(ui().Balance->value(), 0);
    EXPECT_EQ(player.volume(), 0x7FFF7FFFu);
    EXPECT_EQ(window->Volume, 32767);
    EXPECT_EQ(window->LeftVolume, 32767);
    EXPECT_EQ(window->RightVolume, 32767);
    EXPECT_TRUE(window->run().isTestFile());
    EXPECT_FALSE(window->run().selectionMode());
    EXPECT_EQ(d.InputFile, dir.filePath(QStringLiteral("entry.wav")));
    EXPECT_TRUE(ui().CloseForm->isEnabled());
    EXPECT_TRUE(ui().PlayAll->isEnabled());
    EXPECT_TRUE(ui().Stop_It->isEnabled());
    for (QPushButton *b : {ui().PlaySelection, ui().AudioTest, ui().Begin_Selection, ui().End_Selection})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(main.isEnabled(Control::JobList)) << "the main window stays locked";
    EXPECT_TRUE(main.isEnabled(Control::About_Cmd));
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui().FFWD, ui().RWD, ui().Next_Marker, ui().Previous_Marker, ui().Slider1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // The old selection, hidden, still colours the clock: 5 to 10 are yellow.
    ui().Slider1->setValue(7);
    window->UpdateClock();
    EXPECT_EQ(window->clockCells()[7], 101 + 7 + 11 + window->ClockStyle);
    ui().Slider1->setValue(0);
    window->UpdateClock();

    // Play sends Preview.wav's frames to the device, at the middle volume;
    // Play selection and Audio test stay off afterwards.
    EXPECT_EQ(playToTheEnd(10), playerkit::scaled(2, 44100, 16, file.mid(44), 0x7FFF7FFFu));
    EXPECT_FALSE(ui().PlaySelection->isEnabled());
    EXPECT_FALSE(ui().AudioTest->isEnabled());
    EXPECT_FALSE(ui().Begin_Selection->isEnabled());

    // Closing deletes the test file and puts the volume back to the middle.
    ui().Balance->setValue(-3);
    window->Balance_Scroll();
    ASSERT_TRUE(press(ui().CloseForm));
    settleDeletions();
    EXPECT_FALSE(window);
    EXPECT_FALSE(QFile::exists(testFile()));
    EXPECT_EQ(player.volume(), 0x7FFF7FFFu);
    EXPECT_TRUE(main.isEnabled(Control::JobList));
}

TEST_F(AudioTestPreview, MonoEightBitElevenKilohertzResultPlays)
{
    main.output = {1, 2, 1};
    openEntryWithSelection();
    ASSERT_TRUE(press(ui().AudioTest));
    ASSERT_TRUE(window);
    const QByteArray file = testsupport::readFile(testFile());
    EXPECT_EQ(dataSizeOf(file), 111904u);
    EXPECT_TRUE(ui().StatusBar1->currentMessage().endsWith(QStringLiteral(" - [10 sec]")));
    const QByteArray played = playToTheEnd(10);
    EXPECT_EQ(played, playerkit::scaled(1, 11025, 8, file.mid(44), 0x7FFF7FFFu));
    EXPECT_EQ(driver.devices().back().format.Channels, 1);
    EXPECT_EQ(driver.devices().back().format.BitsPerSample, 8);
    EXPECT_EQ(driver.devices().back().format.SamplesPerSec, 11025u);
}

TEST_F(AudioTestPreview, ClickSoundsAndProcessingWindowOverAMinimisedMainWindow)
{
    openEntryWithSelection();
    main.window.showMinimized();
    bool visible = false;
    watch.atPoint = [&](engine::DataProcessing &w, int point) {
        if (point == 0)
            visible = w.isVisible();
    };
    const int before = clicks();
    ASSERT_TRUE(press(ui().AudioTest));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(window->run().isTestFile());
}

// ---- tests that close the preview ----

struct EndCase {
    const char *name;
    // Arranges the end: the scripted answers, the work folder, the hook.
    std::function<void(ProcessingWatch &, const QString &workFolder)> arrange;
    std::vector<int> styles; // of the boxes shown, in order
    bool aborted;            // ProcessAborted afterwards
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

class AudioTestEnding : public AudioTestPreview, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AudioTestEnding, ClosesThePreviewAndUnlocks)
{
    const EndCase &c = GetParam();
    openEntryWithSelection();
    c.arrange(watch, dir.filePath(QStringLiteral("work")));

    ASSERT_TRUE(press(ui().AudioTest));
    settleDeletions();

    EXPECT_FALSE(window) << "the preview has closed";
    EXPECT_TRUE(main.isEnabled(Control::JobList));
    EXPECT_TRUE(main.isEnabled(Control::Preview));
    EXPECT_TRUE(outputsOn());
    EXPECT_FALSE(QFile::exists(testFile()));
    EXPECT_FALSE(shared::declare().PreviewMode);
    EXPECT_EQ(shared::declare().ProcessAborted, c.aborted);
    std::vector<int> styles;
    for (const auto &b : boxes())
        styles.push_back(b.style);
    EXPECT_EQ(styles, c.styles);
}

INSTANTIATE_TEST_SUITE_P(Endings, AudioTestEnding,
                         ::testing::Values(
                             // Cancel confirmed after the first 1 MiB block.
                             EndCase{"Cancel",
                                     [](ProcessingWatch &watch, const QString &) {
                                         ModalScript::answerMessage(Yes);
                                         watch.atPoint = [](engine::DataProcessing &w, int point) {
                                             if (point == 0)
                                                 QTimer::singleShot(0, w.cancelButton(), &QPushButton::click);
                                         };
                                     },
                                     {308},
                                     true},
                             // The program told to end after the first block: stopped as by
                             // Cancel, without its question.
                             EndCase{"ProgramEnding",
                                     [](ProcessingWatch &watch, const QString &) {
                                         watch.atPoint = [](engine::DataProcessing &, int point) {
                                             EXPECT_EQ(point, 0) << "the conversion went on";
                                             shared::declare().EndRequested = true;
                                         };
                                     },
                                     {},
                                     true},
                             // A cancel that came too late: the result is whole, yet aborted.
                             EndCase{"complete but aborted",
                                     [](ProcessingWatch &watch, const QString &) {
                                         watch.atPoint = [](engine::DataProcessing &, int) {
                                             shared::declare().ProcessAborted = true;
                                         };
                                     },
                                     {},
                                     true},
                             // The work folder vanished after the preview opened: the engine's
                             // retry question, answered No.
                             EndCase{"work folder removed",
                                     [](ProcessingWatch &, const QString &workFolder) {
                                         ASSERT_TRUE(QDir(workFolder).removeRecursively());
                                         ModalScript::answerMessage(No);
                                     },
                                     {20},
                                     true}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(AudioTestPreview, ResultTooShortToShowClosesThePreview)
{
    // The header announces 10 s; the file holds 0.4 s.
    testsupport::WaveSpec w;
    w.data = rampFrames(17640);
    w.dataSize = 10 * 176400;
    w.dataSizeGiven = true;
    const QString path = write(QStringLiteral("short.wav"), w.bytes());
    ASSERT_NE(openFile(path, 10), nullptr);
    select(0, 1);
    ModalScript::answerMessage(1);

    ASSERT_TRUE(press(ui().AudioTest));
    settleDeletions();

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, shared::GetLocalString(shared::txt::TooShortForTest));
    EXPECT_EQ(boxes()[0].style, 48);
    EXPECT_FALSE(window);
    EXPECT_TRUE(main.isEnabled(Control::JobList));
    EXPECT_TRUE(outputsOn());
    EXPECT_FALSE(QFile::exists(testFile()));
}

// While a test result is shown, the window holds it and a record names it:
// a kill then leaves it to the next start's clean-up (which removes only a
// file so recorded), and closing deletes it with its record.
TEST_F(AudioTestPreview, TheTestResultIsHeldAndRecordedWhileShown)
{
    openEntryWithSelection();
    const QString records = platform::partialRecordFolder();
    ASSERT_TRUE(press(ui().AudioTest));
    ASSERT_TRUE(window && window->run().isTestFile());
    ASSERT_EQ(QDir(records).entryList(QDir::Files).size(), 1);
    // Held: a start now (another instance) leaves it and its record.
    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 0);
    EXPECT_TRUE(QFile::exists(testFile()));
    EXPECT_EQ(QDir(records).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(press(ui().CloseForm));
    settleDeletions();
    EXPECT_FALSE(QFile::exists(testFile()));
    EXPECT_TRUE(QDir(records).entryList(QDir::Files).isEmpty());
}

// Pressed with the keyboard, the audio test holds the window while it
// converts; once the result is shown the focus is back where the user left
// it: on Audio test when it stays on, else on the next control in Tab
// order, never thrown onto the Track time slider.
TEST_F(AudioTestPreview, TheKeyboardComesBackToTheAudioTestButtonAfterTheTest)
{
    openEntryWithSelection();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    focuskit::tabTo(ui().AudioTest);
    ASSERT_EQ(focuskit::focusName(), QStringLiteral("AudioTest"));

    focuskit::key(Qt::Key_Space);
    pump();
    focuskit::settle();

    ASSERT_TRUE(window);
    ASSERT_TRUE(window->run().isTestFile()) << "the test's result is shown";
    EXPECT_EQ(QApplication::activeWindow(), window.data()) << "the processing window gave the keyboard back";
    QWidget *expected = ui().AudioTest;
    while (expected && !expected->isEnabled())
        expected = expected->nextInFocusChain();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(focuskit::nameOf(window->focusWidget()), focuskit::nameOf(expected));
    EXPECT_EQ(focuskit::focusName(), focuskit::nameOf(expected));
    EXPECT_NE(window->focusWidget(), ui().Slider1);
}

} // namespace
