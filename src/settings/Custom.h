#pragma once
// The custom settings dialog: three preferences kept in the per-user store
// rather than in YRN.ini.
//
//   - Combo1: the capacity of the recent-playlist list, "0" to "10" (the
//     entry's index is the number);
//   - Check1: a one-shot reset of every saved window position and of the
//     legal warning's "do not show again";
//   - Check2: the main window's browser folder as the start folder of the
//     next run (disabled when it is that folder already).
//
// The dialog is left only by its two picture buttons; it has no close box,
// and close requests (title bar, Alt+F4, close()) and Escape are ignored
// without a sound.
//   - Cancel stores the dialog's own position (CustomTop/CustomLeft, the
//     frame's top-left in twips) and changes nothing else.
//   - CloseConfig (apply, save and close) sets the capacity through the main
//     window (MaxMRUSize, MRUSize cut to it, "MaxMRUSize" stored); with the
//     reset ticked deletes the fourteen "WindowsPos" values and
//     "HideWarning", zeroes the ten positions of the other windows, centres
//     the main window and keeps the dialog's centred place as its position;
//     stores CustomTop/CustomLeft; with Check2 ticked stores the browser
//     folder as "InitialPath" (with one trailing "/", the root as "/").
//     The main window's four position variables are left alone: its unload
//     writes them again.
// The recent menu is rebuilt by the main window's command afterwards.
//
// Construction is the dialog's load. It reaches the main window only through
// shared::MainWindowHost, which must outlive it. Open it with ShowCustom().
//
// UI thread only.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace controls {
class GraphicButton;
}

namespace shared {
class MainWindowHost;
}

namespace settings {

// Shows the dialog modal over the main window through the modal layer and
// returns when it has closed: true when it was left by CloseConfig.
bool ShowCustom(shared::MainWindowHost &main);

// A folder as the dialog shows and compares it: one trailing "/" dropped,
// except from the root "/" ("/music/" gives "/music", "/" stays "/").
QString comparedFolder(const QString &folder);

class Custom : public QDialog {
    Q_OBJECT
public:
    explicit Custom(shared::MainWindowHost &main);
    ~Custom() override;

    void Cancel_Click();
    void CloseConfig_Click();

    // Escape: ignored.
    void reject() override;

    struct Controls {
        QGroupBox *Frame1 = nullptr;
        QLabel *Label1 = nullptr;
        QComboBox *Combo1 = nullptr;
        QLabel *Label2 = nullptr;
        QGroupBox *Frame2 = nullptr;
        QCheckBox *Check1 = nullptr;
        QCheckBox *Check2 = nullptr;
        controls::GraphicButton *Cancel = nullptr;
        controls::GraphicButton *CloseConfig = nullptr;
        QLabel *Picture1 = nullptr;
        QLabel *Picture2 = nullptr;
        QLabel *Picture3 = nullptr;
    };
    const Controls &ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    // Close requests: ignored.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void setStartFolderBox();
    // The frame's top-left in twips into CustomTop/CustomLeft.
    void keepOwnPosition();
    // CustomTop/CustomLeft into the store.
    void storeOwnPosition();
    void resetPositions();

    shared::MainWindowHost &m_main;
    Controls m_ui;
    bool m_placedAtSaved = false;
    bool m_shownOnce = false;
};

} // namespace settings
