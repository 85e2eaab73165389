/*
 * Runs conversions through the processing window and checks what the user sees and what stays on
 * disk: captions, colours, bar, remaining time, cancel question, error box, ownership and stored
 * position. Most tests build a request, pass it to load with a callback that runs at the progress
 * points, and then examine the recorded points, the shared ProcessAborted flag and the output
 * file. Answers for message boxes are scripted before load, because the boxes come up while it
 * runs. The bar and remaining-time tests skip load: they construct a window on the fixture's clock
 * and call stepStarted, progressPoint and Chrono_Timer themselves, so time moves by exact amounts.
 */
#include "ClickByName.h"
#include "WindowFixtures.h"

#include "PaintCounter.h"
#include "platform/core/RegistryStore.h"
#include "shared/WindowRegistry.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using namespace enginetest;
using platform::ModalScript;

namespace {

constexpr int Yes = 6, No = 7;

class Window : public WindowTest {
protected:
    // Two MiB of 16-bit stereo give two progress points per step, at 0.5 and 1.0, so a
    // high-quality run of three steps has six points, numbered 0 to 5. The tests that act at a
    // given point rely on this size. The file names go into the shared state as well as into the
    // request.
    engine::ConversionRequest twoBlocks(bool highQuality)
    {
        const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pattern(2 * 1048576)));
        auto r = request(in, path("out.wav"));
        r.highQuality = highQuality;
        shared::declare().InputFile = r.inputFile;
        shared::declare().OutputFile = r.outputFile;
        return r;
    }
    int cancelQuestions() const
    {
        // Counts by prompt text, so an error box among the records is not taken for a cancel
        // question.
        int n = 0;
        for (const auto &rec : ModalScript::records())
            n += rec.prompt == QStringLiteral("Would you like to stop the current process ?") ? 1 : 0;
        return n;
    }
};

// What a screen reader finds while the steps run: the bar named by the
// step it shows, and no empty remaining time before the first second.
TEST_F(Window, AScreenReaderFollowsTheSteps)
{
    load(twoBlocks(true), [&](int i) {
        auto *bar = const_cast<controls::ProgressBar *>(&window->bar());
        // Step captions begin with a space, which the accessible name does not have, hence the
        // trim.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), window->windowTitle().trimmed())
            << i;
        EXPECT_EQ(testsupport::unnamedControls(window.get()), QStringList()) << i;
        auto *time = window->findChild<QLabel *>(QStringLiteral("Message"));
        if (i == 0) {
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(time)->state().invisible) << "nothing to read yet";
            window->Chrono_Timer(); // a second later
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(time)->state().invisible);
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(time)
                            ->text(QAccessible::Name)
                            .startsWith(QStringLiteral("Remaining time")));
        }
    });
    // The checks above sit in the callback and would pass unnoticed if no point were reached; the
    // count proves they ran.
    ASSERT_EQ(seen.size(), 6u);
}

TEST_F(Window, ShowsEachStep)
{
    load(twoBlocks(true), [&](int i) {
        // The display written between points is cleared by the next step.
        if (i == 1)
            window->Chrono_Timer();
    });
    EXPECT_FALSE(shared::declare().ProcessAborted);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(testsupport::unnamedControls(window.get()).join(QStringLiteral(", ")).toStdString(), "");
    ASSERT_EQ(seen.size(), 6u);
    const char *captions[] = {" Processing - [Step 1/3]", " Scanning maximum - [Step 2/3]",
                              " Performing dynamic maximization - [Step 3/3]"};
    // Dark blue, teal, maroon as colour numbers 0x00BBGGRR.
    const platform::WinColor colours[] = {0x800000, 0x808000, 0x000080};
    // i / 2 picks the step and i % 2 the block within it: point 3 is the second block of the peak
    // search, so it has caption 1 and value 1.0.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].caption, QString::fromLatin1(captions[i / 2]));
        EXPECT_EQ(seen[i].colour, colours[i / 2]);
        EXPECT_EQ(seen[i].value, i % 2 == 0 ? 0.5f : 1.0f);
        EXPECT_EQ(seen[i].barValue, seen[i].value);
        EXPECT_TRUE(seen[i].cancelEnabled);
    }
    // Point 2 is the first of the second step; the time written at point 1 must be gone by then.
    EXPECT_EQ(seen[2].message, QString());
    EXPECT_EQ(window->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(QFile(path("out.wav")).size(), 44 + 2 * 1048576);
}

