#pragma once
// The program-wide variables.
//
// Windows never call each other's procedures; they meet through this one
// struct, the shared procedures and by loading and unloading each other.
// Everything starts empty, zero or False; the procedures that own a value set
// its default. Tests reset the whole state with resetDeclare().
//
// UI thread only; no locking.

#include "platform/core/HeldTemporaryFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace shared {

class TextServer; // the loaded language text server

// The five channel-mode words, compared as exact text.
inline const QString ModeKaraoke = QStringLiteral("Karaoke");
inline const QString ModeMix = QStringLiteral("Mix");
inline const QString ModeLeft = QStringLiteral("Left");
inline const QString ModeRight = QStringLiteral("Right");
inline const QString ModeMute = QStringLiteral("Mute");

// The answer of a question box with the buttons Yes, Yes to All, No and No
// to All; None when the box was closed without a button, or before any
// question.
enum class QuestionAnswer { None, Yes, YesToAll, No, NoToAll };

inline bool isYes(QuestionAnswer a)
{
    return a == QuestionAnswer::Yes || a == QuestionAnswer::YesToAll;
}

// Yes to All or No to All: the answer stands for the questions that follow.
inline bool isForAll(QuestionAnswer a)
{
    return a == QuestionAnswer::YesToAll || a == QuestionAnswer::NoToAll;
}

struct Declare {
    // ---- processing request and its results (one file at a time) ----
    QString InputFile;
    QString OutputFile;
    bool PreviewMode = false;
    int64_t PreviewStart = 0; // sample frames of the input
    int64_t PreviewEnd = 0;
    bool ProcessAborted = false;
    int32_t TrackSeconds = 0;
    int32_t LastErrorNumber = 0; // ReportError takes its number; this stays 0 after a report

    // ---- program paths, texts and resources ----
    QString AppPath; // program folder, ending in "/"
    QString IniFile; // AppPath + "YRN.ini"
    QString TempFolder;
    QString AppTitle;
    QString AppShortName;
    QString AppVersion;
    QString AppLegalNotice;
    QString AppComments;
    bool TahomaInstalled = false;
    QString ClickSoundFile;
    QString AboutMidiFile;
    // The two files above, held while the program runs: a later start takes
    // them for leftovers only once this program has ended.
    std::vector<std::shared_ptr<platform::HeldTemporaryFile>> TemporaryFileHolds;

    // ---- running settings (YRN.ini) ----
    QString WorkFolder;
    bool AutoLoad = false;
    bool AutoDelete = false;
    QString LChannel;
    QString RChannel;
    QString MChannel;
    uint8_t NamingOption = 0;
    bool HideNonSupported = false;
    bool HighQuality = false;

    // ---- header check and question boxes ----
    bool HeaderError = false;
    bool NotCompatibleFound = false;
    bool ShowHeaderWarning = false;
    QString WrongHeaderText;
    QString NotCompatibleText;
    QuestionAnswer NotCompatibleAnswer = QuestionAnswer::None; // stands for the rest of a scan when for all
    bool PostProcessRefresh = false;
    QString OverwriteMessage;
    bool RefreshAfterConfig = false;

    // ---- window positions (twips) and registry mirrors ----
    int32_t MainTop = 0, MainLeft = 0, MainHeight = 0, MainWidth = 0;
    int32_t DSPTop = 0, DSPLeft = 0;
    int32_t JukeTop = 0, JukeLeft = 0;
    int32_t PreviewTop = 0, PreviewLeft = 0;
    int32_t CustomTop = 0, CustomLeft = 0;
    int32_t WizardTop = 0, WizardLeft = 0;
    QString InitialPath; // start folder, ending in "/"
    uint8_t MaxMRUSize = 0;
    uint8_t MRUSize = 0;
    bool HideWarning = false;
    QString Language; // "FR" or "US"

    // ---- other shared state ----
    TextServer *ResServer = nullptr; // owned by the language functions
    int32_t MinTrackWidth = 0, MinTrackHeight = 0;
    int32_t MaxTrackWidth = 0, MaxTrackHeight = 0;
    bool FirstScanPending = false;
    // A termination signal asked the program to end: a processing run
    // stops as its Cancel does and converts nothing more, the start-up
    // sequence skips its pauses, and the program then ends as Exit does.
    bool EndRequested = false;
};

// The one instance.
Declare &declare();

// Puts every variable back to its start value (tests).
void resetDeclare();

// The fourteen window positions of the store's section "WindowsPos" and the
// variables that mirror them, in the store's order: the start-up window reads
// them in this order and the custom settings' reset deletes them in it. The
// main window's four come first.
struct WindowPosition {
    const char *name;
    int32_t Declare::*value;
};
inline constexpr int MainPositionCount = 4;
inline constexpr std::array<WindowPosition, 14> WindowPositions{{
    {"MainTop", &Declare::MainTop},
    {"MainLeft", &Declare::MainLeft},
    {"MainHeight", &Declare::MainHeight},
    {"MainWidth", &Declare::MainWidth},
    {"DSPTop", &Declare::DSPTop},
    {"DSPLeft", &Declare::DSPLeft},
    {"JukeTop", &Declare::JukeTop},
    {"JukeLeft", &Declare::JukeLeft},
    {"PreviewTop", &Declare::PreviewTop},
    {"PreviewLeft", &Declare::PreviewLeft},
    {"CustomTop", &Declare::CustomTop},
    {"CustomLeft", &Declare::CustomLeft},
    {"WizardTop", &Declare::WizardTop},
    {"WizardLeft", &Declare::WizardLeft},
}};

} // namespace shared
