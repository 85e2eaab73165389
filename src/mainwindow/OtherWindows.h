#pragma once
// The program's other windows as the main window's commands open them.
//
// Each member opens one window over the main window and reaches the main
// window only through `main`. The modal ones (about box, configuration,
// custom settings, wizard) return when the window has closed; they open it
// through the modal layer (platform::execDialog), so that a test answers it
// from a script. The modeless ones (preview, juke-box) show the window as a
// top-level window owned by the main window and return at once.
//
// UI thread only.

#include <functional>

namespace shared {
class MainWindowHost;
}

namespace mainwindow {

struct OtherWindows {
    std::function<void(shared::MainWindowHost &main)> about;         // modal
    std::function<void(shared::MainWindowHost &main)> configuration; // modal
    std::function<void(shared::MainWindowHost &main)> custom;        // modal
    std::function<void(shared::MainWindowHost &main)> wizard;        // modal
    std::function<void(shared::MainWindowHost &main)> preview;       // modeless
    std::function<void(shared::MainWindowHost &main)> jukeBox;       // modeless
};

// Fills every empty member with its window.
void completeWithStandIns(OtherWindows &windows);

// The configuration dialog (settings::Configuration). The wizard is
// ShowWizard.
void showConfiguration(shared::MainWindowHost &main);
// The preview window on the program's player; it locks the main window while
// it is open, so no second one can open.
void showPreview(shared::MainWindowHost &main);

// The custom settings dialog (settings/Custom.h). The about box is
// settings::ShowAboutBox (settings/AboutBox.h).
void showCustom(shared::MainWindowHost &main);

// The juke-box (playback::PlayJukeBox) on the program's sound layer; an open
// one is brought to the front.
void showJukeBox(shared::MainWindowHost &main);

} // namespace mainwindow
