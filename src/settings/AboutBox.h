#pragma once
// The about box: the program's icon, title, version, legal notice and
// comments, its web address as a link, and its tune with an animation.
//
// Load: fallback font, the main window's icon, AnimFrame 122 and the 60 ms
// animation timer, the texts, then the tune's media control MCI (notify on,
// wait off, device type "Sequencer", file AboutMidiFile) gets "Open" and
// "Play" (platform/core/MediaControl.h; tests register a fake "Sequencer"
// device type). Each tick shows the next of bitmaps 123..130 (130 is followed by
// 123); done with code 1 (the tune has ended) stops the timer on the last
// tick's picture, any other code changes nothing. A tune that cannot play
// (no sound font, no file, no sound device) sends no notice at all: the
// animation runs until the box closes.
//
// The link shows the build-setting web address. Over it the pointer is the
// program's custom (hand) pointer and the link is underlined; over the
// window's background both go back; moving from the link onto another
// control keeps them. A left-button release inside the link hides the box,
// opens the address through the modal layer, puts the pointer and the
// underline back and closes the box, without a click sound. No key opens the
// link (the Help menu's web entry does, from the keyboard).
//
// cmdOK is the default and the cancel button: a click, Enter and Escape play
// the click sound and close. The title bar's close box closes silently.
// Every way out passes the unload, once: the media control gets "Close"
// (the tune stops at once) and the pointer goes back to the default. No
// notice reaches the box afterwards.
//
// Construction is the box's load; ShowAboutBox() opens it modal over the
// main window. UI thread only.

#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>

class QPushButton;
class QTimer;

namespace platform {
class MediaControl;
}

namespace shared {
class MainWindowHost;
}

namespace settings {

// Shows the about box modal over the main window through the modal layer
// and returns when it has closed.
void ShowAboutBox(shared::MainWindowHost &main);

// The link label: reports the pointer moving over it and a button released
// after a press on it (wherever the release is: the box tests the place).
class SiteWebLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> onMouseMove;
    std::function<void(Qt::MouseButton button, const QPoint &position)> onMouseUp;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int FirstFrame = 123;
    static constexpr int LastFrame = 130;
    static constexpr int TickMs = 60;

    // `owner` is the main window, whose icon the box shows.
    explicit AboutBox(QWidget *owner);
    ~AboutBox() override;

    // ---- handlers ----
    void Timer1_Timer();
    void MCI_Done(int code);
    void cmdOK_Click();
    void SiteWeb_MouseMove();
    void SiteWeb_MouseUp(Qt::MouseButton button, const QPoint &position);
    // The pointer over the window's own background.
    void Form_MouseMove();

    // Escape: as cmdOK.
    void reject() override;
    void done(int result) override;

    // The bitmap number shown last (122 before the first tick).
    int AnimFrame() const { return m_animFrame; }
    bool unloaded() const { return m_unloaded; }
    // The address the link shows and opens.
    static QString webAddress();

    struct Controls {
        QLabel *Icone = nullptr;
        QLabel *Animation = nullptr;
        QLabel *lbl3DTitle = nullptr;
        QLabel *lbl3DVersion = nullptr;
        QLabel *Comment = nullptr;
        QLabel *Label1 = nullptr;
        SiteWebLabel *SiteWeb = nullptr;
        QPushButton *cmdOK = nullptr;
        QTimer *Timer1 = nullptr;
        platform::MediaControl *MCI = nullptr; // plays the tune
    };
    const Controls &ui() const { return m_ui; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    // The close box: closes without a sound.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void setUnderline(bool on);
    // "Close" to the media control, default pointer; once.
    void unload();

    Controls m_ui;
    int m_animFrame = 122;
    bool m_unloaded = false;
};

} // namespace settings
