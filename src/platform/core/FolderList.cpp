#include "platform/core/FolderList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

QString normalFolderPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

QString parentFolder(const QString &path)
{
    const QString clean = normalFolderPath(path);
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QStringLiteral("/");
    return clean.left(slash);
}

QString folderPrefix(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString withTrailingSeparator(const QString &path)
{
    if (path.isEmpty())
        return path;
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == QLatin1Char('/'))
        --end;
    return path.left(end) + QLatin1Char('/');
}

QStringList subfolderNames(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    // Without QDir::Hidden, dot folders stay out; without QDir::System,
    // broken links do too.
    const QFileInfoList infos = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        if (info.isSymLink())
            continue;
        names.append(info.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QVector<FolderEntry> folderListEntries(const QString &path)
{
    QVector<FolderEntry> entries;
    const QString current = normalFolderPath(path);
    if (current.isEmpty())
        return entries;

    entries.append({QStringLiteral("/"), QStringLiteral("/"), 0, true});
    const QStringList parts = current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (int i = 0; i < parts.size(); ++i) {
        walked += QLatin1Char('/') + parts[i];
        entries.append({walked, parts[i], i + 1, true});
    }
    const int childLevel = int(parts.size()) + 1;
    for (const QString &name : subfolderNames(current))
        entries.append({folderPrefix(current) + name, name, childLevel, false});
    return entries;
}

} // namespace platform
