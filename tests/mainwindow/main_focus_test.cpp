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

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

using namespace browserkit;
using mainwindow::Main;
using focuskit::focusName;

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
    for (const auto &e : events.events)
        if (e.type == QAccessible::Focus)
            EXPECT_TRUE(e.enabled) << "focus announced on " << e.object.toStdString() << ", which is off";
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

INSTANTIATE_TEST_SUITE_P(Languages, MainFocus, ::testing::Values(Language{"US"}, Language{"FR"}),
                         [](const auto &info) { return std::string(info.param.language); });

} // namespace
