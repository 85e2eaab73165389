#pragma once
// The per-user application store (sections, value names, text values).
//
// QSettings in INI form at an explicit file under the user's configuration
// folder: $XDG_CONFIG_HOME/Sonvarik/Sonvarik.conf. Synced after each change.

#include <QString>

namespace platform {

class RegistryStore {
public:
    // The value, or `defaultValue` when it is absent.
    static QString GetSetting(const QString &section, const QString &key,
                              const QString &defaultValue = QString());
    static void SaveSetting(const QString &section, const QString &key, const QString &value);
    static void DeleteSetting(const QString &section, const QString &key);
    // The file behind the store.
    static QString filePath();
};

} // namespace platform
