#include "platform/core/FolderList.h"

#include "platform/core/FileFaults.h"
#include "platform/core/PathCodec.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// The order a listing gives its names, whatever order the folder has them in.
enum class NameOrder {
    IgnoringCase, // without regard to case, then by code point
    CodePoint,
};

void sortNames(QStringList &names, NameOrder order)
{
    if (order == NameOrder::CodePoint) {
        std::sort(names.begin(), names.end());
        return;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

enum class EntryKind { Folder, File, Other };

// What one entry of an open folder is, without following a link (`follow`
// false) or following it (true). d_type spares a stat on most file systems.
EntryKind kindOf(DIR *dir, const dirent *entry, bool follow)
{
    switch (entry->d_type) {
    case DT_DIR: return EntryKind::Folder;
    case DT_REG: return EntryKind::File;
    case DT_LNK:
        if (!follow)
            return EntryKind::Other;
        break;
    case DT_UNKNOWN: break;
    default: return EntryKind::Other;
    }
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

// Reads `folder` once; `place` says for each entry which of `lists` takes
// its name (-1: none). Each list is emptied first and sorted in `order` at
// the end; a failure leaves them all empty.
template <size_t N, typename Place>
Status readFolder(const QString &folder, const std::array<QStringList *, N> &lists, Place place,
                  NameOrder order = NameOrder::IgnoringCase)
{
    for (QStringList *list : lists)
        list->clear();
    if (const int injected = FileFaults::check(folder, FileOperation::List))
        return Status::failure(injected);
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    // The error's path names the folder itself, so that a missing folder in
    // an existing parent reads 53, as a missing file there would.
    const QString errorPath = path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
    DIR *dir = opendir(pathBytes(path).constData());
    if (!dir)
        return Status::failure(errorFromErrno(errno, errorPath));
    Status status;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                status = Status::failure(errorFromErrno(errno, errorPath));
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const int target = place(dir, entry);
        if (target >= 0)
            lists[size_t(target)]->append(pathFromBytes(name));
    }
    closedir(dir);
    for (QStringList *list : lists) {
        if (status.ok())
            sortNames(*list, order);
        else
            list->clear();
    }
    return status;
}

// readFolder() into one list: the names `keep` accepts.
template <typename Keep>
Status listFolder(const QString &folder, QStringList &names, Keep keep, NameOrder order = NameOrder::IgnoringCase)
{
    return readFolder<1>(
        folder, {&names}, [&keep](DIR *dir, const dirent *entry) { return keep(dir, entry) ? 0 : -1; }, order);
}

// A visible name ending in `suffix` without regard to case.
bool hasSuffix(const char *name, const QByteArray &suffix)
{
    if (name[0] == '.')
        return false;
    const size_t length = strlen(name);
    return length >= size_t(suffix.size())
        && qstrnicmp(name + length - suffix.size(), suffix.constData(), suffix.size()) == 0;
}

} // namespace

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

Status listSubfolders(const QString &folder, QStringList &names)
{
    // Dot folders and links stay out, whatever a link points to.
    return listFolder(folder, names, [](DIR *dir, const dirent *entry) {
        return entry->d_name[0] != '.' && kindOf(dir, entry, false) == EntryKind::Folder;
    });
}

Status listFiles(const QString &folder, QStringList &names)
{
    // Dot files, folders, devices and broken links stay out.
    return listFolder(
        folder, names,
        [](DIR *dir, const dirent *entry) {
            return entry->d_name[0] != '.' && kindOf(dir, entry, true) == EntryKind::File;
        },
        NameOrder::CodePoint);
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

Status listFolderNames(const QString &folder, QStringList &names)
{
    return listFolder(folder, names, [](DIR *, const dirent *) { return true; });
}

Status searchSubfolders(const QString &folder, QStringList &names)
{
    return listFolder(folder, names,
                      [](DIR *dir, const dirent *entry) { return kindOf(dir, entry, false) == EntryKind::Folder; });
}

Status searchFiles(const QString &folder, const QString &extension, QStringList &names)
{
    const QByteArray suffix = pathBytes(extension);
    return listFolder(folder, names, [&suffix](DIR *dir, const dirent *entry) {
        return hasSuffix(entry->d_name, suffix) && kindOf(dir, entry, true) == EntryKind::File;
    });
}

Status searchFolder(const QString &folder, const QString &extension, QStringList &subfolders, QStringList &files)
{
    const QByteArray suffix = pathBytes(extension);
    return readFolder<2>(folder, {&subfolders, &files}, [&suffix](DIR *dir, const dirent *entry) {
        // A link is never a subfolder, but may be a file.
        const EntryKind kind = kindOf(dir, entry, false);
        if (kind == EntryKind::Folder)
            return 0;
        if (!hasSuffix(entry->d_name, suffix))
            return -1;
        if (kind == EntryKind::File || kindOf(dir, entry, true) == EntryKind::File)
            return 1;
        return -1;
    });
}

} // namespace platform
