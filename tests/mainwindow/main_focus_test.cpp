// The keyboard focus of the real main window stays where the user put it,
// in both languages: a tick, Tag All, a language switch and every command
// that holds the window for a moment leave it (or put it back) on the
// control the user was on; a control that goes off hands it to the next one
// in Tab order; a window the user closes gives it back to the control that
// opened it. Real key events on the real window, offscreen.

#include "FocusKit.h"
#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "mainwindow/Wizard.h"
#include "platform/Modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

using namespace browserkit;
using focuskit::focusName;
using mainwindow::Main;

namespace {

struct Language {
    const char *language;
};

void PrintTo(const Language &c, std::ostream *os)
{
    *os << c.language;
}

class MainFocus : public RealMainTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        m_language.emplace(QString::fromLatin1(GetParam().language), folder(QStringLiteral("program")));
        dir = folder(QStringLiteral("T"));
        write(dir + "/a.wav", aWav());
        write(dir + "/b.wav", aWav());
        write(dir + "/c.wav", aWav());
    }
    void TearDown() override
    {
        RealMainTest::TearDown();
        m_language.reset();
    }

    // The window shown and active over folder T, the focus on the file list
    // reached with Tab from the drive list.
    Main &ready()
    {
        Main &m = loadMain();
        m.setDriveAndFolder(dir + "/");
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        m.ui().DriveList->setFocus(Qt::TabFocusReason);
        focuskit::tabTo(m.ui().FileList);
        EXPECT_EQ(focusName(), QStringLiteral("FileList"));
        return m;
    }

    QString dir;
    std::optional<focuskit::LanguageFor> m_language;
};

