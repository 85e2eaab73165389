// The file browser and the playlist by the keyboard and a screen reader, in
// the real main window: the folder list answers type-ahead and tells each
// row's depth, a notice is no Tab stop, an empty playlist is none, and the
// Play button's name and tool tip follow a language switch.

#include "ClickByName.h"
#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

using namespace browserkit;
using mainwindow::Main;

namespace {

class BrowserKeys : public RealMainTest, public ::testing::WithParamInterface<const char *> {
protected:
    void TearDown() override
    {
        m_main.reset();
        shared::SetLanguage(QStringLiteral("US"));
        RealMainTest::TearDown();
    }

    bool french() const { return QString::fromLatin1(GetParam()) == QLatin1String("FR"); }

    // The window in the case's language, switched from its menu.
    Main &ready()
    {
        Main &m = loadMain();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        if (french()) {
            const QString server = QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so");
            EXPECT_TRUE(QFile::copy(server, folder(QStringLiteral("program")) + QStringLiteral("/YRN_FR.clsResources.so")));
            m.ui().MenuLanguageFR->trigger();
            EXPECT_EQ(shared::declare().Language, QStringLiteral("FR"));
        }
        return m;
    }

    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // The folder list's row named `name`, as a screen reader finds it.
    static QAccessibleInterface *folderRow(QListWidget *list, const QString &name)
    {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; reader && i < reader->childCount(); ++i)
            if (reader->child(i)->text(QAccessible::Name) == name)
                return reader->child(i);
        return nullptr;
    }
};

TEST_P(BrowserKeys, TypeAheadFindsAFolderByItsNameAndAReaderHearsItsDepth)
{
    const QString dir = folder(QStringLiteral("Music"));
    for (const char *sub : {"alpha", "sounds", "tmpfiles"})
        QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
    Main &m = ready();
    m.setDriveAndFolder(dir + "/");
    QListWidget *folders = m.ui().FolderList;
    folders->setFocus();
    ASSERT_TRUE(folders->hasFocus());

    const auto current = [folders] { return folders->currentItem() ? folders->currentItem()->text() : QString(); };
    QTest::keyClicks(folders, QStringLiteral("so"));
    EXPECT_EQ(current(), QStringLiteral("sounds"));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(folders, QStringLiteral("tmp"));
    EXPECT_EQ(current(), QStringLiteral("tmpfiles"));

    // The name alone, and the depth beside it: the root is level 1.
    const int depth = int(QDir::cleanPath(dir).split(QLatin1Char('/'), Qt::SkipEmptyParts).size()) + 2;
    const QString level = QLatin1String(french() ? "Niveau " : "Level ") + QString::number(depth);
    QAccessibleInterface *row = folderRow(folders, QStringLiteral("sounds"));
    ASSERT_NE(row, nullptr) << "no row a reader hears as \"sounds\"";
    EXPECT_EQ(row->text(QAccessible::Description), level);
    QAccessibleInterface *root = folderRow(folders, QStringLiteral("/"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(QAccessible::Description), QLatin1String(french() ? "Niveau 1" : "Level 1"));
}

// Tab from the drive box round the window and back: no stop on a notice,
// none on the empty playlist under its notice; each stop shows it has the
// focus.
TEST_P(BrowserKeys, NoTabStopOnANoticeNorOnTheEmptyPlaylist)
{
    const QString empty = folder(QStringLiteral("Empty"));
    Main &m = ready();
    m.setDriveAndFolder(empty + "/");
    const Main::Controls &ui = m.ui();
    ASSERT_FALSE(ui.NoWaveFile->isHidden());
    ASSERT_FALSE(ui.NoJobFile->isHidden());
    ASSERT_EQ(ui.JobList->count(), 0);

    const auto walk = [&ui] {
        QList<QWidget *> stops;
        ui.DriveList->setFocus();
        for (int i = 0; i < 40; ++i) {
            key(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == ui.DriveList || stops.contains(focus))
                break;
            stops << focus;
        }
        return stops;
    };
    QList<QWidget *> stops = walk();
    ASSERT_FALSE(stops.isEmpty());
    for (QWidget *notice : {static_cast<QWidget *>(ui.NoWaveFile), static_cast<QWidget *>(ui.NoJobFile),
                            static_cast<QWidget *>(ui.JobList)}) {
        EXPECT_FALSE(stops.contains(notice)) << notice->objectName().toStdString();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(notice)->state().focusable)
            << notice->objectName().toStdString();
    }
    for (QWidget *stop : stops)
        EXPECT_TRUE(stop->isVisible() && stop->isEnabled()) << stop->objectName().toStdString();

    // A playlist with an entry is a stop again.
    const QString dir = folder(QStringLiteral("Songs"));
    write(dir + "/song1.wav", aWav());
    m.setDriveAndFolder(dir + "/");
    ui.FileList->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(ui.JobList->count(), 1);
    EXPECT_TRUE(ui.JobList->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(ui.JobList)->state().focusable);
}

// A file chosen with the keys, then the language switched from the menu:
// the Play button's name and tool tip are in the new language at once.
TEST_P(BrowserKeys, ThePlayButtonsNameAndTipFollowALanguageSwitch)
{
    const QString dir = folder(QStringLiteral("Songs"));
    write(dir + "/song1.wav", aWav());
    write(dir + "/song2.wav", aWav());
    Main &m = loadMain();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.setDriveAndFolder(dir + "/");
    const Main::Controls &ui = m.ui();
    ui.FileList->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    ASSERT_EQ(ui.FileList->selectedItems().size(), 1);
    controls::GraphicButton *play = ui.PlaySelection[0];
    EXPECT_EQ(testsupport::accessibleName(play), QStringLiteral("Play song1"));

    const QString server = QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so");
    ASSERT_TRUE(QFile::copy(server, folder(QStringLiteral("program")) + QStringLiteral("/YRN_FR.clsResources.so")));
    const QString target = QString::fromLatin1(GetParam());
    ui.MenuLanguageFR->trigger();
    if (target == QLatin1String("US"))
        ui.MenuLanguageUS->trigger();
    const QString expected = shared::GetLocalString(104) + QStringLiteral(" song1");
    if (target == QLatin1String("FR")) {
        EXPECT_NE(shared::GetLocalString(104), QStringLiteral("Play"));
    }
    EXPECT_EQ(testsupport::accessibleName(play), expected);
    EXPECT_EQ(play->ToolTip(), expected);
    // What a reader hears on the button's Tab stop.
    EXPECT_EQ(testsupport::accessibleName(play->findChild<QAbstractButton *>()), expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, BrowserKeys, ::testing::Values("US", "FR"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