TEST_F(Window, CaptionBeforeTheFirstStep)
{
    engine::DataProcessing w(&clock);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DSP - Digital Signal Processing"));
}

TEST_F(Window, TheBarIsTheProgramsProgressBarFromZeroToOne)
{
    engine::DataProcessing w(&clock);
    auto *bar = w.findChild<controls::ProgressBar *>(QStringLiteral("ProgressBar1"));
    ASSERT_EQ(bar, &w.bar());
    EXPECT_EQ(bar->Min(), 0.0f);
    EXPECT_EQ(bar->Max(), 1.0f);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::vector<QString> changes;
    QObject::connect(bar, &controls::ProgressBar::PropertyChanged, bar,
                     [&](const QString &n) { changes.push_back(n); });
    testsupport::PaintCounter counter;
    bar->installEventFilter(&counter);
    int paintsAtPoint = -1;
    // Stores the paint count at the moment the point is announced, which tells drawing done by the
    // setters from painting done by later events.
    QObject::connect(&w, &engine::DataProcessing::progressPointReached, &w, [&] { paintsAtPoint = counter.paints; });

    // No event runs inside a step start, nor before the point's pump: the bar
    // is drawn by the setters themselves.
    w.stepStarted(engine::StepStart{265, engine::colours::Resampling, 2, QStringLiteral("/4"), false});
    EXPECT_EQ(bar->ForeColor(), 0x800080u);
    EXPECT_EQ(bar->Value(), 0.0f);
    // One paint for the colour and one for the value, since each setter draws at once.
    EXPECT_GE(counter.paints, 2);
    counter.paints = 0;
    // Exactly 40 ms after the step start drew the bar, which is enough for the next point to be
    // drawn.
    clock.now += 0.040;
    w.progressPoint(float(1.0 / 3));
    EXPECT_EQ(bar->Value(), float(1.0 / 3));
    EXPECT_GE(paintsAtPoint, 1);
    EXPECT_EQ(changes,
              (std::vector<QString>{QStringLiteral("ForeColor"), QStringLiteral("Value"), QStringLiteral("Value")}));

    // Points closer than 40 ms to the last drawing set the value and draw
    // nothing, events included; the step's last point is drawn.
    counter.paints = 0;
    clock.now += 0.039;
    w.progressPoint(0.5f);
    EXPECT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(counter.paints, 0);
    // The clock has not moved since the skipped point, so it is the value 1.0 that lets this one
    // through.
    w.progressPoint(1.0f);
    EXPECT_EQ(bar->Value(), 1.0f);
    EXPECT_GE(paintsAtPoint, 1);
}

// One reading of the remaining time: seconds since whole second 1000, the bar's value then, and
// the text expected.
struct Tick {
    double elapsed;
    float value;
    const char *shown;
};

class Ticks : public Window, public ::testing::WithParamInterface<Tick> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Tick.
void PrintTo(const Tick &t, std::ostream *os)
{
    *os << t.elapsed << "s_at_" << t.value;
}

// The remaining time is elapsed * (1 - value) / value, cut to whole seconds: 30 s at 0.25 leaves
// 90 s, shown as 00:01:30. The float nearest 1/3 is slightly above it, so 100 s leaves just under
// 200 s and shows 00:03:19, not 00:03:20. A value of 0 has no estimate and shows zero.
TEST_P(Ticks, RemainingTime)
{
    const Tick t = GetParam();
    engine::DataProcessing w(&clock);
    // Were the fraction kept, 30 s at 0.25 would count as 29.6 s and show 00:01:28.
    clock.now = 1000.4; // the step starts at whole second 1000
    w.stepStarted(engine::StepStart{105, engine::colours::Generation, 1, QStringLiteral("/1"), true});
    w.progressPoint(t.value);
    clock.now = 1000 + t.elapsed;
    w.Chrono_Timer();
    EXPECT_EQ(w.messageText(), QString::fromLatin1(t.shown));
}

