/*
 * Gives the program's folder and arguments, each taken from a function-local static once its
 * setter has filled it and from QCoreApplication until then.
 */
#include "platform/core/ProgramFolder.h"

#include "platform/core/PathCodec.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace platform {

namespace {
QString &overrideFolder()
{
    static QString f;
    return f;
}

std::optional<QStringList> &keptArguments()
{
    static std::optional<QStringList> arguments;
    return arguments;
}
} // namespace

void setProgramArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments.append(pathFromBytes(argv[i]));
    keptArguments() = arguments;
}

QStringList programArguments()
{
    // Tests whether a list was kept, not whether it has entries: an empty kept list is returned as
    // it is.
    return keptArguments() ? *keptArguments() : QCoreApplication::arguments();
}

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

void setProgramFolder(const QString &path)
{
    // QDir reads an empty path as the current directory, so empty is stored as empty, which
    // programFolder() takes as no override.
    overrideFolder() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

} // namespace platform
