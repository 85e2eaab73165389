#include "mainwindow/MainCommands.h"

#include "mainwindow/Main.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/HeaderReaders.h"
#include "mainwindow/core/MainTexts.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/Rounding.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/FlagScope.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/WaveTime.h"

#include "Version.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <QUrl>

#include <vector>

namespace mainwindow {

using shared::GetLocalString;

MainCommands::MainCommands(Main &main, OtherWindows windows)
    : m_main(main)
    , m_windows(std::move(windows))
{
    completeWithStandIns(m_windows);
}

void MainCommands::clickSound()
{
    if (!m_main.SilentCall)
        shared::PlaySoundFile();
}

// ---------------------------------------------------------------- modal windows

void MainCommands::About_Cmd_Click()
{
    clickSound();
    m_windows.about(m_main);
}

void MainCommands::MenuAbout_Click()
{
    About_Cmd_Click();
}

void MainCommands::Config_Cmd_Click()
{
    clickSound();
    m_windows.configuration(m_main);
    if (shared::declare().RefreshAfterConfig)
        m_main.work().browser().FolderList_Change();
}

void MainCommands::MenuConfig_Click()
{
    Config_Cmd_Click();
}

void MainCommands::MenuCustom_Click()
{
    clickSound();
    m_windows.custom(m_main);
    // The dialog may have lowered the capacity and MRUSize: the entries it
    // left are added back oldest first, within the capacity.
    RecentMenu &recent = m_main.recent();
    const QStringList kept = recent.entries();
    recent.EffacerMenuMRU();
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        if (!kept.at(i).isEmpty())
            recent.AddToRecentList(kept.at(i));
}

void MainCommands::MenuWeb_Click()
{
    clickSound();
    platform::openUrl(QUrl(QString::fromUtf8(version::WebAddress)));
}

void MainCommands::MenuWizard_Click()
{
    clickSound();
    if (m_main.parts().document->AskSaveChanges() != SaveResult::Proceed)
        return;
    // The wizard runs modal and may fill the playlist.
    PlaylistEditor &playlist = m_main.work().playlist();
    const int countBefore = playlist.count();
    m_windows.wizard(m_main);

    // The window waits while the file list catches up with the playlist.
    m_main.repaint();
    m_main.work().enableWindow(false);
    if (playlist.count() > 0) {
        platform::setBusyPointer(true);
        PleaseWait::load(&m_main);
        PleaseWait::setBarVisible(true);
        // The events let through may change the playlist: the count is read
        // again at each step.
        for (int i = 1; i <= playlist.count(); ++i) {
            PleaseWait::setProgress(double(i) / double(playlist.count()) * 100.0);
            QCoreApplication::processEvents();
        }
        // Every row whose file is in the playlist is ticked, without a tick
        // event: the file list's one rule for its ticks.
        m_main.work().browser().syncTicks();
        if (playlist.count() != countBefore)
            playlist.SetChangedFlag();
        PleaseWait::unload();
        playlist.EnableFunctions(true);
    }
    m_main.work().enableWindow(true);
}

// ---------------------------------------------------------------- modeless windows

void MainCommands::removeFileListRow(const QString &path)
{
    WaveFileBrowser &browser = m_main.work().browser();
    QTreeWidget *list = m_main.ui().FileList;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        if (browser.rowPath(row) != path)
            continue;
        browser.removeRow(row);
        if (list->topLevelItemCount() == 0)
            browser.FolderList_Change();
        return;
    }
}

bool MainCommands::JukeBox_Cmd_Click()
{
    clickSound();
    QListWidget *jobList = m_main.ui().JobList;

    // Every vanished entry is named, in list order.
    std::vector<int> vanished;
    for (int i = 0; i < jobList->count(); ++i) {
        const QString path = jobList->item(i)->text();
        if (shared::FileExists(path))
            continue;
        platform::MessageBox(&m_main, GetLocalString(txt::EntryGone) + CrLf + CrLf + path, platform::mb::Exclamation,
                             GetLocalString(txt::Warning));
        removeFileListRow(path);
        vanished.push_back(i);
    }
    // Each removal moves the later entries up by one.
    for (size_t k = 0; k < vanished.size(); ++k)
        delete jobList->takeItem(vanished[k] - int(k));
    if (!vanished.empty())
        m_main.work().browser().syncTicks();
    if (jobList->count() == 0) {
        shared::FlagScope silent(m_main.SilentCall, true);
        m_main.work().playlist().EmptyList_Click();
        return false;
    }
    m_windows.jukeBox(m_main);
    return true;
}

void MainCommands::Preview_Click()
{
    clickSound();
    shared::Declare &d = shared::declare();
    PlaylistEditor &playlist = m_main.work().playlist();

    // Nothing to preview without a selected entry.
    const int selected = playlist.selectedEntry();
    if (selected < 0)
        return;
    d.InputFile = playlist.entries().at(selected);

    // A vanished file is named and leaves the playlist and the file list.
    QString onDisk;
    if (!shared::FileExists(d.InputFile, &onDisk)) {
        platform::MessageBox(&m_main, GetLocalString(txt::EntryGone) + CrLf + CrLf + d.InputFile,
                             platform::mb::Exclamation, GetLocalString(txt::Warning));
        const QString gone = d.InputFile;
        {
            shared::FlagScope silent(m_main.SilentCall, true);
            playlist.UnSelect_Click();
        }
        removeFileListRow(gone);
        return;
    }
    // The name as it stands on disk is the one opened.
    d.InputFile = onDisk;

    // Only a file the conversion accepts can be previewed.
    if (!IsKaraokeCompatible(d.InputFile)) {
        platform::MessageBox(
            &m_main, GetLocalString(txt::NotKaraokeCompatible) + QStringLiteral(" :") + CrLf + CrLf + d.InputFile,
            platform::mb::Information, GetLocalString(txt::Information));
        return;
    }

    // The preview needs at least a second of sound.
    d.TrackSeconds = platform::nearestIntClamped(shared::GetWaveTime(d.InputFile));
    if (d.TrackSeconds == 0) {
        platform::MessageBox(&m_main, GetLocalString(txt::TooShortForTest), platform::mb::Exclamation,
                             GetLocalString(txt::Warning));
        return;
    }

    m_windows.preview(m_main);
}

// ---------------------------------------------------------------- recent list

void MainCommands::RecentList_Click(int i)
{
    RecentMenu &recent = m_main.recent();
    const QStringList entries = recent.entries();
    if (i < 1 || i > entries.size())
        return;
    const QString path = entries.at(i - 1);

    clickSound();
    if (m_main.parts().document->AskSaveChanges() != SaveResult::Proceed)
        return;
    {
        shared::FlagScope silent(m_main.SilentCall, true);
        m_main.work().playlist().EmptyList_Click();
    }
    // The file is opened under its name as it stands on disk.
    QString onDisk;
    if (shared::FileExists(path, &onDisk)) {
        m_main.parts().document->LoadYRNFile(onDisk);
        return;
    }
    // A file that is gone: the playlist stays empty and untitled, and the
    // entry stays listed.
    m_main.document().untitle(false);
    platform::MessageBox(&m_main, GetLocalString(txt::UnableToLoad) + CrLf + CrLf + path, platform::mb::Exclamation,
                         GetLocalString(txt::Warning));
}

void MainCommands::MenuClearMRU_Click()
{
    clickSound();
    m_main.recent().EffacerMenuMRU();
}

} // namespace mainwindow
