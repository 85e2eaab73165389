/*
 * Wraps the platform layer's file tests as plain yes-or-no answers and probes folders by writing.
 */
#include "shared/core/FileUtils.h"

#include "platform/core/FileSystem.h"

#include <QFile>

namespace shared {

bool FileExists(const QString &path, QString *onDisk)
{
    return platform::fileExists(path, onDisk);
}

bool FolderExists(const QString &path)
{
    return platform::folderExists(path);
}

bool IsFolderWritable(const QString &folder)
{
    bool writable = true;
    QString name;
    if (!platform::createTemporaryFile(folder, QStringLiteral("YRN_"), name).ok())
        writable = false;
    // Tests the name, not the status, so a named file is deleted even after a failure.
    if (!name.isEmpty()) {
        QFile file;
        if (platform::openFile(file, name, platform::OpenFor::ReadWrite).ok()) {
            // QFile may hold the byte in its buffer, so a full disk can show up only at the flush.
            if (file.write(" ", 1) != 1 || !file.flush())
                writable = false;
            file.close();
        } else {
            writable = false;
        }
        if (!platform::deleteFile(name).ok())
            writable = false;
    }
    return writable;
}

QString GetTempFolder()
{
    return platform::temporaryFolder();
}

} // namespace shared
