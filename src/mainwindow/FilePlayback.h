#pragma once
// Listening to a file of the main window's file list: the Play and Stop
// buttons (PlaySelection 0 and 1), the window's progress bar, the media
// control's end and status notices, and the caption that names the file
// while the window is minimised.
//
// Play opens the selected row's file on the media control and plays it;
// while it plays, the juke-box, preview and Start commands and the playlist
// are disabled, Stop replaces Play, and the progress bar follows the
// position. Stop, or the end of the file, puts everything back. A file the
// control cannot open or play, or a play whose sound device fails, puts the
// window back at rest at once, as Stop does, without a box: the control's
// error state tells why, and the user sees Play again.
//
// The file list's double-click and Enter run Stop then Play with SilentCall
// set (WaveFileBrowser), so switching rows mid-play needs no click; the
// control drops the first file's end when it was still on its way.
//
// UI thread only. The window owns the object and outlives it.

#include <QObject>
#include <QString>

class QWidget;

namespace controls {
class ProgressBar;
}

namespace platform {
class MediaControl;
}

namespace mainwindow {

class WorkArea;

class FilePlayback : public QObject {
    Q_OBJECT
public:
    // The window's fields the playback reads and writes.
    struct Fields {
        QString *PlayingFile = nullptr;  // the file being played, full path
        QString *SavedCaption = nullptr; // the caption before minimising
    };

    FilePlayback(WorkArea &area, controls::ProgressBar *bar, platform::MediaControl &media, Fields fields,
                 QObject *parent = nullptr);

    // Play (any index but 1) or Stop (1).
    void PlaySelection_Click(int index);
    // The media control's notices.
    void MCI_Done(int notifyCode);
    void MCI_StatusUpdate();

    // The caption swap of the window's resize: while a file plays, a
    // minimised window's caption names the file and the one it had is kept
    // in SavedCaption; once the window is back, that caption returns. Run
    // on every change of the window's state (minimise and restore raise no
    // resize); a second "minimised" keeps the caption saved first.
    void captionForWindowState();

private:
    void play();
    void stop();
    void vanished(const QString &path);
    // Play, JobList and the three commands as after a play (Stop's and the
    // end's common part).
    void atRest();
    bool playing() const;
    void setPlaying(bool on);

    WorkArea &m_area;
    controls::ProgressBar *m_bar;
    platform::MediaControl &m_media;
    Fields m_fields;
};

} // namespace mainwindow
