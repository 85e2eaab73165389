#pragma once
// The file browser, the playlist editing and the output panel of the main
// window, working on the window's controls.
//
// The window builds its controls, describes them in a MainView and creates
// one WorkArea over it; connectControls() wires the lists (ticks, column
// clicks, keys, double-clicks, the drive list) to the handlers, and the
// window connects its picture buttons and menu entries to the handlers it
// wants. The WorkArea owns no control; the window must outlive it.
//
// Procedures of other parts of the window that these pieces call are hooks,
// no-ops until those parts exist.
//
// UI thread only.

#include "mainwindow/MainView.h"
#include "shared/core/FlagScope.h"

#include <QObject>

#include <functional>
#include <memory>

namespace mainwindow {

class WaveFileBrowser;
class PlaylistEditor;
class OutputPanel;

class WorkArea : public QObject {
    Q_OBJECT
public:
    explicit WorkArea(const MainView &view, QObject *parent = nullptr);
    ~WorkArea() override;

    const MainView &view() const { return m_view; }
    WaveFileBrowser &browser() { return *m_browser; }
    PlaylistEditor &playlist() { return *m_playlist; }
    OutputPanel &panel() { return *m_panel; }

    // Wires the drive, folder, file and playlist lists to their handlers and
    // fills the drive and folder lists.
    void connectControls();
    // Wires the three output choices' index changes to the panel (for a
    // window that does not route them itself).
    void connectOutputChoices();

    // Hooks to the file-list playback and the preview command.
    std::function<void(int index)> PlaySelection_Click = [](int) {};
    std::function<void()> Preview_Click = [] {};
    // The track time of a playlist entry (shared::GetWaveTime); may throw
    // RunTimeError, which EnableFunctions reports.
    std::function<double(const QString &path)> waveTime;

    // The window's flag SilentCall, for a shared::FlagScope around a
    // handler the program runs itself (no click sound).
    bool *silentFlag() { return m_view.SilentCall; }
    bool silentCall() const { return m_view.SilentCall && *m_view.SilentCall; }
    bool mciPlaying() const { return m_view.MciPlaying && *m_view.MciPlaying; }

    // Holds the window's body (central area, menu bar) while a command
    // works behind the wait box (false), and gives it back (true); through
    // the host's rule, so the focus comes back where it was. Holds nest.
    void enableWindow(bool enabled);
    // Switches the body's widgets themselves (the host's rule does).
    void setBodyEnabled(bool enabled);
    // The host's rule again, after the playlist or the file list changed.
    void applyEnabledRule();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainView m_view;
    std::unique_ptr<WaveFileBrowser> m_browser;
    std::unique_ptr<PlaylistEditor> m_playlist;
    std::unique_ptr<OutputPanel> m_panel;
};

} // namespace mainwindow
