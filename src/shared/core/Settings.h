#pragma once
// The settings file YRN.ini and the nine running settings it holds.
//
// kSettings is the one table of the nine settings (section, key, kind,
// default, variable); the reader, the writer of defaults, the repair and the
// tests all walk it, in its order. The file is read and written only through
// platform::ProfileFile. No procedure here shows anything: failures of
// single steps are skipped, the next step runs, and a setting that cannot be
// read takes its default.
//
// UI thread only (they read and write the program-wide variables).

#include "shared/core/Declare.h"

#include "platform/core/ErrorCode.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace shared {

enum class SettingKind {
    Folder,      // a folder that exists, ending in "/"
    Boolean,     // "True"/"False" in any case, or a number (0 is False)
    Channel,     // one of the five channel-mode words, exactly
    MonoChannel, // a channel-mode word other than "Mute"
    Naming,      // a number, rounded, in 1..3
};

struct SettingDef {
    const char *section;
    const char *key;
    SettingKind kind;
    const char *defaultText; // nullptr: the program folder (AppPath)
    std::variant<QString Declare::*, bool Declare::*, uint8_t Declare::*> variable;
};

inline constexpr size_t kSettingCount = 9;

// The settings in file order.
extern const std::array<SettingDef, kSettingCount> kSettings;

// The nine running settings as values, taken from the program-wide variables
// and put back by walking kSettings: a dialog keeps one to undo its changes.
class SettingsSnapshot {
public:
    using Value = std::variant<QString, bool, uint8_t>;

    // The nine variables as they are now.
    static SettingsSnapshot take();
    // Sets the nine variables back to the values taken.
    void restore() const;
    // The value `member` (one of the nine) had when taken.
    template <class T>
    const T &value(T Declare::*member) const
    {
        for (size_t i = 0; i < kSettingCount; ++i) {
            const auto *held = std::get_if<T Declare::*>(&kSettings[i].variable);
            if (held && *held == member)
                return std::get<T>(m_values[i]);
        }
        throw std::invalid_argument("not a running setting");
    }

    friend bool operator==(const SettingsSnapshot &, const SettingsSnapshot &) = default;

private:
    std::array<Value, kSettingCount> m_values;
};

// The default text of a setting (AppPath for the work folder).
QString defaultSettingText(const SettingDef &def);

// The texts read from the file, in table order ("" for a missing key).
using SettingTexts = std::array<QString, kSettingCount>;

// Conversions of the reader. Numbers never follow the user's locale: digits
// with an optional sign, "." and exponent, blanks around allowed.
std::optional<bool> parseBooleanSetting(const QString &text);
// The number rounded to the nearest integer, halves to even; empty when it
// is no number or lies outside 0..255.
std::optional<int> parseNamingNumber(const QString &text);

// What a read of the settings file repaired, for the start to tell the user
// once (settingsNotice).
struct SettingsRepairs {
    // The settings set back to their defaults, by index in kSettings: those
    // whose value was there and invalid (a missing or empty one only takes
    // its default).
    std::vector<size_t> reset;
    // The file held nothing that reads as settings and was replaced whole.
    bool fileReplaced = false;
    // A default or a repair could not be written: the file cannot be
    // written, so what the user changes will not be kept either.
    bool notKept = false;

    bool any() const { return !reset.empty() || fileReplaced || notKept; }
};

// Fills the nine running settings from IniFile (the name as found on disk,
// without regard to case), writing the defaults of a missing file or the
// defaults of the settings that are missing or invalid. A missing file (the
// first start) counts as no repair, unless it cannot be written.
SettingsRepairs LoadIniSettings();

// The value of one key, whole; "" when the file or key is missing.
QString ReadIni(const QString &file, const QString &section, const QString &key);

// Writes "key=value" into the file; the run-time error number of a failed
// save (61 disk full, 75 not writable, ...), the file then kept as it was.
platform::Status WriteIni(const QString &file, const QString &section, const QString &key, const QString &value);

// Writes the nine default texts into IniFile in table order, then sets the
// nine variables to their defaults (even when the writes failed).
void WriteDefaultSettings();

// For each setting in table order: a valid text sets the variable; an
// invalid one writes the default text into `file` and sets the default. Only
// repaired keys are written. Returns the settings repaired (reset) and
// whether a write failed (notKept).
SettingsRepairs ValidateSettings(const SettingTexts &texts, const QString &file);

// The name of a setting as the settings dialogs show it, in the interface
// language ("Work folder", "Stereo output settings - Left").
QString settingDisplayName(size_t index);

// What the start tells the user once, in the interface language: the
// settings set back to their defaults, a settings file replaced, a settings
// file that cannot be written (`iniFile` named), and, when
// `unwritableStore` is not empty, that the window positions and the recent
// playlists cannot be kept in that file. "" when there is nothing to tell.
QString settingsNotice(const SettingsRepairs &repairs, const QString &iniFile, const QString &unwritableStore);

} // namespace shared
