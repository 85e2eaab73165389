#include "mainwindow/DocumentCommands.h"

#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/PlaylistFile.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/FileSystem.h"
#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/FlagScope.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mainwindow {

using shared::GetLocalString;

namespace {

namespace txt = shared::txt;

// The version the program writes and reads: the last four characters of
// the header text.
QString expectedVersion()
{
    return PlaylistHeader.right(4);
}

} // namespace

DocumentCommands::DocumentCommands(DocumentWindow &window, DocumentState &document, bool &silentCall)
    : m_window(window)
    , m_document(document)
    , m_silentCall(silentCall)
{}

void DocumentCommands::clickSound()
{
    if (!m_silentCall)
        shared::PlaySoundFile();
}

QString DocumentCommands::chooserFilter()
{
    return GetLocalString(txt::PlaylistFilter) + QLatin1Char('|') + GetLocalString(txt::AllFilesFilter);
}

// ---------------------------------------------------------------- the file

SaveResult DocumentCommands::SaveYRNFile(const QString &fileName)
{
    // Every entry is checked before anything is written, and the old file
    // is replaced only by a complete new one.
    QByteArray bytes;
    platform::Status status = encodePlaylist(m_window.playlistEntries(), bytes);
    if (status)
        status = platform::saveFileAtomically(fileName, bytes);
    if (!status) {
        shared::ReportError(shared::rows::SaveYRNFile, status.error);
        return SaveResult::Failed;
    }

    m_window.setMenuSaveEnabled(false);
    m_window.AddToRecentList(fileName);
    m_document.markSaved(fileName);
    return SaveResult::Proceed;
}

void DocumentCommands::LoadYRNFile(QString fileName)
{
    QWidget *owner = m_window.owner();

    // The window waits behind the wait box while the file is read.
    m_window.enableWindow(false);
    platform::setBusyPointer(true);
    m_window.loadWaitBox();
    QCoreApplication::processEvents();

    const DecodedPlaylist file = readPlaylistFile(fileName);

    if (file.header != DecodedPlaylist::Header::Ok) {
        // A file that is no playlist of this version: the recent list is not
        // touched.
        m_document.forgetName();
        QString message;
        if (file.header == DecodedPlaylist::Header::WrongVersion) {
            message = GetLocalString(txt::VersionIs) + file.versionRead + GetLocalString(txt::InsteadOf)
                + expectedVersion() + GetLocalString(txt::Expected) + CrLf + CrLf + GetLocalString(txt::CantBeLoaded)
                + CrLf + CrLf + fileName;
        } else {
            message = GetLocalString(txt::NotValidPlaylist) + CrLf + CrLf + fileName;
        }
        platform::setBusyPointer(false);
        platform::MessageBox(owner, message, platform::mb::Stop, GetLocalString(txt::Warning));
    } else {
        // Each entry is looked up as its name stands on disk, without
        // regard to case, and entered under that name. A playlist's entries
        // mostly share a folder: it is listed once for all of them.
        platform::FileNameResolver names;
        for (const QString &entry : file.entries) {
            QString onDisk;
            if (names.fileExists(entry + QStringLiteral(".Wav"), &onDisk))
                m_window.addPlaylistEntry(onDisk);
        }

        if (file.entryError) {
            m_document.forgetName();
            platform::setBusyPointer(false);
            shared::ReportError(shared::rows::LoadYRNFile, file.entryErrorNumber);
            // The entries read before the fault stay; the commands that
            // need a playlist follow them.
            if (!m_window.playlistEntries().isEmpty())
                m_window.EnableFunctions(true);
        } else if (!m_window.playlistEntries().isEmpty()) {
            m_window.EnableFunctions(true);
            m_window.setMenuSaveEnabled(false);
            m_window.showPlaylistNotice();
            m_window.selectPlaylistEntry(0);
            m_window.FolderList_Change();
            m_document.markSaved(fileName);
            m_window.AddToRecentList(fileName);
        } else {
            // Not one entry left. The file is still a valid playlist the
            // user opened, so it goes to the top of the recent list as a
            // loaded one does. A playlist that had no name was clean once
            // emptied.
            m_document.untitle(m_document.hasName() && m_document.changed());
            platform::setBusyPointer(false);
            platform::MessageBox(owner, GetLocalString(txt::UnableToLoad) + CrLf + CrLf + fileName,
                                 platform::mb::Exclamation, GetLocalString(txt::Warning));
            m_window.AddToRecentList(fileName);
        }
    }

    // Whatever happened, the window is back.
    m_window.unloadWaitBox();
    platform::setBusyPointer(false);
    m_window.enableWindow(true);
}

// ---------------------------------------------------------------- save as, question

SaveResult DocumentCommands::SaveAs()
{
    const QString chosen =
        platform::getSaveFileName(m_window.owner(), GetLocalString(txt::SavePlaylistAs), shared::declare().AppPath,
                                  chooserFilter(), QStringLiteral("*.yrn"), true);
    if (chosen.isEmpty())
        return SaveResult::Cancelled;
    m_lastChosen = chosen;
    return SaveYRNFile(chosen);
}

SaveResult DocumentCommands::AskSaveChanges()
{
    if (m_window.playlistEntries().isEmpty() || !m_document.changed())
        return SaveResult::Proceed;
    const int answer = platform::MessageBox(
        m_window.owner(), GetLocalString(txt::PlaylistChanged) + CrLf + CrLf + GetLocalString(txt::WouldYouSave),
        platform::mb::YesNoCancel | platform::mb::Exclamation, m_document.path());
    if (answer == platform::answer::Yes)
        return m_document.hasName() ? SaveYRNFile(m_document.path()) : SaveAs();
    if (answer == platform::answer::Cancel)
        return SaveResult::Cancelled;
    return SaveResult::Proceed;
}

// ---------------------------------------------------------------- commands

void DocumentCommands::MenuNew_Click()
{
    clickSound();
    if (AskSaveChanges() == SaveResult::Proceed)
        m_window.NewPlaylist();
}

void DocumentCommands::MenuOpen_Click()
{
    clickSound();
    if (AskSaveChanges() != SaveResult::Proceed)
        return;
    const QString chosen =
        platform::getOpenFileName(m_window.owner(), GetLocalString(txt::LoadPlaylist), shared::declare().AppPath,
                                  chooserFilter(), QFileInfo(m_lastChosen).fileName());
    if (chosen.isEmpty())
        return;
    m_lastChosen = chosen;
    {
        const shared::FlagScope silent(m_silentCall, true);
        m_window.EmptyList_Click();
    }
    LoadYRNFile(chosen);
}

void DocumentCommands::MenuSave_Click()
{
    clickSound();
    if (m_document.hasName())
        SaveYRNFile(m_document.path());
    else
        SaveAs();
}

void DocumentCommands::MenuSaveAs_Click()
{
    clickSound();
    SaveAs();
}

void DocumentCommands::Quit_Click()
{
    clickSound();
    if (AskSaveChanges() == SaveResult::Proceed)
        m_window.unloadWindow();
}

void DocumentCommands::MenuExit_Click()
{
    Quit_Click();
}

} // namespace mainwindow
