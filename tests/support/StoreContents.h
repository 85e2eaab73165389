#pragma once
// The per-user store as a test reads it back: every value as
// "Section/name" -> text, and a listing of it for failure messages.

#include "platform/core/RegistryStore.h"

#include <QSettings>
#include <QString>

#include <map>
#include <string>

namespace testsupport {

using Store = std::map<QString, QString>;

inline Store storeContents()
{
    QSettings file(platform::RegistryStore::filePath(), QSettings::IniFormat);
    Store out;
    for (const QString &key : file.allKeys())
        out[key] = file.value(key).toString();
    return out;
}

inline std::string describe(const Store &store)
{
    std::string out;
    for (const auto &[key, value] : store)
        out += key.toStdString() + "=" + value.toStdString() + "\n";
    return out;
}

} // namespace testsupport
