#pragma once
// The advanced settings dialog, opened from the configuration dialog: the
// output file name convention, the filter of unsupported wave files and
// the high-quality maximisation.
//
// Construction is the dialog's load: the controls take the running
// NamingOption, HideNonSupported and HighQuality, and the owner's controls
// are switched off through `setOwnerControlsEnabled(false)` (the owner
// window itself stays enabled, or this dialog would be disabled with it).
// `SaveParam` (OK) writes the three values into the running settings at once
// and closes; `Cancel`, the title bar and Escape close with nothing changed.
// Every way of closing switches the owner's controls back on.
//
// Show it through platform::execDialog. UI thread only.

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace controls {
class GraphicButton;
}

namespace settings {

class Advanced_Cfg : public QDialog {
    Q_OBJECT
public:
    Advanced_Cfg(QWidget *owner, std::function<void(bool)> setOwnerControlsEnabled);
    ~Advanced_Cfg() override;

    void SaveParam_Click();
    void Cancel_Click();

    // Advanced_Cfg_Unload runs here, whatever closed the dialog.
    void done(int result) override;

    struct Controls {
        QGroupBox *OutFileNamesFrame = nullptr;
        QLabel *InfoNamingLabel = nullptr;
        std::array<QRadioButton *, 3> FileNameFmt{}; // conventions 1 to 3
        QGroupBox *FileFilterFrame = nullptr;
        QLabel *InfoFilterLabel = nullptr;
        QCheckBox *HideBadFormat = nullptr;
        QGroupBox *HQFrame = nullptr;
        QLabel *HQLabel = nullptr;
        QCheckBox *HQ = nullptr;
        QLabel *Picture1 = nullptr;
        QLabel *Picture2 = nullptr;
        QLabel *Picture3 = nullptr;
        controls::GraphicButton *Cancel = nullptr;
        controls::GraphicButton *SaveParam = nullptr;
    };
    const Controls &ui() const { return m_ui; }

private:
    void buildControls();
    void enableOwner();

    Controls m_ui;
    std::function<void(bool)> m_setOwnerControlsEnabled;
    bool m_ownerDisabled = false;
};

} // namespace settings