TEST_P(MainFocus, ASpaceTickKeepsTheFocusOnTheFileListAndTheNextArrowMovesInIt)
{
    Main &m = ready();
    const Main::Controls &ui = m.ui();
    const int drive = ui.DriveList->currentIndex();
    const QString folder = m.browserFolder();

    focuskit::key(Qt::Key_Down);
    focuskit::key(Qt::Key_Space);
    ASSERT_EQ(ui.JobList->count(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));

    focuskit::key(Qt::Key_Down);
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
    EXPECT_EQ(ui.DriveList->currentIndex(), drive);
    EXPECT_EQ(m.browserFolder(), folder);
    EXPECT_EQ(ui.FileList->currentItem(), ui.FileList->topLevelItem(2));

    // The same tick taken back.
    focuskit::key(Qt::Key_Up);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(ui.JobList->count(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
}

TEST_P(MainFocus, TagAllKeepsTheFocusOnItsButton)
{
    Main &m = ready();
    focuskit::tabTo(m.ui().TagAll);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(m.ui().JobList->count(), 3);
    EXPECT_EQ(focusName(), QStringLiteral("TagAll"));
}

TEST_P(MainFocus, PurgeHandsTheFocusToTheNextControlThatStaysOn)
{
    Main &m = ready();
    focuskit::tabTo(m.ui().TagAll);
    focuskit::key(Qt::Key_Space);
    focuskit::tabTo(m.ui().EmptyList);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(m.ui().JobList->count(), 0);
    EXPECT_FALSE(m.ui().EmptyList->Enabled());
    // Purge goes off with the playlist's other commands: the next stop on
    // is the configuration button.
    EXPECT_EQ(focusName(), QStringLiteral("Config_Cmd"));
}

TEST_P(MainFocus, ALanguageSwitchFromTheMenuKeepsTheFocus)
{
    Main &m = ready();
    focuskit::key(Qt::Key_Space); // a playlist entry: the switch sums its time
    ASSERT_EQ(m.ui().JobList->count(), 1);
    m.ui().MenuLanguageUS->trigger();
    focuskit::settle();
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
    m.ui().MenuLanguageFR->trigger();
    focuskit::settle();
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
}

TEST_P(MainFocus, AStartLeavesTheFocusOnStartAndAnnouncesNoControlGoingOff)
{
    Main &m = ready();
    focuskit::tabTo(m.ui().TagAll);
    focuskit::key(Qt::Key_Space);
    m.document().restore(m.document().path(), m.document().hasName(), false);
    auto &d = shared::declare();
    d.WorkFolder = folder(QStringLiteral("W")) + QLatin1Char('/');
    d.AutoLoad = false;
    d.AutoDelete = false;
    focuskit::tabTo(m.ui().Start);

    focuskit::AccessEvents events;
    focuskit::key(Qt::Key_Space);
    ASSERT_TRUE(QFile::exists(d.WorkFolder + QStringLiteral("a_YRN.wav")));
    // The run held every control: none of them was announced as focused on
    // its way off, and the focus is back on Start.
    for (const auto &e : events.events) {
        if (e.type == QAccessible::Focus) {
            EXPECT_TRUE(e.enabled) << "focus announced on " << e.object.toStdString() << ", which is off";
        }
    }
    EXPECT_EQ(focusName(), QStringLiteral("Start"));
}

TEST_P(MainFocus, ATickMovesThePlaylistsSelectionWithoutAFocusEventOnItsRows)
{
    Main &m = ready();
    focuskit::AccessEvents events;
    focuskit::key(Qt::Key_Space);
    focuskit::key(Qt::Key_Down);
    focuskit::key(Qt::Key_Space);
    ASSERT_EQ(m.ui().JobList->count(), 2);
    EXPECT_EQ(m.ui().JobList->currentRow(), 1);
    for (const QString &f : events.focused())
        EXPECT_TRUE(f.startsWith(QStringLiteral("FileList"))) << f.toStdString();
    EXPECT_GT(events.count(QAccessible::SelectionAdd, QStringLiteral("JobList"))
                  + events.count(QAccessible::Selection, QStringLiteral("JobList")),
              0);
}

TEST_P(MainFocus, ADriveChangeMovesNoFocusToTheFolderRows)
{
    Main &m = ready();
    if (m.ui().DriveList->count() < 2)
        GTEST_SKIP() << "one volume only";
    focuskit::tabTo(m.ui().DriveList, Qt::ShiftModifier);
    focuskit::AccessEvents events;
    focuskit::key(Qt::Key_Down);
    for (const QString &f : events.focused())
        EXPECT_TRUE(f.startsWith(QStringLiteral("DriveList"))) << f.toStdString();
    EXPECT_EQ(focusName(), QStringLiteral("DriveList"));
}

// A window opened by a control of the main window, used with the keyboard
// and closed, gives the keyboard back to that control.
TEST_P(MainFocus, TheJukeBoxAndThePreviewTakeTheKeyboardAndGiveItBackToTheirButtons)
{
    Main &m = ready();
    focuskit::key(Qt::Key_Space);
    ASSERT_EQ(m.ui().JobList->count(), 1);
    for (const char *button : {"JukeBox_Cmd", "Preview"}) {
        SCOPED_TRACE(button);
        auto *opener = m.findChild<controls::GraphicButton *>(QLatin1String(button));
        focuskit::tabTo(opener);
        focuskit::key(Qt::Key_Space);
        QWidget *window = QApplication::activeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window, &m);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), window);
        window->close();
        focuskit::settle();
        EXPECT_EQ(QApplication::activeWindow(), &m);
        EXPECT_EQ(focusName(), QLatin1String(button));
    }
}

TEST_P(MainFocus, TheWizardGivesTheKeyboardBackWhereItWas)
{
    Main &m = ready();
    bool opened = false;
    platform::ModalScript::answerDialog([&](QDialog &wizard) {
        opened = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&wizard));
        focuskit::tabTo(wizard.findChild<QWidget *>(QStringLiteral("CloseWizardBtn")));
        focuskit::key(Qt::Key_Space);
    });
    m.ui().MenuWizard->trigger();
    focuskit::settle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeWindow(), &m);
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
}