INSTANTIATE_TEST_SUITE_P(Display, Ticks,
                         ::testing::Values(Tick{100, float(1.0 / 3), "Remaining time 00:03:19"},
                                           Tick{30, 0.25f, "Remaining time 00:01:30"},
                                           Tick{12, 0.0f, "Remaining time 00:00:00"},
                                           Tick{40000, 0.5f, "Remaining time 11:06:40"},
                                           Tick{0, 1.0f, "Remaining time 00:00:00"}));

class CancelDuring : public Window, public ::testing::WithParamInterface<int> {};

// The click is queued at the first point of a step and answered before the next point, so a cancel
// at point 2 leaves three points seen. The output is gone even when generation had already
// finished.
TEST_P(CancelDuring, YesStopsAndDeletes)
{
    const int point = GetParam(); // 0 generation, 2 peak search, 4 gain
    ModalScript::answerMessage(Yes);
    load(twoBlocks(true), [&](int i) {
        if (i == point)
            queueClick();
    });
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    EXPECT_EQ(seen.size(), size_t(point + 1));
    ASSERT_EQ(cancelQuestions(), 1);
    const auto &q = ModalScript::records().back();
    EXPECT_EQ(q.style, 4 + 48 + 256);
    EXPECT_EQ(q.title, QStringLiteral("Sonvarik"));
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelDuring, ::testing::Values(0, 2, 4));

TEST_F(Window, CancelAnsweredNoChangesNothing)
{
    load(twoBlocks(true));
    // The bytes of an undisturbed run, against which the questioned run is compared.
    const QByteArray clean = testsupport::readFile(path("out.wav"));
    // Drops the first run's points, so that the count below is the second run's.
    seen.clear();
    ModalScript::answerMessage(No);
    load(twoBlocks(true), [&](int i) {
        if (i == 2)
            queueClick();
    });
    EXPECT_FALSE(shared::declare().ProcessAborted);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(testsupport::readFile(path("out.wav")), clean);
}

// The second click is already waiting when the first one's question is answered No; it must not
// raise another.
TEST_F(Window, TwoQueuedClicksAskOnce)
{
    ModalScript::answerMessage(No);
    load(twoBlocks(false), [&](int i) {
        if (i == 0) {
            queueClick();
            queueClick();
        }
    });
    EXPECT_EQ(cancelQuestions(), 1);
    EXPECT_FALSE(shared::declare().ProcessAborted);
}

TEST_F(Window, ClickAfterTheLoadDoesNotAbort)
{
    load(twoBlocks(false));
    window->cancelButton()->click(); // no question: nothing is running
    // Delivers whatever the click may have queued, so a late question would be caught below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shared::declare().ProcessAborted);
    EXPECT_TRUE(QFile::exists(path("out.wav")));
    EXPECT_EQ(cancelQuestions(), 0);
}

TEST_F(Window, CloseDuringTheLoadIsIgnored)
{
    // Starts as true so that the test fails if the callback never runs; QWidget::close returns
    // false when the window refuses to close.
    bool closed = true;
    load(twoBlocks(false), [&](int i) {
        if (i == 0)
            closed = window->close();
    });
    EXPECT_FALSE(closed);
    EXPECT_FALSE(shared::declare().ProcessAborted);
}

TEST_F(Window, FailureShowsTheErrorBoxAndAborts)
{
    // The length 16 is given because the literal holds zero bytes, at which a plain C string would
    // end.
    const QString in = writeInput(QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) + QByteArray(20, '\0'));
    ModalScript::answerMessage(1);
    load(request(in, path("out.wav")));
    EXPECT_TRUE(shared::declare().ProcessAborted);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].title, QStringLiteral("Sonvarik - Error during digital waveform generation"));
}

