#include "shared/core/FileUtils.h"

#include "platform/core/FileSystem.h"

namespace shared {

bool FileExists(const QString &path, QString *onDisk)
{
    return platform::fileExists(path, onDisk);
}

bool FolderExists(const QString &path)
{
    return platform::folderExists(path);
}

QString GetTempFolder()
{
    return platform::temporaryFolder();
}

} // namespace shared