// "All to playlist" pressed with the keyboard empties the found list and
// goes off with its button: a control of the wizard keeps the focus (the
// next one in Tab order), and a Space typed next never lands in the folder
// box, where it replaced the search path.
TEST_P(MainFocus, AllToPlaylistLeavesTheFocusOnAControlAndTheSearchPathAlone)
{
    Main &m = ready();
    const QString F = folder(QStringLiteral("F"));
    write(F + "/x.wav", aWav());
    write(F + "/y.wav", aWav());
    bool opened = false;
    QString afterTransfer;
    QString pathAfterSpace;
    platform::ModalScript::answerDialog([&](QDialog &dialog) {
        auto *wizard = qobject_cast<mainwindow::Wizard *>(&dialog);
        ASSERT_NE(wizard, nullptr);
        opened = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(wizard));
        const mainwindow::Wizard::Controls &w = wizard->ui();
        focuskit::tabTo(w.SearchFrom);
        w.SearchFrom->setText(F);
        focuskit::tabTo(w.ScanBtn);
        focuskit::key(Qt::Key_Space);
        ASSERT_EQ(w.MatchList->count(), 2);
        focuskit::tabTo(w.AllToBtn);
        focuskit::key(Qt::Key_Space);
        ASSERT_EQ(w.MatchList->count(), 0);
        EXPECT_FALSE(w.AllToBtn->Enabled());
        QWidget *f = QApplication::focusWidget();
        EXPECT_NE(f, nullptr) << "no control keeps the focus";
        if (f) {
            EXPECT_EQ(f->window(), wizard);
            EXPECT_TRUE(f->isEnabled());
        }
        afterTransfer = focusName();
        // The next stop after the button that went off.
        QWidget *next = w.AllToBtn->nextInFocusChain();
        while (next
               && (!next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()
                   || next->focusProxy()))
            next = next->nextInFocusChain();
        EXPECT_EQ(afterTransfer, focuskit::nameOf(next));
        focuskit::key(Qt::Key_Space);
        pathAfterSpace = w.SearchFrom->text();
        if (wizard->isVisible())
            emit w.CloseWizardBtn->Click();
    });
    m.ui().MenuWizard->trigger();
    focuskit::settle();
    ASSERT_TRUE(opened);
    EXPECT_NE(afterTransfer, QStringLiteral("SearchFrom"));
    EXPECT_EQ(pathAfterSpace, F);
    EXPECT_EQ(m.work().playlist().entries(), (QStringList{F + "/x.wav", F + "/y.wav"}));
}

// The configuration's Advanced settings hold it while they are open: closed,
// the focus is back on their button; the configuration closed, on its own.
TEST_P(MainFocus, AdvancedSettingsGiveTheKeyboardBackToTheirButton)
{
    Main &m = ready();
    QString afterAdvanced;
    platform::ModalScript::answerDialog([&](QDialog &configuration) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&configuration));
        platform::ModalScript::answerDialog(
            [](QDialog &advanced) { EXPECT_EQ(advanced.objectName(), QStringLiteral("Advanced_Cfg")); });
        focuskit::tabTo(configuration.findChild<QWidget *>(QStringLiteral("Adv_Cfg")));
        focuskit::key(Qt::Key_Space);
        afterAdvanced = focusName();
    });
    focuskit::tabTo(m.ui().Config_Cmd);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(afterAdvanced, QStringLiteral("Adv_Cfg"));
    EXPECT_EQ(focusName(), QStringLiteral("Config_Cmd"));
}

