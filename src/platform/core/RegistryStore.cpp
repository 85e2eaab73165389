#include "platform/core/RegistryStore.h"

#include "Version.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString RegistryStore::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/") + QString::fromLatin1(version::ProductName) + QStringLiteral("/")
        + QString::fromLatin1(version::ProductName) + QStringLiteral(".conf");
}

namespace {
QString keyOf(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }
} // namespace

QString RegistryStore::GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = s.value(keyOf(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void RegistryStore::SaveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(keyOf(section, key), value);
    s.sync();
}

void RegistryStore::DeleteSetting(const QString &section, const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.remove(keyOf(section, key));
    s.sync();
}

} // namespace platform
