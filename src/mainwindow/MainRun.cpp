#include "mainwindow/MainRun.h"

#include "mainwindow/Main.h"
#include "mainwindow/OutputPanel.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/RunBoxes.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/HeaderReaders.h"
#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/OutputSize.h"

#include "controls/GraphicButton.h"
#include "shared/MenuSwitch.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace mainwindow {

MainRunHost::MainRunHost(Main &main) : m_main(main) {}

// ---- the playlist ----

int MainRunHost::entryCount() const
{
    return m_main.ui().JobList->count();
}

QString MainRunHost::entry(int index) const
{
    const QListWidgetItem *item = m_main.ui().JobList->item(index);
    return item ? item->text() : QString();
}

void MainRunHost::selectEntry(int index)
{
    m_main.work().playlist().selectEntry(index);
}

void MainRunHost::removeEntry(int index)
{
    // The rows' ticks follow the playlist by themselves.
    delete m_main.ui().JobList->takeItem(index);
}

void MainRunHost::addEntry(const QString &path)
{
    m_main.work().playlist().addEntry(path);
}

// ---- the document ----

void MainRunHost::AskSaveChanges()
{
    m_main.ProceedFlag = m_main.parts().document->AskSaveChanges();
}

bool MainRunHost::proceedFlag() const
{
    return m_main.ProceedFlag;
}

void MainRunHost::setProceedFlag(bool value)
{
    m_main.ProceedFlag = value;
}

void MainRunHost::setUntitled(bool changed)
{
    const shared::Declare &d = shared::declare();
    m_main.PlaylistPath = d.AppPath + shared::GetLocalString(text::Untitled);
    m_main.PlaylistChanged = changed;
    m_main.PlaylistHasName = false;
    m_main.setWindowTitle(mainCaption(d.AppTitle, m_main.PlaylistPath)
                          + (changed ? shared::GetLocalString(text::Changed) : QString()));
}

void MainRunHost::setSilentCall(bool value)
{
    m_main.SilentCall = value;
}

// ---- the run boxes ----

void MainRunHost::showOverwrite()
{
    Overwrite::ask(&m_main);
}

void MainRunHost::showWaveFilter(const QStringList &ignoreList, int selected)
{
    WaveFilter::present(&m_main, ignoreList, selected);
}

void MainRunHost::showSameOutName(const QString &file1, const QString &file2)
{
    SameOutName::choose(&m_main, file1, file2);
}

// ---- procedures ----

bool MainRunHost::IsKaraokeCompatible(const QString &path)
{
    return mainwindow::IsKaraokeCompatible(path);
}

void MainRunHost::NewPlaylist()
{
    m_main.work().playlist().NewPlaylist();
}

void MainRunHost::EnableFunctions(bool state)
{
    m_main.work().playlist().EnableFunctions(state);
}

void MainRunHost::EmptyList_Click()
{
    m_main.work().playlist().EmptyList_Click();
}

void MainRunHost::FolderList_Change()
{
    m_main.work().browser().FolderList_Change();
}

double MainRunHost::ComputeOutputSize(double seconds)
{
    return m_main.work().panel().ComputeOutputSize(seconds);
}

int64_t MainRunHost::GetDiskFreeBytes(const QString &path)
{
    return mainwindow::GetDiskFreeBytes(path);
}

double MainRunHost::PlaylistSeconds() const
{
    return m_main.work().playlist().PlaylistSeconds;
}

bool MainRunHost::fileListHasRows() const
{
    return m_main.ui().FileList->topLevelItemCount() > 0;
}

// ---- controls ----

void MainRunHost::setEnabled(RunControl control, bool enabled)
{
    const Main::Controls &ui = m_main.ui();
    switch (control) {
    case RunControl::DriveList: ui.DriveList->setEnabled(enabled); break;
    case RunControl::FolderList: ui.FolderList->setEnabled(enabled); break;
    case RunControl::FileList: ui.FileList->setEnabled(enabled); break;
    case RunControl::TagAll: ui.TagAll->Enabled(enabled); break;
    case RunControl::PlaySelection0: ui.PlaySelection[0]->Enabled(enabled); break;
    case RunControl::PlaySelection1: ui.PlaySelection[1]->Enabled(enabled); break;
    case RunControl::JobList: ui.JobList->setEnabled(enabled); break;
    case RunControl::UnSelect: ui.UnSelect->Enabled(enabled); break;
    case RunControl::EmptyList: ui.EmptyList->Enabled(enabled); break;
    case RunControl::Preview: ui.Preview->Enabled(enabled); break;
    case RunControl::About_Cmd: ui.About_Cmd->Enabled(enabled); break;
    case RunControl::Quit: ui.Quit->Enabled(enabled); break;
    case RunControl::MainMenus: shared::EnableMainMenus(enabled); break;
    case RunControl::JukeBox_Cmd: ui.JukeBox_Cmd->Enabled(enabled); break;
    case RunControl::Config_Cmd: ui.Config_Cmd->Enabled(enabled); break;
    case RunControl::Start: ui.Start->Enabled(enabled); break;
    case RunControl::ChannelInfo: ui.ChannelInfo->setEnabled(enabled); break;
    case RunControl::OutputSampleRate: ui.OutputSampleRate->setEnabled(enabled); break;
    case RunControl::OutputBitResolution: ui.OutputBitResolution->setEnabled(enabled); break;
    case RunControl::MenuSave: ui.MenuSave->setEnabled(enabled); break;
    case RunControl::MenuSaveAs: ui.MenuSaveAs->setEnabled(enabled); break;
    }
}

void MainRunHost::setNoJobFileVisible(bool visible)
{
    QPlainTextEdit *notice = m_main.ui().NoJobFile;
    notice->setVisible(visible);
    if (visible)
        notice->raise();
}

void MainRunHost::setJobListToolTip(const QString &text)
{
    m_main.ui().JobList->setToolTip(text);
}

// ---- other windows ----

bool MainRunHost::JukeBox_Cmd_Click()
{
    return false;
}

void MainRunHost::loadProcessingWindow()
{
    const Main::Controls &ui = m_main.ui();
    LoadDataProcessing(int16_t(ui.ChannelInfo->currentIndex()), int16_t(ui.OutputSampleRate->currentIndex()),
                       int16_t(ui.OutputBitResolution->currentIndex()));
}

} // namespace mainwindow
