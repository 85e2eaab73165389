// The main window's layout: the pure function on worked sizes, and the
// window resized, maximised and minimised offscreen; the caption of a
// minimised playback; the first folder scan.

#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "mainwindow/core/MainLayout.h"
#include "platform/core/ProgramFolder.h"
#include "shared/MainWindowHook.h"

#include <QApplication>
#include <QGroupBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using mainwindow::layoutMain;
using mainwindow::MainCtl;
using mainwindow::MainRects;
using mainwindow::PixelRect;

const PixelRect &at(const MainRects &rects, MainCtl c)
{
    return rects[size_t(c)];
}

std::string show(const PixelRect &r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) + " "
        + std::to_string(r.height);
}

TEST(MainLayout, AtTheDesignSizeEveryControlStaysOnItsDesignRectangle)
{
    const MainRects rects = layoutMain(632, 434);
    for (size_t i = 0; i < mainwindow::MainCtlCount; ++i) {
        const auto c = MainCtl(i);
        SCOPED_TRACE(i);
        const mainwindow::TwipsRect t = mainwindow::designRect(c);
        PixelRect expected{t.left / 15, t.top / 15, t.width / 15, t.height / 15};
        if (c == MainCtl::NoWaveFile)
            expected = at(rects, MainCtl::FileList);
        if (c == MainCtl::NoJobFile)
            expected = at(rects, MainCtl::JobList);
        EXPECT_EQ(show(rects[i]), show(expected));
    }
    EXPECT_EQ(show(at(rects, MainCtl::NoWaveFile)), "8 16 377 129");
    EXPECT_EQ(show(at(rects, MainCtl::NoJobFile)), "184 16 425 121");
}

struct Expected {
    MainCtl control;
    const char *wide; // at 1264 x 434
    const char *tall; // at 632 x 868
};

const Expected kWorked[] = {
    {MainCtl::DriveList, "8 16 402 21", "8 16 201 21"},
    {MainCtl::FolderFrame, "16 56 434 129", "8 56 217 386"},
    {MainCtl::FileFrame, "464 0 786 185", "232 0 393 442"},
    {MainCtl::FileList, "16 16 754 129", "8 16 377 386"},
    {MainCtl::NoWaveFile, "16 16 754 129", "8 16 377 386"},
    {MainCtl::TagAll, "68 152 73 25", "16 409 73 25"},
    {MainCtl::JobFrame, "16 192 1234 177", "8 449 617 354"},
    // Its design top is 1875 twips (125 px) in a frame of 2295 (153 px).
    {MainCtl::OutputBitResolution, "16 125 306 21", "8 270 153 21"},
    {MainCtl::JobList, "368 16 850 121", "184 16 425 298"},
    {MainCtl::NoJobFile, "368 16 850 121", "184 16 425 298"},
    {MainCtl::JukeBox_Cmd, "1056 144 97 25", "504 321 97 25"},
    {MainCtl::ExecFrame, "16 376 610 49", "8 810 305 49"},
    {MainCtl::Quit, "388 20 105 25", "168 20 105 25"},
};

TEST(MainLayout, DoubleWidthAndDoubleHeightGiveTheWorkedRectangles)
{
    const MainRects wide = layoutMain(1264, 434);
    const MainRects tall = layoutMain(632, 868);
    for (const Expected &e : kWorked) {
        SCOPED_TRACE(int(e.control));
        EXPECT_EQ(show(at(wide, e.control)), e.wide);
        EXPECT_EQ(show(at(tall, e.control)), e.tall);
    }
}

