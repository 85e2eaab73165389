/*
 * Passes the requests of a processing run on to the main window's document, playlist, output
 * panel, commands and boxes. The host keeps nothing but a reference to the window and looks up the
 * part it needs on each call, so that part must exist by then. Boxes get the main window as their
 * parent.
 */
#include "mainwindow/MainRun.h"

#include "engine/DataProcessing.h"
#include "engine/ProgramRequest.h"

#include "mainwindow/Main.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/OutputPanel.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/RunBoxes.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/HeaderReaders.h"
#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/OutputSize.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

namespace mainwindow {

MainRunHost::MainRunHost(Main &main)
    : m_main(main)
{}

// ---- the playlist ----

void MainRunHost::removeEntry(int index)
{
    // The rows' ticks follow the playlist by themselves.
    delete m_main.ui().JobList->takeItem(index);
}

// ---- the document ----

SaveResult MainRunHost::AskSaveChanges()
{
    // Goes through the replaceable PlaylistDocument interface, whereas NewPlaylist() and
    // EnableFunctions() reach the work area's playlist directly.
    return m_main.parts().document->AskSaveChanges();
}

void MainRunHost::setUntitled(bool changed)
{
    m_main.document().untitle(changed);
}

bool &MainRunHost::silentCallFlag()
{
    // Hands out the window's own flag, not a copy: what the run writes takes effect at once for
    // the window's handlers and stays until it is set back.
    return m_main.SilentCall;
}

// ---- boxes and the pointer ----

void MainRunHost::showMessage(const QString &text, int style, const QString &title)
{
    platform::MessageBox(&m_main, text, style, title);
}

void MainRunHost::setBusyPointer(bool busy)
{
    platform::setBusyPointer(busy);
}

// ---- the run boxes ----

shared::QuestionAnswer MainRunHost::showOverwrite()
{
    return Overwrite::ask(&m_main);
}

void MainRunHost::showWaveFilter(const QStringList &ignoreList, int selected)
{
    WaveFilter::present(&m_main, ignoreList, selected);
}

int MainRunHost::showSameOutName(const QString &file1, const QString &file2)
{
    return SameOutName::choose(&m_main, file1, file2);
}

// ---- procedures ----

bool MainRunHost::IsKaraokeCompatible(const QString &path)
{
    // The qualification is needed: the bare name would find this method first and call itself
    // without end. GetDiskFreeBytes() below does the same.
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
    // Reads the stored total; nothing is recomputed here.
    return m_main.work().playlist().PlaylistSeconds;
}

// ---- controls ----

void MainRunHost::setNoJobFileVisible(bool visible)
{
    QPlainTextEdit *notice = m_main.ui().NoJobFile;
    notice->setVisible(visible);
    // Without raise(), a sibling overlapping the notice could cover it.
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
    // The same command as the button's, with its check for missing files; false means no juke-box
    // opened.
    return m_main.commands().JukeBox_Cmd_Click();
}

void MainRunHost::loadProcessingWindow()
{
    // The request is built from the output choice at the moment of this call.
    engine::LoadDataProcessing(engine::requestFromProgram(m_main.outputChoice()));
}

} // namespace mainwindow
