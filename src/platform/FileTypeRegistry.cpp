/*
 * Builds the texts of a MIME package and a desktop entry from one registration, writes them and
 * the icons below the user's data folder, then lets the desktop's tools refresh their databases.
 * One base name, derived from the title, ties the parts together: it names the files and the icon
 * and sits inside the MIME type. The Exec value is worked out first, so that a refused path leaves
 * nothing on disk. After that a failure is only remembered, and the remaining steps still run.
 */
#include "platform/FileTypeRegistry.h"

#include "platform/core/AtomicSave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// Longest time one update tool may take; the registration is not waited for
// beyond it (the files are in place either way).
constexpr int ToolTimeoutMs = 10000;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// The string escape of a desktop entry value.
QString entryEscaped(const QString &text)
{
    // Escaping works on single characters in one pass, so a backslash it adds is not escaped
    // again.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    // The package, application and icon folders may not exist yet for a new user; mkpath also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return platform::saveFileAtomically(path, bytes).ok();
}

void runToolIfPresent(const QString &name, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The tool's standard output is dropped; its error output goes to the program's own.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(ToolTimeoutMs))
        return;
    // Starting and running each get the full limit. A tool still running after that is killed, and
    // the short wait lets it end before the QProcess is destroyed.
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

} // namespace

QString fileTypeBaseName(const QString &appTitle)
{
    // Only ASCII letters and digits survive, which keeps the name fit for a file name and a MIME
    // type: "My App 2" gives "myapp2". Titles that differ only in dropped characters share one
    // name, so the later registration replaces the earlier one's files.
    QString base;
    for (const QChar c : appTitle) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            base += c;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            base += c.toLower();
    }
    return base.isEmpty() ? QStringLiteral("program") : base;
}

QString fileTypeMimeType(const QString &appTitle)
{
    return QStringLiteral("application/x-") + fileTypeBaseName(appTitle) + QStringLiteral("-playlist");
}

QString userDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored rather than resolved against the current folder.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString desktopExecValue(const QString &programPath)
{
    if (programPath.isEmpty())
        return {};
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('=') || isControl(c))
            return {};
        switch (c.unicode()) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += QLatin1Char('\\');
            quoted += c;
            break;
        case '%': quoted += QStringLiteral("%%"); break;
        default: quoted += c;
        }
    }
    // For /opt/a$b the quoting gives "/opt/a\$b" %f, and the string escape below makes it
    // "/opt/a\\$b" %f. A backslash in the path itself ends up as four.
    const QString command = QLatin1Char('"') + quoted + QStringLiteral("\" %f");
    // Only the backslash needs the string escape here: control characters
    // were refused above.
    QString escaped = command;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return escaped;
}

RegisterResult RegisterFileType(const FileTypeRegistration &r)
{
    const QString exec = desktopExecValue(r.programPath);
    if (exec.isEmpty())
        return RegisterResult::UnsafeProgramPath;

    const QString base = fileTypeBaseName(r.appTitle);
    const QString mimeType = fileTypeMimeType(r.appTitle);
    const QString data = userDataFolder();

    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <icon name=\"%3\"/>\n"
                       "    <glob pattern=\"%4\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(xmlEscaped(mimeType), xmlEscaped(r.description), xmlEscaped(base),
                 xmlEscaped(QLatin1Char('*') + r.extension));

    // The four texts go in with one arg() call, so a "%2" inside the title stays text and is not
    // taken for a place to fill.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Icon=%3\n"
                                         "MimeType=%4;\n"
                                         "NoDisplay=true\n")
                              .arg(entryEscaped(r.appTitle), exec, base, mimeType);

    const QString mimeFolder = data + QStringLiteral("/mime");
    const QString appsFolder = data + QStringLiteral("/applications");
    bool ok =
        writeAtomically(mimeFolder + QStringLiteral("/packages/") + base + QStringLiteral(".xml"), mimeXml.toUtf8());
    // The write stands before "&& ok" so that it runs even when the one before it failed; the icon
    // loop does the same.
    ok = writeAtomically(appsFolder + QLatin1Char('/') + base + QStringLiteral(".desktop"), entry.toUtf8()) && ok;
    // Each picture goes to the theme folder of its own size, where the
    // desktop looks for the icon the entry names.
    ok = !r.iconFiles.isEmpty() && ok;
    for (const QString &file : r.iconFiles) {
        QFile icon(file);
        const QByteArray bytes = icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
        QBuffer buffer;
        buffer.setData(bytes);
        // The size is read from the picture's data, not from its file name. It chooses the theme
        // folder below: 48 pixels gives /icons/hicolor/48x48/apps/. Two pictures of one size write
        // the same file, and the later one stays.
        const QSize size = QImageReader(&buffer).size();
        if (bytes.isEmpty() || size.isEmpty() || size.width() != size.height()) {
            ok = false;
            continue;
        }
        const QString folder = QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size.width());
        ok = writeAtomically(data + folder + base + QStringLiteral(".png"), bytes) && ok;
    }

    runToolIfPresent(QStringLiteral("update-mime-database"), {mimeFolder});
    runToolIfPresent(QStringLiteral("update-desktop-database"), {appsFolder});
    // An empty icon list, or a picture that is unreadable or not square, also counts as
    // WriteFailed, although the other files may be in place.
    return ok ? RegisterResult::Registered : RegisterResult::WriteFailed;
}

} // namespace platform
