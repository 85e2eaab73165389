/*
 * Plays the selected row's file through the media control and keeps the window's buttons, bar and
 * host in step with it. Clicks enter at PlaySelection_Click and go on to play() or stop(); the
 * control's signals enter at MCI_Done and MCI_StatusUpdate. A stop, a failed Open or Play and the
 * end of a file all finish in atRest(). The MciPlaying flag belongs to the window, whose caption
 * swap reads it too, and decides whether an end notice still counts.
 */
#include "mainwindow/FilePlayback.h"

#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "platform/Modal.h"
#include "platform/core/ErrorCode.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ReadOnlyFile.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundErrorTexts.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QListWidget>
#include <QTreeWidget>

namespace mainwindow {

namespace {

namespace txt = shared::txt;

constexpr int PlayTag = 104;
constexpr int StopTag = 160;

QString tagOr(const QObject *object, int fallback)
{
    int number = fallback;
    shared::textTag(object, number);
    return shared::GetLocalString(number);
}

} // namespace

// Both pointers in `fields` must be set and outlive this object: they are dereferenced without a
// null check.
FilePlayback::FilePlayback(WorkArea &area, controls::ProgressBar *bar, platform::MediaControl &media, Fields fields,
                           QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_bar(bar)
    , m_media(media)
    , m_fields(fields)
{
    const MainView &v = m_area.view();
    connect(v.PlaySelection[0], &controls::GraphicButton::Click, this, [this] { PlaySelection_Click(0); });
    connect(v.PlaySelection[1], &controls::GraphicButton::Click, this, [this] { PlaySelection_Click(1); });
    connect(&m_media, &platform::MediaControl::done, this, &FilePlayback::MCI_Done);
    connect(&m_media, &platform::MediaControl::statusUpdate, this, &FilePlayback::MCI_StatusUpdate);
}

bool FilePlayback::playing() const
{
    return m_area.mciPlaying();
}

void FilePlayback::setPlaying(bool on)
{
    // Without a flag in the view this does nothing.
    if (m_area.view().MciPlaying)
        *m_area.view().MciPlaying = on;
}

void FilePlayback::PlaySelection_Click(int index)
{
    if (index == 1)
        stop();
    else
        play();
}

void FilePlayback::play()
{
    const MainView &v = m_area.view();
    if (!m_area.silentCall())
        shared::PlaySoundFile();
    const QList<QTreeWidgetItem *> selected = v.FileList->selectedItems();
    if (selected.isEmpty())
        return;
    // A reference to the window's own field, so the assignment below also changes what the
    // minimised caption and the Stop tool tip show.
    QString &playingFile = *m_fields.PlayingFile;
    playingFile = m_area.browser().rowPath(selected.first());

    // Checked before the bar, the host or the control is touched, so this return has nothing to
    // undo.
    if (!shared::FileExists(playingFile)) {
        vanished(playingFile);
        return;
    }

    m_bar->setAccessibleName(playingFile);
    m_bar->setVisible(true);
    v.host->setFilePlaying(true);

    m_media.setFileName(playingFile);
    // A non-zero result is the error code; Play is skipped when Open has already failed, so the
    // first error is the one reported.
    int failed = m_media.command(QStringLiteral("Open"));
    if (!failed)
        failed = m_media.command(QStringLiteral("Play"));
    if (failed) {
        // Nothing plays: back to rest as Stop leaves it, without its click,
        // and the user is told why.
        {
            // The scope ends before the error box opens, so SilentCall has its earlier value again
            // while the box lets events run.
            const shared::FlagScope silent(m_area.silentFlag(), true);
            stop();
        }
        v.PlaySelection[0]->setFocus();
        cannotPlay(playingFile, failed);
        return;
    }
    // Set only after both commands succeeded; until then MCI_Done ignores the control's notices.
    setPlaying(true);

    v.PlaySelection[0]->setVisible(false);
    v.PlaySelection[1]->setVisible(true);
    v.PlaySelection[1]->ToolTip(tagOr(v.PlaySelection[1], StopTag) + QStringLiteral(" (") + playingFile
                                + QLatin1Char(')'));
    v.PlaySelection[1]->setFocus();
}

void FilePlayback::cannotPlay(const QString &path, int error)
{
    if (!shared::FileExists(path)) {
        vanished(path);
        return;
    }
    // The player's boxes for the same faults.
    QString message;
    // For a read fault the file is opened once more to learn the system's own error number. When
    // that now succeeds there is none to show, and DeviceIO is used instead.
    switch (error) {
    case platform::mci::FileNotFound:
    case platform::mci::FileRead: {
        platform::ReadOnlyFile file;
        const platform::Status opened = file.open(path);
        message = shared::GetLocalString(txt::UnableToOpenInput)
            + QString::number(opened ? platform::err::DeviceIO : opened.error);
        break;
    }
    case platform::mci::InvalidFile: message = shared::GetLocalString(txt::NotAWaveFile); break;
    default: message = shared::mediaErrorText(error); break;
    }
    platform::MessageBox(m_area.view().window, message, platform::mb::Exclamation, shared::declare().AppTitle);
}

void FilePlayback::vanished(const QString &path)
{
    const MainView &v = m_area.view();
    platform::MessageBox(v.window, shared::GetLocalString(txt::FileVanished) + QStringLiteral("\r\n\r\n") + path,
                         platform::mb::Exclamation, shared::GetLocalString(txt::Warning));

    WaveFileBrowser &browser = m_area.browser();
    // The box let events run: the row is looked for again.
    const QList<QTreeWidgetItem *> selected = v.FileList->selectedItems();
    // The row is removed only if the selection still names this path; otherwise another file's row
    // would go.
    if (!selected.isEmpty() && browser.rowPath(selected.first()) == path)
        browser.removeRow(selected.first());
    if (v.FileList->topLevelItemCount() == 0)
        browser.FolderList_Change();

    PlaylistEditor &playlist = m_area.playlist();
    if (playlist.contains(path)) {
        playlist.RemoveJobList(path);
        if (playlist.count() == 0) {
            // The playlist has just lost its last entry; the program, not the user, runs this
            // command, so it must not click.
            const shared::FlagScope silent(m_area.silentFlag(), true);
            playlist.EmptyList_Click();
        }
    }
}

void FilePlayback::stop()
{
    if (!m_area.silentCall())
        shared::PlaySoundFile();
    m_media.command(QStringLiteral("Stop"));
    m_media.command(QStringLiteral("Close"));
    setPlaying(false);
    atRest();
}

// Touches neither the control nor MciPlaying: callers close the device and clear the flag first.
void FilePlayback::atRest()
{
    const MainView &v = m_area.view();
    m_bar->Value(0);
    m_bar->setVisible(false);
    v.PlaySelection[0]->setVisible(true);
    v.PlaySelection[1]->setVisible(false);
    v.host->setFilePlaying(false);
}

void FilePlayback::MCI_Done(int notifyCode)
{
    // A notice that arrives after stop() finds the flag cleared and changes nothing.
    if (!playing())
        return;
    if (notifyCode != platform::mci::NotifySuccessful && notifyCode != platform::mci::NotifyFailure)
        return;
    m_media.command(QStringLiteral("Close"));
    setPlaying(false);

    // The caption that named the file goes, also after a failure.
    QWidget *window = m_area.view().window;
    QString &saved = *m_fields.SavedCaption;
    // Clearing the saved caption matters: swapPlaybackCaption puts a caption aside only when this
    // field is empty.
    if (!saved.isEmpty()) {
        window->setWindowTitle(saved);
        saved.clear();
    }
    atRest();
    if (notifyCode == platform::mci::NotifyFailure) {
        if (!window->isMinimized())
            m_area.view().PlaySelection[0]->setFocus();
        // The control may hold no error of its own after a failure notice; Hardware then stands
        // in, so that cannotPlay never gets zero.
        cannotPlay(*m_fields.PlayingFile, m_media.error() ? m_media.error() : platform::mci::Hardware);
    }
}

void FilePlayback::MCI_StatusUpdate()
{
    // A length of zero would make the division below meaningless, so the bar stays where it is.
    const int64_t length = m_media.length();
    if (length == 0)
        return;
    // The bar takes a fraction: position 15000 of length 60000 gives 0.25. Dividing as integers
    // would give 0 until the very end.
    m_bar->Value(float(double(m_media.position()) / double(length)));
}

} // namespace mainwindow
