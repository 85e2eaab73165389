/*
 * Builds the private surroundings a test process runs in, and holds the file, process and byte
 * helpers the suites share. prepareEnvironment() has to run before the application object exists,
 * because Qt reads the platform, screens and locale from the environment at its start. A Desktop
 * built at file level has by then left its screens in chosenScreens(), where prepareEnvironment()
 * picks them up. Fixture files go through the path codec or the system's own calls, so that names
 * that are not UTF-8 survive.
 */
#include "TestSupport.h"

#include "WaveFixtures.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PathCodec.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/Language.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// The folder is set first, because the language's table is read from it.
LanguageInForce::LanguageInForce(const QString &programFolder, const QString &code)
{
    platform::setProgramFolder(programFolder);
    shared::SetLanguage(code);
}

// Puts back fixed defaults, not the values found at construction: when two such objects are
// nested, the end of the inner one also ends the outer one's language.
LanguageInForce::~LanguageInForce()
{
    shared::SetLanguage(QStringLiteral("US"));
    platform::setProgramFolder(QString());
}

namespace {

// Null means that no Desktop was built and the default screens apply.
const char *&chosenScreens()
{
    static const char *screens = nullptr;
    return screens;
}

} // namespace

// Keeps the pointer, not a copy, so the text must live until prepareEnvironment() has run, as a
// string literal does. A second Desktop replaces the first.
Desktop::Desktop(const char *screensJson)
{
    chosenScreens() = screensJson;
}

QByteArray prepareEnvironment()
{
    // mkdtemp() writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/sonvarik-test-XXXXXX";
    const char *dir = mkdtemp(pattern);
    const QByteArray home = dir ? QByteArray(dir) : QByteArray("/tmp");
    const QString h = QString::fromLocal8Bit(home);
    QDir().mkpath(h + QStringLiteral("/.config"));
    QDir().mkpath(h + QStringLiteral("/.local/share"));
    QDir().mkpath(h + QStringLiteral("/runtime"));
    // A runtime folder must be open to its owner alone; Qt complains about wider permissions.
    QFile::setPermissions(h + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(h + QStringLiteral("/.asoundrc"), "pcm.!default { type null }\n");
    // setenv() copies the value, so the temporaries built in the next lines may go at once.
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").constData(), 1);
    // The offscreen desktop: the usual 800 x 600 primary screen and a large
    // second screen to its right, so that positions beyond the primary
    // screen (and a window centred on the primary one) can be tested.
    const char *screens = chosenScreens();
    writeFile(h + QStringLiteral("/screens.json"),
              screens ? QByteArray(screens)
                      : QByteArray(R"({"screens": [{"name": "primary", "x": 0, "y": 0, "width": 800, "height": 600},
                              {"name": "wide", "x": 800, "y": 0, "width": 3840, "height": 2160}]})"));
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + home + "/screens.json").constData(), 1);
    // The suite's own locale, whatever the developer's: texts and numbers a
    // test expects never depend on the machine. A test that wants another
    // locale sets it and puts this one back.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    return home;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Opened under the path's own bytes: a fixture may hold a name that is
    // not UTF-8.
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::pathInfo(folder).isFolder)
        QDir().mkpath(folder);
    QFile f;
    if (!platform::openFile(f, path, platform::OpenFor::Write))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray readFile(const QString &path)
{
    QFile f;
    if (!platform::openFile(f, path, platform::OpenFor::Read))
        return {};
    return f.readAll();
}

// mkdir() makes one level and fails on an existing folder, so root must exist and not hold this
// tree yet. On failure both returned paths are empty, which tells the destructor to do nothing.
Latin1Tree makeLatin1Tree(const QString &root, const QByteArray &wave)
{
    // A hex escape runs on through hex digits; the "s" here and the "." below end it after two.
    const QByteArray folder = platform::pathBytes(root) + "/m\xfasica";
    const QByteArray file = folder + "/caf\xe9.wav";
    if (::mkdir(folder.constData(), 0755) != 0)
        return {};
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return {};
    const bool whole = ::write(fd, wave.constData(), size_t(wave.size())) == ssize_t(wave.size());
    ::close(fd);
    if (!whole)
        return {};
    // Built directly in the caller's object. Don't copy a Latin1Tree: the first copy destroyed
    // removes the folder for the others.
    return {platform::pathFromBytes(folder), platform::pathFromBytes(file)};
}

Latin1Tree::~Latin1Tree()
{
    if (folder.isEmpty())
        return;
    const QByteArray bytes = platform::pathBytes(folder);
    // The names are gathered before the first unlink(), so the folder does not change while it is
    // being read. Subfolders are not removed by unlink() and would make rmdir() fail.
    for (const QByteArray &name : folderNameBytes(folder))
        (void)::unlink((bytes + '/' + name).constData());
    (void)::rmdir(bytes.constData());
}

// A folder that cannot be opened gives an empty list, like an empty folder.
std::vector<QByteArray> folderNameBytes(const QString &folder)
{
    std::vector<QByteArray> names;
    DIR *dir = ::opendir(platform::pathBytes(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        // Copied at once, since the next readdir() may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void putU16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void putU32(QByteArray &b, uint32_t v)
{
    // Lowest byte first: 44100 (0xAC44) becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray makeWave(int channels, int sampleRate, int bits, const QByteArray &data)
{
    WaveSpec w;
    w.channels = uint16_t(channels);
    w.sampleRate = uint32_t(sampleRate);
    w.bits = uint16_t(bits);
    // Set even when empty, which gives a data chunk of zero bytes instead of WaveSpec's default
    // filler.
    w.data = data;
    return w.bytes();
}

bool waitWhileRunning(QProcess &process, int boundMs, const std::function<bool()> &reached, int pollMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < boundMs) {
        // Asked before the state, so that a process whose last act fulfils the condition still
        // counts. With a bound of 0 it is not asked at all.
        if (reached())
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        // Serves as the pause, lets QProcess notice the end, and returns early when it comes. The
        // bound can be overrun by about one pause.
        process.waitForFinished(pollMs);
    }
    return false;
}

QString makeProgramFolder(const QString &root, const QString &programFile, const QStringList &extraFolders)
{
    QStringList folders{QStringLiteral("home/.config/Sonvarik"), QStringLiteral("home/.local/share"),
                        QStringLiteral("home/runtime"), QStringLiteral("tmp"), QStringLiteral("work")};
    folders += extraFolders;
    for (const QString &sub : folders)
        QDir().mkpath(root + QLatin1Char('/') + sub);
    QFile::setPermissions(root + QStringLiteral("/home/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(root + QStringLiteral("/home/.asoundrc"), "pcm.!default { type null }\n");
    const QString program = root + QStringLiteral("/sonvarik");
    // A hard link works within one file system; elsewhere the program is copied. The link shares
    // its contents with programFile, so writing into it would change the original.
    if (::link(QFile::encodeName(programFile).constData(), QFile::encodeName(program).constData()) != 0)
        QFile::copy(programFile, program);
    return program;
}

bool waitUntilHeld(const QProcess &process, const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    while (process.state() == QProcess::Running && clock.elapsed() < 60000) {
        // Without O_CREAT a file not there yet stays absent, and the loop tries again.
        const int fd = ::open(platform::pathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            // Refusal of the lock means that somebody else has it. A lock gained here is given up
            // by the close() that follows.
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            if (held)
                return true;
        }
        QThread::usleep(200);
    }
    return false;
}

} // namespace testsupport
