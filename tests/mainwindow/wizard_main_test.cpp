// The playlist wizard over the real main window: Playlist > PlaylistWizard
// opens it, a scan and "All to playlist" fill the real playlist, Close gives
// the window back with its rows ticked and the playlist marked changed.

#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "mainwindow/Wizard.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "shared/core/Declare.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace browserkit;
using mainwindow::Main;

namespace {

// Each test starts with the main window loaded, since the menu command, the playlist and the file
// list are all the real ones here.
class WizardOverMain : public RealMainTest {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        loadMain();
    }
};

} // namespace

TEST_F(WizardOverMain, FoundFilesGoIntoThePlaylistComparedExactly)
{
    // "A.wav" and "a.wav" are two files; "b.wav" is in the playlist already.
    const QString F = folder(QStringLiteral("F"));
    for (const char *name : {"A.wav", "a.wav", "b.wav"})
        write(F + QLatin1Char('/') + QLatin1String(name), aWav());
    m_main->setDriveAndFolder(F + QLatin1Char('/'));
    // One of the three files to be found is in the playlist beforehand, so "All to playlist" may
    // add only two.
    m_main->addPlaylistEntry(F + QStringLiteral("/b.wav"));
    m_main->work().playlist().EnableFunctions(true);
    // Path and name stay as they are and only the changed mark is taken off, so that the entry
    // added above does not count. The caption is read after this, without its "(changed)" ending.
    m_main->document().restore(m_main->document().path(), m_main->document().hasName(), false);
    const QString caption = m_main->windowTitle();

    QStringList found;
    QString summary;
    // Registered before the menu command, because trigger() returns only when the wizard has
    // closed; the script is what works the window meanwhile.
    ModalScript::answerDialog([&](QDialog &dialog) {
        auto *wizard = qobject_cast<mainwindow::Wizard *>(&dialog);
        ASSERT_NE(wizard, nullptr);
        wizard->ui().SearchFrom->setText(F);
        emit wizard->ui().ScanBtn->Click();
        // Read before the transfer, which puts the summary in the list's place.
        for (int i = 0; i < wizard->ui().MatchList->count(); ++i)
            found << wizard->ui().MatchList->item(i)->text();
        emit wizard->ui().AllToBtn->Click();
        summary = wizard->summaryText();
        // The transfers leave the changed mark to the command.
        EXPECT_FALSE(m_main->document().changed());
        emit wizard->ui().CloseWizardBtn->Click();
    });
    m_main->ui().MenuWizard->trigger();

    EXPECT_EQ(found, (QStringList{F + "/A.wav", F + "/a.wav", F + "/b.wav"}));
    EXPECT_EQ(summary, QStringLiteral("\r\n").repeated(6) + QStringLiteral("2 files added to playlist"));
    // New entries go behind the old one in the order of the found list, and the last one added,
    // row 2 counted from 0, ends up selected.
    EXPECT_EQ(m_main->work().playlist().entries(), (QStringList{F + "/b.wav", F + "/A.wav", F + "/a.wav"}));
    EXPECT_EQ(m_main->work().playlist().selectedEntry(), 2);
    EXPECT_EQ(tickedRows(), (QStringList{"A.wav", "a.wav", "b.wav"}));
    EXPECT_TRUE(m_main->document().changed());
    EXPECT_EQ(m_main->windowTitle(), caption + QStringLiteral(" (changed)"));
    // Close has written the window's position to the settings.
    EXPECT_FALSE(platform::RegistryStore::GetSetting("WindowsPos", "WizardTop").isEmpty());
}

TEST_F(WizardOverMain, TheFirstFileAddedHidesTheEmptyPlaylistNotice)
{
    const QString F = folder(QStringLiteral("F"));
    write(F + QStringLiteral("/a.wav"), aWav());
    // Nothing has been added yet, so the notice must be on show first; otherwise its absence later
    // would prove nothing.
    ASSERT_TRUE(m_main->ui().NoJobFile->isVisible());
    ModalScript::answerDialog([&](QDialog &dialog) {
        auto *wizard = qobject_cast<mainwindow::Wizard *>(&dialog);
        ASSERT_NE(wizard, nullptr);
        // The folder ends in a slash here and has none in the test above: both forms must scan.
        wizard->ui().SearchFrom->setText(F + QLatin1Char('/'));
        emit wizard->ui().ScanBtn->Click();
        // No row is picked by hand: the scan leaves the first one selected, and that is the one
        // moved.
        emit wizard->ui().OneToBtn->Click();
        // Checked while the wizard is still open, as the notice goes with the transfer itself and
        // not with the return to the main window.
        EXPECT_FALSE(m_main->ui().NoJobFile->isVisible());
        EXPECT_EQ(m_main->work().playlist().selectedEntry(), 0);
        emit wizard->ui().CloseWizardBtn->Click();
    });
    m_main->ui().MenuWizard->trigger();
    EXPECT_EQ(m_main->work().playlist().entries(), QStringList{F + "/a.wav"});
    EXPECT_FALSE(m_main->ui().NoJobFile->isVisible());
    EXPECT_TRUE(m_main->document().changed());
}
