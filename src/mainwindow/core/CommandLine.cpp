/*
 * Rebuilds one path from the program's arguments and resolves it to its name on disk.
 */
#include "mainwindow/core/CommandLine.h"

#include "shared/core/FileUtils.h"

namespace mainwindow {

QString GetCommandLine(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString commandLinePlaylist(const QString &commandLine)
{
    if (commandLine.isEmpty())
        return {};
    QString onDisk;
    if (!shared::FileExists(commandLine, &onDisk))
        return {};
    // An empty onDisk falls back to the text as given.
    return onDisk.isEmpty() ? commandLine : onDisk;
}

} // namespace mainwindow