// What holds at any size the window may take.
TEST(MainLayout, FramesKeepTheirEdgesAndButtonsTheirSizeAtAnySize)
{
    const std::pair<int, int> sizes[] = {{632, 434}, {633, 435}, {700, 500}, {800, 577}, {1001, 777}, {1920, 1053}};
    for (const auto &[w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const MainRects r = layoutMain(w, h);
        // The bottom frames keep their distance from the bottom edge.
        EXPECT_EQ(at(r, MainCtl::ExecFrame).top, h - 58);
        EXPECT_EQ(at(r, MainCtl::MainFrame).top, h - 58);
        // The folder frame's bottom is level with the file frame's.
        EXPECT_EQ(at(r, MainCtl::FolderFrame).top + at(r, MainCtl::FolderFrame).height,
                  at(r, MainCtl::FileFrame).top + at(r, MainCtl::FileFrame).height);
        // The playlist frame follows the file frame at its design distance.
        EXPECT_EQ(at(r, MainCtl::JobFrame).top, at(r, MainCtl::FileFrame).height + 7);
        // The notices cover their lists.
        EXPECT_EQ(show(at(r, MainCtl::NoWaveFile)), show(at(r, MainCtl::FileList)));
        EXPECT_EQ(show(at(r, MainCtl::NoJobFile)), show(at(r, MainCtl::JobList)));
        // Picture buttons keep their size; DriveList keeps its left.
        for (const MainCtl c : {MainCtl::TagAll, MainCtl::PlaySelection0, MainCtl::PlaySelection1, MainCtl::UnSelect,
                                MainCtl::EmptyList, MainCtl::Preview, MainCtl::JukeBox_Cmd, MainCtl::Config_Cmd,
                                MainCtl::Start, MainCtl::About_Cmd, MainCtl::Quit}) {
            const mainwindow::TwipsRect t = mainwindow::designRect(c);
            EXPECT_EQ(at(r, c).width, t.width / 15);
            EXPECT_EQ(at(r, c).height, t.height / 15);
        }
        EXPECT_EQ(at(r, MainCtl::DriveList).left, 8);
        // The status bar is no part of the layout.
        EXPECT_EQ(show(at(r, MainCtl::StatusBar)), "0 417 632 17");
    }
}

// ---- the window ----------------------------------------------------------

using mainwindow::Main;
using platform::ModalRecord;
using platform::ModalScript;

class MainLayoutWindow : public browserkit::RealMainTest {
protected:
    // Every laid-out control against the function for the area's size.
    static void expectLaidOut(Main &m)
    {
        const QSize area = m.ui().DesignArea->size();
        const MainRects rects = layoutMain(area.width(), area.height());
        const std::pair<MainCtl, QWidget *> controls[] = {
            {MainCtl::DriveFrame, m.ui().DriveFrame},
            {MainCtl::DriveList, m.ui().DriveList},
            {MainCtl::FolderList, m.ui().FolderList},
            {MainCtl::FileFrame, m.ui().FileFrame},
            {MainCtl::FileList, m.ui().FileList},
            {MainCtl::NoWaveFile, m.ui().NoWaveFile},
            {MainCtl::TagAll, m.ui().TagAll},
            {MainCtl::JobFrame, m.ui().JobFrame},
            {MainCtl::OutInfoFrame, m.ui().OutInfoFrame},
            {MainCtl::ChannelInfo, m.ui().ChannelInfo},
            {MainCtl::JobList, m.ui().JobList},
            {MainCtl::NoJobFile, m.ui().NoJobFile},
            {MainCtl::Preview, m.ui().Preview},
            {MainCtl::ExecFrame, m.ui().ExecFrame},
            {MainCtl::MainFrame, m.ui().MainFrame},
            {MainCtl::Quit, m.ui().Quit},
        };
        for (const auto &[c, widget] : controls) {
            const PixelRect &r = at(rects, c);
            EXPECT_EQ(widget->geometry(), QRect(r.left, r.top, r.width, r.height))
                << widget->objectName().toStdString() << " at " << area.width() << "x" << area.height();
        }
        const QStatusBar *bar = m.ui().StatusBar;
        EXPECT_EQ(bar->geometry(), QRect(0, area.height() - bar->height(), area.width(), bar->height()));
    }
};

// Notes whether a resize of the watched control came with the window locked.
class LockSpy : public QObject {
public:
    explicit LockSpy(QWidget *window)
        : m_window(window)
    {}
    int resizes = 0;
    int resizesLocked = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            ++resizes;
            if (shared::lockedWindow() == m_window)
                ++resizesLocked;
        }
        return false;
    }

private:
    QWidget *m_window;
};

TEST_F(MainLayoutWindow, ResizedAndMaximisedTheWindowShowsTheFunctionsRectangles)
{
    Main m(options());
    m.load();
    m.showWindow();
    QApplication::processEvents();
    EXPECT_EQ(m.ui().DesignArea->size(), QSize(632, 434));
    expectLaidOut(m);

    LockSpy spy(&m);
    m.ui().FileFrame->installEventFilter(&spy);
    m.resize(m.width() + 77, m.height() + 51);
    QApplication::processEvents();
    EXPECT_EQ(m.ui().DesignArea->size(), QSize(709, 485));
    expectLaidOut(m);
    EXPECT_GT(spy.resizes, 0);
    EXPECT_EQ(spy.resizesLocked, spy.resizes); // drawing locked while the controls move
    EXPECT_EQ(shared::lockedWindow(), nullptr);

    m.showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(m.isMaximized());
    EXPECT_GT(m.ui().DesignArea->width(), 709);
    expectLaidOut(m);

    m.showNormal();
    QApplication::processEvents();
    expectLaidOut(m);
}

