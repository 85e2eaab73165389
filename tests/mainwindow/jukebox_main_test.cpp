// The juke-box over the real main window: opened at the end of an AutoLoad
// run (real conversions) it plays the outputs on the fake sound back end,
// with the window locked but for the configuration button and the output
// choices; closed, it gives everything back.

#include "FocusKit.h"
#include "RealMainKit.h"
#include "SpyMedia.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/FakeWaveOut.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ProgramFolder.h"
#include "playback/PlayJukeBox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

using namespace browserkit;
using mainwindow::Main;
using playback::PlayJukeBox;

namespace {

using testsupport::SpyMedia;

class JukeMainTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        platform::setProgramFolder(folder(QStringLiteral("program")));
        inputs = folder(QStringLiteral("I"));
        work = folder(QStringLiteral("W")) + QLatin1Char('/');
        // 0.25 s each.
        write(inputs + QStringLiteral("/A.wav"), silentWave(2, 44100, 16, 44100));
        write(inputs + QStringLiteral("/B.wav"), silentWave(2, 44100, 16, 44100));
    }
    void TearDown() override
    {
        main.reset();
        platform::setProgramFolder(QString());
        BrowserTest::TearDown();
    }

    // `byKeys`: the window active and Start pressed with Space.
    Main &start(bool byKeys = false)
    {
        mainwindow::MainOptions o;
        o.windows.jukeBox = [this](shared::MainWindowHost &host) {
            PlayJukeBox::open(host, [this] { return new SpyMedia(&layer, played); });
        };
        main = mainfixture::makeMain(mainfixture::Start::Shown, std::move(o));
        main->setDriveAndFolder(inputs + QLatin1Char('/'));
        emit main->ui().TagAll->Click();
        EXPECT_EQ(main->ui().JobList->count(), 2);
        main->document().restore(main->document().path(), main->document().hasName(), false);
        auto &d = shared::declare();
        d.WorkFolder = work;
        d.AutoLoad = true;
        d.AutoDelete = false;
        d.HighQuality = false;
        platform::SoundLog::clear();
        if (byKeys) {
            focuskit::settle();
            main->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
            main->ui().Start->setFocus(Qt::TabFocusReason);
            focuskit::key(Qt::Key_Space);
        } else {
            emit main->ui().Start->Click();
        }
        return *main;
    }

    PlayJukeBox *jukeBox() const
    {
        return main->findChild<PlayJukeBox *>(QStringLiteral("PlayJukeBox"), Qt::FindDirectChildrenOnly);
    }

    // Plays on for `ms` of the fake clock, with events between the steps.
    void play(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 5) {
            driver.advanceMs(5);
            for (int i = 0; i < 4; ++i) {
                driver.settle();
                QCoreApplication::sendPostedEvents();
            }
        }
    }

    static int clicks() { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }

    platform::FakeWaveOutDriver driver{4096};
    platform::WaveOut layer{&driver};
    std::unique_ptr<Main> main;
    QStringList played;
    QString inputs;
    QString work;
};

TEST_F(JukeMainTest, AnAutoLoadRunPlaysEachOutputOnceAndTheCloseGivesTheWindowBack)
{
    Main &m = start();
    const QString a = work + QStringLiteral("A_YRN.wav"), b = work + QStringLiteral("B_YRN.wav");
    PlayJukeBox *box = jukeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(clicks(), 1); // Start's own; the juke-box starts silently
    EXPECT_TRUE(box->run().playing());
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - ") + a);

    // Meanwhile only the configuration and the output choices are usable.
    const Main::Controls &ui = m.ui();
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui.Config_Cmd, ui.ChannelInfo, ui.OutputSampleRate, ui.OutputBitResolution})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (controls::GraphicButton *b : {ui.Config_Cmd})
        EXPECT_TRUE(b->Enabled());
    for (QWidget *w : std::initializer_list<QWidget *>{ui.DriveList, ui.FolderList, ui.FileList, ui.JobList})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (controls::GraphicButton *b :
         {ui.TagAll, ui.UnSelect, ui.EmptyList, ui.Preview, ui.About_Cmd, ui.Quit, ui.JukeBox_Cmd, ui.Start})
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    for (QMenu *menu : {ui.MenuCompil, ui.MenuOptions, ui.MenuLanguage, ui.MenuHelp})
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();

    play(1500);
    EXPECT_EQ(played, (QStringList{a, b}));
    EXPECT_FALSE(box->run().playing());
    EXPECT_EQ(ui.JobList->currentRow(), 0);
    EXPECT_EQ(box->media().fileName(), a);
    EXPECT_EQ(clicks(), 1);

    box->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    for (QWidget *w : std::initializer_list<QWidget *>{ui.DriveList, ui.FolderList, ui.FileList, ui.JobList})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (controls::GraphicButton *b :
         {ui.TagAll, ui.UnSelect, ui.EmptyList, ui.Preview, ui.About_Cmd, ui.Quit, ui.JukeBox_Cmd, ui.Start})
        EXPECT_TRUE(b->Enabled()) << b->objectName().toStdString();
    for (QMenu *menu : {ui.MenuCompil, ui.MenuOptions, ui.MenuLanguage, ui.MenuHelp})
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
    EXPECT_EQ(clicks(), 2); // the close's
}

// The juke-box a run opens is the window the user works in next: it is
// active and has the keyboard (Escape stops it); closed, it gives the
// keyboard back to the main window's Start, which began it all.
TEST_F(JukeMainTest, TheJukeBoxARunOpensTakesTheKeyboardAndGivesItBackToStart)
{
    Main &m = start(true);
    PlayJukeBox *box = jukeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QApplication::activeWindow(), box);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), box) << focuskit::focusName().toStdString();
    EXPECT_TRUE(box->run().playing());

    focuskit::key(Qt::Key_Escape);
    EXPECT_FALSE(box->run().playing());

    focuskit::key(Qt::Key_F4, Qt::AltModifier);
    box->close(); // the window manager's answer to Alt+F4
    focuskit::settle();
    EXPECT_EQ(QApplication::activeWindow(), &m);
    EXPECT_EQ(focuskit::focusName(), QStringLiteral("Start"));
}

TEST_F(JukeMainTest, OutputsGoneBeforeTheCommandLeaveAnEmptyPlaylistAndNoJukeBox)
{
    // The rescan that comes just before the juke-box command lets events
    // run: the outputs vanish then.
    QTimer hook;
    hook.setInterval(0);
    QObject::connect(&hook, &QTimer::timeout, [this] {
        if (!shared::declare().PostProcessRefresh)
            return;
        QFile::remove(work + QStringLiteral("A_YRN.wav"));
        QFile::remove(work + QStringLiteral("B_YRN.wav"));
    });
    hook.start();
    platform::ModalScript::answerMessage(platform::answer::Ok);
    platform::ModalScript::answerMessage(platform::answer::Ok);
    Main &m = start();
    hook.stop();
    ASSERT_FALSE(QFile::exists(work + QStringLiteral("A_YRN.wav"))) << "the rescan let no event run";
    EXPECT_EQ(jukeBox(), nullptr);
    EXPECT_EQ(m.ui().JobList->count(), 0);
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_TRUE(m.ui().DriveList->isEnabled());
    EXPECT_TRUE(m.ui().JobList->isEnabled());
    EXPECT_TRUE(m.ui().Quit->Enabled());
    EXPECT_TRUE(m.ui().Config_Cmd->Enabled());
}

} // namespace
