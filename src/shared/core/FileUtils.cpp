#include "shared/core/FileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace shared {

bool FileExists(const QString &path, QString *onDisk)
{
    if (path.isEmpty() || !path.contains(QLatin1Char('/')) || path.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo exact(path);
    if (exact.exists() && exact.isFile()) {
        if (onDisk)
            *onDisk = path;
        return true;
    }
    const QDir dir = exact.dir();
    if (!dir.exists())
        return false;
    const QString name = exact.fileName();
    QString found;
    const auto entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            found = e;
            break; // deterministic: the first in name order
        }
    }
    if (found.isEmpty())
        return false;
    if (onDisk)
        *onDisk = exact.path() + QLatin1Char('/') + found;
    return true;
}

bool FolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

} // namespace shared
