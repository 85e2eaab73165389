#pragma once
// The per-user application store: sections, value names and text values.
//
// QSettings in INI form at one explicit file under the user's configuration
// folder, $XDG_CONFIG_HOME/Sonvarik/Sonvarik.conf. The application name is
// the product name, a constant (never the AppTitle variable, which is set
// only after the first read). No fallbacks; synced after each change. Texts
// come back exactly as they were saved, a path whose name is not UTF-8 (see
// PathCodec.h) byte for byte; numbers are saved as plain digits whatever the
// user's locale.
//
// UI thread only.

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Changes to values of any sections, gathered to be written together by
// RegistryStore::Apply(): one change of the file and one sync, where a
// SaveSetting per value would write and sync the file each time (on a busy
// disk each sync may take seconds).
class RegistryChanges {
public:
    void save(const QString &section, const QString &key, const QString &value);
    // `value` as plain digits.
    void saveNumber(const QString &section, const QString &key, int64_t value);
    // A missing value is left as it is.
    void remove(const QString &section, const QString &key);

private:
    friend class RegistryStore;
    struct Change {
        QString section;
        QString key;
        std::optional<QString> value; // none: removed
    };
    std::vector<Change> m_changes; // in the order they were made
};

class RegistryStore {
public:
    // The value, or `defaultValue` when it is absent.
    static QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
    // Writes the value, creating the file, section or value as needed.
    static void SaveSetting(const QString &section, const QString &key, const QString &value);
    // Writes several values of one section in one change of the file (one
    // sync, where one SaveSetting per value would rewrite the file each time).
    static void SaveSettings(const QString &section, const QList<QPair<QString, QString>> &values);
    // Removes the value; a missing value is left as it is.
    static void DeleteSetting(const QString &section, const QString &key);
    // Makes every change of `changes`, in order, in one change of the file.
    static void Apply(const RegistryChanges &changes);

    // The value read as a number (storeNumber()); 0 when absent.
    static int32_t GetNumber(const QString &section, const QString &key);
    // The value read as a number and limited to low..high
    // (storeNumberLimited()); a count that must stay in range whatever was
    // stored, even beyond 32 bits.
    static int64_t GetLimitedNumber(const QString &section, const QString &key, int64_t low, int64_t high);
    // Writes `value` as plain digits ("-150", "40000").
    static void SaveNumber(const QString &section, const QString &key, int64_t value);

    // The file behind the store.
    static QString filePath();
    // Whether the store's file can be written (it is no folder, and it or
    // its folder can be written): otherwise nothing saved lasts past this run.
    static bool canBeWritten();
};

// The number at the start of a stored text: blanks and tabs skipped, an
// optional sign, digits with an optional "." fraction (never the locale's
// separator), rounded to the nearest whole number with halves to even.
// Text with no leading number, or a number beyond 32 bits, reads 0 (not set):
// " 12" 12, "2.5" 2, "3.5" 4, "1x" 1, "x1" 0, "" 0, "-150" -150.
int32_t storeNumber(const QString &text);

// The same number limited to low..high instead of read as 0 when it lies
// beyond 32 bits: "99999999999" with 0..10 gives 10, "-5000000000" gives 0.
// Text with no leading number reads 0, limited too.
int64_t storeNumberLimited(const QString &text, int64_t low, int64_t high);

} // namespace platform
