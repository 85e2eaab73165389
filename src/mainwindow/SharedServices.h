#pragma once
// The shared services the main window calls, gathered in one place so that
// the window's code reads the same whichever implementation serves it.
//
// UI thread only.

#include <QString>

class QWidget;

namespace mainwindow::services {

// The click sound, played to its end.
void PlayClickSound();

// Waits `seconds` while pending window events run.
void TimedWait(double seconds);

// Writes the start-up window's step text (nothing without a start-up window).
void SetStartupStep(const QString &text);

// Deletes the about-box tune and the click sound's temporary files when
// they exist.
void DeleteTemporarySoundFiles();

// With TahomaInstalled False, sets the family "MS Sans Serif" on every
// control of `window` except its menus, keeping sizes and weights.
void ApplyFallbackFont(QWidget &window);

// Reads (or creates) the settings file IniFile into the running settings.
void LoadIniSettings();

} // namespace mainwindow::services
