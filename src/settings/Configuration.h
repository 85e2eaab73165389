#pragma once
// The configuration dialog: the nine running settings on three tabs.
//
// Tab 1 holds the work folder (a read-only box filled by a folder chooser
// that refuses folders it cannot write to), the two after-processing ticks
// and the button to the advanced settings (Advanced_Cfg); tabs 2 and 3 the
// stereo and mono channel choices with their pictures (ChannelGroup, ChannelPictures).
// Four picture buttons decide the choices' fate:
//   - LoadSettings re-reads YRN.ini into the nine running settings
//     (shared::LoadIniSettings) and shows them; the dialog stays open;
//   - SaveSettings writes the nine entries to YRN.ini (six from the
//     controls, the three advanced ones from the running settings); no
//     running setting changes; the dialog stays open;
//   - Cancel puts the nine running settings back as they were when the
//     dialog opened (a shared::SettingsSnapshot) and closes;
//   - CloseConfig copies the six choices of the controls into the running
//     settings and closes; RefreshAfterConfig is set when HideNonSupported
//     (which the advanced dialog's OK changes at once) now differs from the
//     snapshot's.
// Closing by the title bar, Alt+F4 or Escape acts as Cancel without its
// click sound: the dialog never leaves behind what Restore or the advanced
// dialog changed without the rescan that would match it.
//
// Construction is the dialog's load. Open it with ShowConfiguration().
//
// UI thread only.

#include "platform/FocusKeeper.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Settings.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTimer;

namespace controls {
class GraphicButton;
}

namespace settings {

class ChannelGroup;
class ChannelPictures;
enum class ChannelSide;

// What the configuration dialog left behind when it closed.
struct ConfigurationOutcome {
    bool applied = false;            // closed by CloseConfig
    bool refreshAfterConfig = false; // the file list must be scanned again
};

// Shows the configuration dialog modal over `owner` (the main window)
// through the modal layer and returns when it has closed. The outcome's
// refreshAfterConfig is also left in declare().RefreshAfterConfig.
ConfigurationOutcome ShowConfiguration(QWidget *owner);

// The probe the dialog's Browse runs (shared with the run's checks).
using shared::IsFolderWritable;

class Configuration : public QDialog {
    Q_OBJECT
public:
    explicit Configuration(QWidget *owner);
    ~Configuration() override;

    // ---- handlers ----
    void TabStrip_Click();
    void Timing_Timer();
    void OutFolderName_Change();
    void Browse_Click();
    void Adv_Cfg_Click();
    void LoadSettings_Click();
    void SaveSettings_Click();
    void Cancel_Click();
    void CloseConfig_Click();

    // The title bar, Alt+F4 and Escape.
    void reject() override;

    // ---- the window's fields ----
    // The nine running settings as they were when the dialog loaded.
    const shared::SettingsSnapshot &snapshot() const { return m_snapshot; }
    int AnimationFrame() const { return m_animationFrame; }
    bool UpdatingControls() const { return m_updatingControls; }

    // Switches every control of the window on or off, leaving the window
    // itself enabled so that a dialog it owns stays usable.
    void setControlsEnabled(bool enabled);

    // ---- controls, by the names the program uses ----
    struct Controls {
        QTabBar *TabStrip = nullptr;
        QGroupBox *WorkFolderFrame = nullptr;
        QLabel *WorkFolderLabel = nullptr;
        QLineEdit *OutFolderName = nullptr;
        controls::GraphicButton *Browse = nullptr;
        QGroupBox *WhenEndedFrame = nullptr;
        QCheckBox *AutoLoadBox = nullptr;
        QCheckBox *AutoDeleteBox = nullptr;
        QGroupBox *AdvancedSettingsFrame = nullptr;
        QLabel *AdvancedSettingsLabel = nullptr;
        QPushButton *Adv_Cfg = nullptr;
        QLabel *Picture1 = nullptr;
        QLabel *Picture2 = nullptr;
        QLabel *Picture3 = nullptr;
        ChannelGroup *StereoLeftCfgFrame = nullptr;
        ChannelGroup *StereoRightCfgFrame = nullptr;
        ChannelGroup *MonoCfgFrame = nullptr;
        QGroupBox *PreviewPictures = nullptr;
        QLabel *Animation = nullptr;
        controls::GraphicButton *LoadSettings = nullptr;
        controls::GraphicButton *SaveSettings = nullptr;
        controls::GraphicButton *Cancel = nullptr;
        controls::GraphicButton *CloseConfig = nullptr;
        QTimer *Timing = nullptr;
    };
    const Controls &ui() const { return m_ui; }
    // The preview pictures' boxes.
    QLabel *pictureBox(bool rightSide, int slot) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Gives the captions in the language in force the room they need.
    void fitCaptions();
    void connectControls();
    void GetControlsSettings();
    void SetControlsSettings();
    // The option handler of every channel option.
    void Option_Click(ChannelGroup &group, int index);
    // Runs the handler of the group's selected option.
    void replaySelected(ChannelGroup &group);
    bool channelChecksPass();
    // The pictures of the tab on show drawn again (after Restore).
    void redrawShownTab();

    Controls m_ui;
    QFrame *m_tabPanel = nullptr;
    std::unique_ptr<ChannelPictures> m_pictures;
    shared::SettingsSnapshot m_snapshot;
    int m_animationFrame = 101;
    bool m_updatingControls = false;
    platform::FocusKeeper m_focus{*this};
};

} // namespace settings