// A frame's border and caption are the frame's own: no picture button of
// the main window covers them, at the design size or enlarged.
TEST_F(MainLayoutWindow, PictureButtonsStayInsideTheirFramesBorders)
{
    Main m(options());
    m.load();
    m.showWindow();
    QApplication::processEvents();
    for (const QSize grow : {QSize(0, 0), QSize(150, 90)}) {
        m.resize(m.size() + grow);
        QApplication::processEvents();
        for (controls::GraphicButton *button : m.findChildren<controls::GraphicButton *>()) {
            auto *frame = qobject_cast<QGroupBox *>(button->parentWidget());
            if (!frame || !button->isVisibleTo(&m))
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect inside =
                frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, frame);
            EXPECT_TRUE(inside.contains(button->geometry()))
                << button->objectName().toStdString() << " in " << frame->objectName().toStdString() << ": "
                << button->geometry().y() << "+" << button->geometry().height() << " against " << inside.y() << "+"
                << inside.height() << ", window grown by " << grow.width() << "x" << grow.height();
        }
    }
}

TEST_F(MainLayoutWindow, MinimisedNothingMoves)
{
    Main m(options());
    m.load();
    m.showWindow();
    m.resize(m.width() + 100, m.height() + 100);
    QApplication::processEvents();
    const QRect before = m.ui().JobFrame->geometry();
    LockSpy spy(&m);
    m.ui().JobFrame->installEventFilter(&spy);

    m.showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(m.isMinimized());
    EXPECT_EQ(spy.resizes, 0);
    EXPECT_EQ(m.ui().JobFrame->geometry(), before);
    EXPECT_EQ(shared::lockedWindow(), nullptr);

    m.showNormal();
    QApplication::processEvents();
    expectLaidOut(m);
}

TEST_F(MainLayoutWindow, MinimisedWhilePlayingShowsTheFileAndRestoredTheCaption)
{
    Main m(options());
    m.load();
    m.showWindow();
    const QString caption = m.windowTitle();

    // No playback: minimising changes nothing.
    m.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), caption);
    m.showNormal();
    QApplication::processEvents();

    m.MciPlaying = true;
    m.PlayingFile = QStringLiteral("/music/Rock & Roll.wav");
    m.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - /music/Rock & Roll.wav"));
    EXPECT_EQ(m.SavedCaption, caption);

    m.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), caption);
    EXPECT_TRUE(m.SavedCaption.isEmpty());

    // Twice in a row: the caption put aside is the window's own each time.
    m.showMinimized();
    QApplication::processEvents();
    m.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), caption);
}

// ---- the first folder scan -------------------------------------------------

class FirstScan : public MainLayoutWindow {
protected:
    void SetUp() override
    {
        MainLayoutWindow::SetUp();
        // A folder whose scan asks the not-compatible question once, when
        // unsupported files are not hidden.
        shown = folder(QStringLiteral("shown"));
        write(shown + QStringLiteral("/a.wav"), browserkit::aWav());
        write(shown + QStringLiteral("/mono.wav"), testsupport::silentWave(1, 44100, 16, 88200));
        m_previousFolder = QDir::currentPath();
        // The folder list starts on the current folder.
        QDir::setCurrent(shown);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousFolder);
        MainLayoutWindow::TearDown();
    }
    static int notCompatibleBoxes()
    {
        int n = 0;
        for (const ModalRecord &r : ModalScript::records())
            n += r.objectName == QLatin1String("NotCompatible");
        return n;
    }
    QString shown;
    QString m_previousFolder;
};

TEST_F(FirstScan, TheFirstShowingScansOnceAndAResizeDuringThatScanStartsNoOther)
{
    Main m(options());
    m.load();
    // Unsupported files are asked about (the load read the default).
    shared::declare().HideNonSupported = false;
    // The load's own size changes ran without the flag.
    m.resize(m.width() + 10, m.height() + 10);
    EXPECT_EQ(notCompatibleBoxes(), 0);
    EXPECT_EQ(m.ui().FileList->topLevelItemCount(), 0);

    shared::declare().FirstScanPending = true;
    browserkit::answerNotCompatible("No", [&m] {
        // The window is resized while the scan waits on its question.
        m.resize(m.width() + 40, m.height() + 30);
        QApplication::processEvents();
    });
    m.showWindow();
    EXPECT_EQ(notCompatibleBoxes(), 1);
    EXPECT_FALSE(shared::declare().FirstScanPending);
    EXPECT_EQ(m.work().browser().folderPath(), shown);
    ASSERT_EQ(m.ui().FileList->topLevelItemCount(), 1);
    EXPECT_EQ(m.ui().FileList->topLevelItem(0)->text(0), QStringLiteral("a.wav"));
    expectLaidOut(m);

    // Later resizes and a maximise never scan.
    m.resize(m.width() + 50, m.height() + 50);
    m.showMaximized();
    QApplication::processEvents();
    m.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(notCompatibleBoxes(), 1);
}

} // namespace
