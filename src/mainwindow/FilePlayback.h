#pragma once
// Listening to a file of the main window's file list: the Play and Stop
// buttons (PlaySelection 0 and 1), the window's progress bar and the media
// control's end and status notices. While the window is minimised its
// resize names the file in the caption (Main::swapPlaybackCaption); the end
// of the file puts the saved caption back.
//
// Play opens the selected row's file on the media control and plays it;
// while it plays, the juke-box, preview and Start commands and the playlist
// are disabled, Stop replaces Play, and the progress bar follows the
// position. Stop, or the end of the file, puts everything back. A file the
// control cannot open or play, or a play whose sound device fails, puts the
// window back at rest at once, as Stop does, and tells the user once, with
// the box the program uses for that fault: the vanished-file box (and the
// row goes) for a file that is gone, the player's file messages for one
// that cannot be read or is no wave, the control's own text for a device
// that cannot be opened or went away.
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
        QString *SavedCaption = nullptr; // the caption put aside while minimised
    };

    FilePlayback(WorkArea &area, controls::ProgressBar *bar, platform::MediaControl &media, Fields fields,
                 QObject *parent = nullptr);

    // Play (any index but 1) or Stop (1).
    void PlaySelection_Click(int index);
    // The media control's notices.
    void MCI_Done(int notifyCode);
    void MCI_StatusUpdate();

private:
    void play();
    void stop();
    void vanished(const QString &path);
    // The one box of a Play that failed with the control's `error`.
    void cannotPlay(const QString &path, int error);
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