TEST_F(Window, HiddenWhileTheMainWindowIsMinimised)
{
    main->showMinimized();
    bool visible = true;
    load(twoBlocks(false), [&](int) { visible = window->isVisible(); });
    EXPECT_FALSE(visible);
    EXPECT_FALSE(shared::declare().ProcessAborted);
    EXPECT_TRUE(QFile::exists(path("out.wav")));
}

// With the preview as owner, the minimised main window no longer hides the processing window,
// unlike in the test above.
TEST_F(Window, OwnedByThePreviewInAnAudioTest)
{
    main->showMinimized();
    QWidget preview;
    preview.show();
    shared::windows().PreviewWindow = &preview;
    shared::declare().PreviewMode = true;
    auto r = twoBlocks(false);
    r.previewMode = true;
    r.previewStart = 0;
    r.previewEnd = 1000;
    QWidget *parent = nullptr;
    bool visible = false;
    load(r, [&](int) {
        parent = window->parentWidget();
        visible = window->isVisible();
    });
    EXPECT_EQ(parent, &preview);
    EXPECT_TRUE(visible);
    // Positions 0 to 1000 are 1000 stereo frames of 4 bytes each, after the 44-byte header.
    EXPECT_EQ(QFile(path("out.wav")).size(), 44 + 4000);
    // Unload must let go of the parent: a QWidget deletes its children, and the local preview is
    // destroyed at the end of this test while the fixture still holds the window.
    window->Unload();
    EXPECT_EQ(window->parentWidget(), nullptr);
}

TEST_F(Window, CancelUsableWithTheMainWindowDisabled)
{
    // The content and the menu bar are disabled one by one; the main window itself, which is the
    // parent of the processing window, is left alone.
    main->centralWidget()->setEnabled(false);
    main->menuBar()->setEnabled(false);
    ModalScript::answerMessage(Yes);
    load(twoBlocks(false), [&](int i) {
        if (i == 0)
            queueClick();
    });
    EXPECT_TRUE(seen[0].cancelEnabled);
    EXPECT_EQ(window->parentWidget(), main.get());
    EXPECT_TRUE(shared::declare().ProcessAborted);
}

TEST_F(Window, CentredWithoutAStoredPosition)
{
    load(twoBlocks(false));
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(window->pos().x(), s.x() + (s.width() - window->frameGeometry().width()) / 2, 1);
    EXPECT_NEAR(window->pos().y(), s.y() + (s.height() - window->frameGeometry().height()) / 2, 1);
    window->Unload();
    // Positions are stored at 15 units to the pixel.
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "DSPLeft"), QString::number(window->pos().x() * 15));
}

// 40000 is beyond a signed 16-bit number and no multiple of 15. Recomputed from pixel 2667 it
// would become 40005, so an unmoved window has to write back the number it was given.
TEST_F(Window, LargePositionSurvivesUnloadAndLoad)
{
    shared::declare().DSPTop = 300;
    shared::declare().DSPLeft = 40000;
    load(twoBlocks(false));
    // To the nearest pixel: 2666.67 -> 2667.
    EXPECT_EQ(window->pos(), QPoint(2667, 20));
    window->Unload();
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "DSPLeft"), QStringLiteral("40000"));
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "DSPTop"), QStringLiteral("300"));
    EXPECT_EQ(shared::declare().DSPLeft, 40000);
    load(twoBlocks(false));
    EXPECT_EQ(window->pos(), QPoint(2667, 20));
}

// The minimised main window keeps this one hidden throughout, yet the position given in the shared
// state still reaches the settings.
TEST_F(Window, UnloadWritesThePositionEvenWhenNeverShown)
{
    main->showMinimized();
    shared::declare().DSPTop = 1500;
    shared::declare().DSPLeft = 3000;
    load(twoBlocks(false));
    window->Unload();
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "DSPTop"), QStringLiteral("1500"));
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "DSPLeft"), QStringLiteral("3000"));
}

} // namespace