// The keyboard walk: from the start to Exit with keys alone, through every
// window the main window opens, the focus checked after every command.
TEST_P(MainFocus, TheKeyboardWalksEveryWindowFromStartToExit)
{
    Main &m = ready();
    const Main::Controls &ui = m.ui();
    auto &d = shared::declare();
    d.WorkFolder = folder(QStringLiteral("W")) + QLatin1Char('/');
    d.AutoLoad = false;
    d.AutoDelete = false;

    // The file list: a tick, then Tag All, then Unselect.
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(focusName(), QStringLiteral("FileList"));
    focuskit::tabTo(ui.TagAll);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(ui.JobList->count(), 3);
    EXPECT_EQ(focusName(), QStringLiteral("TagAll"));
    focuskit::tabTo(ui.UnSelect);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(ui.JobList->count(), 2);
    EXPECT_EQ(focusName(), QStringLiteral("UnSelect"));

    // The preview from the playlist's Enter, closed by its Close button.
    focuskit::tabTo(ui.JobList);
    focuskit::key(Qt::Key_Return);
    QWidget *preview = QApplication::activeWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->objectName(), QStringLiteral("Preview_OutWave"));
    focuskit::tabTo(preview->findChild<QWidget *>(QStringLiteral("CloseForm")));
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(QApplication::activeWindow(), &m);
    EXPECT_EQ(focusName(), QStringLiteral("JobList"));

    // The juke-box: Play hands the focus to Stop, Escape stops.
    focuskit::tabTo(ui.JukeBox_Cmd);
    focuskit::key(Qt::Key_Space);
    QWidget *jukeBox = QApplication::activeWindow();
    ASSERT_NE(jukeBox, nullptr);
    EXPECT_EQ(jukeBox->objectName(), QStringLiteral("PlayJukeBox"));
    focuskit::tabTo(jukeBox->findChild<QWidget *>(QStringLiteral("BTN_PLAY")));
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(focusName(), QStringLiteral("BTN_STOP"));
    focuskit::key(Qt::Key_Escape);
    EXPECT_EQ(focusName(), QStringLiteral("BTN_STOP"));
    // Alt+F4 is the window manager's: it closes the window.
    jukeBox->close();
    focuskit::settle();
    EXPECT_EQ(focusName(), QStringLiteral("JukeBox_Cmd"));

    // The configuration and its Advanced settings, each left with Escape.
    QStringList inDialogs;
    platform::ModalScript::answerDialog([&](QDialog &configuration) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&configuration));
        platform::ModalScript::answerDialog([&](QDialog &advanced) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&advanced));
            inDialogs << advanced.focusWidget()->objectName();
            focuskit::key(Qt::Key_Escape);
        });
        focuskit::tabTo(configuration.findChild<QWidget *>(QStringLiteral("Adv_Cfg")));
        focuskit::key(Qt::Key_Space);
        inDialogs << focusName();
        focuskit::key(Qt::Key_Escape);
    });
    focuskit::tabTo(ui.Config_Cmd);
    focuskit::key(Qt::Key_Space);
    ASSERT_EQ(inDialogs.size(), 2);
    EXPECT_EQ(inDialogs[1], QStringLiteral("Adv_Cfg"));
    EXPECT_EQ(focusName(), QStringLiteral("Config_Cmd"));

    // The about box, left with Escape.
    platform::ModalScript::answerDialog([](QDialog &about) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&about));
        focuskit::key(Qt::Key_Escape);
    });
    focuskit::tabTo(ui.About_Cmd);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(focusName(), QStringLiteral("About_Cmd"));

    // A run: the processing window comes and goes, the focus is back on Start.
    m.document().restore(m.document().path(), m.document().hasName(), false);
    focuskit::tabTo(ui.Start);
    focuskit::key(Qt::Key_Space);
    EXPECT_EQ(QDir(d.WorkFolder).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QApplication::activeWindow(), &m);
    EXPECT_EQ(focusName(), QStringLiteral("Start"));

    // Exit.
    focuskit::tabTo(ui.Quit);
    focuskit::key(Qt::Key_Space);
    EXPECT_FALSE(m.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, MainFocus, ::testing::Values(Language{"US"}, Language{"FR"}),
                         [](const auto &info) { return std::string(info.param.language); });

} // namespace
