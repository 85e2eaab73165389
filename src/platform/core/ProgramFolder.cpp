#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString &overrideFolder()
{
    static QString f;
    return f;
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

void setProgramFolder(const QString &path)
{
    overrideFolder() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

} // namespace platform
