#include "mainwindow/DocumentCommands.h"

#include "platform/core/AtomicSave.h"
#include "platform/core/FileSystem.h"

#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/PlaylistFile.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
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

DocumentCommands::DocumentCommands(DocumentWindow &window, const DocumentFields &fields)
    : m_window(window)
    , m_fields(fields)
{
}

QString DocumentCommands::untitledPath()
{
    return shared::declare().AppPath + GetLocalString(txt::Untitled);
}

QString DocumentCommands::caption(bool changed) const
{
    QString text = mainCaption(shared::declare().AppTitle, *m_fields.PlaylistPath);
    if (changed)
        text += GetLocalString(txt::Changed);
    return text;
}

void DocumentCommands::showCaption(bool changed)
{
    m_window.setCaption(caption(changed));
}

void DocumentCommands::forgetName()
{
    *m_fields.PlaylistPath = untitledPath();
    *m_fields.PlaylistHasName = false;
    showCaption(*m_fields.PlaylistChanged);
}

void DocumentCommands::clickSound()
{
    if (!*m_fields.SilentCall)
        shared::PlaySoundFile();
}

QString DocumentCommands::chooserFilter()
{
    return GetLocalString(txt::PlaylistFilter) + QLatin1Char('|') + GetLocalString(txt::AllFilesFilter);
}

// ---------------------------------------------------------------- the file

void DocumentCommands::SaveYRNFile(const QString &fileName)
{
    bool &proceed = *m_fields.ProceedFlag;
    proceed = false;

    // Every entry is checked before anything is written, and the old file
    // is replaced only by a complete new one.
    QByteArray bytes;
    platform::Status status = encodePlaylist(m_window.playlistEntries(), bytes);
    if (status)
        status = platform::saveFileAtomically(fileName, bytes);
    if (!status) {
        shared::ReportError(shared::rows::SaveYRNFile, status.error);
        return;
    }

    proceed = true;
    m_window.setMenuSaveEnabled(false);
    m_window.AddToRecentList(fileName);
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
        forgetName();
        QString message;
        if (file.header == DecodedPlaylist::Header::WrongVersion) {
            message = GetLocalString(txt::VersionIs) + file.versionRead + GetLocalString(txt::InsteadOf)
                + expectedVersion() + GetLocalString(txt::Expected) + CrLf + CrLf
                + GetLocalString(txt::CantBeLoaded) + CrLf + CrLf + fileName;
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
            forgetName();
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
            *m_fields.PlaylistChanged = false;
            *m_fields.PlaylistHasName = true;
            showCaption(false);
            m_window.AddToRecentList(fileName);
        } else {
            // Not one entry left: a failed load, which the recent list does
            // not keep either.
            if (!*m_fields.PlaylistHasName)
                *m_fields.PlaylistChanged = false;
            forgetName();
            platform::setBusyPointer(false);
            platform::MessageBox(owner, GetLocalString(txt::UnableToLoad) + CrLf + CrLf + fileName,
                                 platform::mb::Exclamation, GetLocalString(txt::Warning));
        }
    }

    // Whatever happened, the window is back.
    m_window.unloadWaitBox();
    platform::setBusyPointer(false);
    m_window.enableWindow(true);
}

// ---------------------------------------------------------------- save as, question

void DocumentCommands::SaveAs()
{
    const QString chosen = platform::getSaveFileName(m_window.owner(), GetLocalString(txt::SavePlaylistAs),
                                                     shared::declare().AppPath, chooserFilter(),
                                                     QStringLiteral("*.yrn"), true);
    if (chosen.isEmpty()) {
        *m_fields.ProceedFlag = false;
        return;
    }
    m_lastChosen = chosen;
    *m_fields.PlaylistPath = chosen;
    showCaption(false);
    SaveYRNFile(*m_fields.PlaylistPath);
}

void DocumentCommands::AskSaveChanges()
{
    if (m_window.playlistEntries().isEmpty() || !*m_fields.PlaylistChanged)
        return;
    const int answer = platform::MessageBox(
        m_window.owner(), GetLocalString(txt::PlaylistChanged) + CrLf + CrLf + GetLocalString(txt::WouldYouSave),
        platform::mb::YesNoCancel | platform::mb::Exclamation, *m_fields.PlaylistPath);

    if (answer == platform::answer::Yes) {
        if (*m_fields.PlaylistHasName)
            SaveYRNFile(*m_fields.PlaylistPath);
        else
            SaveAs();
        if (*m_fields.ProceedFlag) {
            *m_fields.PlaylistHasName = true;
            *m_fields.PlaylistChanged = false;
            showCaption(false);
        }
    } else if (answer == platform::answer::Cancel) {
        *m_fields.ProceedFlag = false;
    }
}

// ---------------------------------------------------------------- commands

void DocumentCommands::MenuNew_Click()
{
    clickSound();
    AskSaveChanges();
    if (*m_fields.ProceedFlag)
        m_window.NewPlaylist();
    else
        *m_fields.ProceedFlag = true;
}

void DocumentCommands::MenuOpen_Click()
{
    clickSound();
    AskSaveChanges();
    if (!*m_fields.ProceedFlag) {
        *m_fields.ProceedFlag = true;
        return;
    }
    const QString chosen = platform::getOpenFileName(m_window.owner(), GetLocalString(txt::LoadPlaylist),
                                                     shared::declare().AppPath, chooserFilter(),
                                                     QFileInfo(m_lastChosen).fileName());
    if (chosen.isEmpty())
        return;
    m_lastChosen = chosen;
    {
        const shared::FlagScope silent(*m_fields.SilentCall, true);
        m_window.EmptyList_Click();
    }
    *m_fields.PlaylistPath = chosen;
    LoadYRNFile(*m_fields.PlaylistPath);
}

void DocumentCommands::MenuSave_Click()
{
    clickSound();
    if (*m_fields.PlaylistHasName) {
        showCaption(false);
        SaveYRNFile(*m_fields.PlaylistPath);
    } else {
        SaveAs();
        if (*m_fields.ProceedFlag)
            *m_fields.PlaylistHasName = true;
    }
    if (*m_fields.ProceedFlag)
        *m_fields.PlaylistChanged = false;
    else
        *m_fields.ProceedFlag = true;
}

void DocumentCommands::MenuSaveAs_Click()
{
    clickSound();
    SaveAs();
    if (*m_fields.ProceedFlag) {
        *m_fields.PlaylistHasName = true;
        *m_fields.PlaylistChanged = false;
    } else {
        *m_fields.ProceedFlag = true;
    }
}

void DocumentCommands::Quit_Click()
{
    clickSound();
    AskSaveChanges();
    if (*m_fields.ProceedFlag)
        m_window.unloadWindow();
    else
        *m_fields.ProceedFlag = true;
}

void DocumentCommands::MenuExit_Click()
{
    Quit_Click();
}

} // namespace mainwindow
