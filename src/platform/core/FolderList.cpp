#include "platform/core/FolderList.h"

#include "platform/core/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <dirent.h>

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

namespace {

// Whether `folder` can be listed at all: QDir gives an empty list for a
// folder it cannot read, so the system is asked first.
Status probeFolder(const QString &folder)
{
    if (const int injected = FileFaults::check(folder, FileOperation::List))
        return Status::failure(injected);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        const int e = errno;
        // A folder that is not there is a path not found, whatever its parent.
        return Status::failure(e == ENOENT ? err::PathNotFound : errorFromErrno(e, folder));
    }
    ::closedir(dir);
    return Status::success();
}

} // namespace

Status listSubfolders(const QString &folder, QStringList &names)
{
    names.clear();
    if (const Status probe = probeFolder(folder); !probe)
        return probe;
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
    return Status::success();
}

Status listFiles(const QString &folder, QStringList &names)
{
    names.clear();
    if (const Status probe = probeFolder(folder); !probe)
        return probe;
    // Without QDir::Hidden and QDir::System, dot files, folders, devices and
    // broken links stay out.
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &info : infos)
        if (info.isFile())
            names.append(info.fileName());
    // A fixed order, whatever the file system returns.
    std::sort(names.begin(), names.end());
    return Status::success();
}

QVector<FolderEntry> folderListEntries(const QString &path, Status *listing)
{
    QVector<FolderEntry> entries;
    const QString current = normalFolderPath(path);
    if (current.isEmpty()) {
        if (listing)
            *listing = Status::failure(err::PathNotFound);
        return entries;
    }

    entries.append({QStringLiteral("/"), QStringLiteral("/"), 0, true});
    const QStringList parts = current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (int i = 0; i < parts.size(); ++i) {
        walked += QLatin1Char('/') + parts[i];
        entries.append({walked, parts[i], i + 1, true});
    }
    const int childLevel = int(parts.size()) + 1;
    QStringList subfolders;
    const Status listed = listSubfolders(current, subfolders);
    if (listing)
        *listing = listed;
    for (const QString &name : std::as_const(subfolders))
        entries.append({folderPrefix(current) + name, name, childLevel, false});
    return entries;
}

} // namespace platform
