// The program told to end by a termination signal (a logout, "kill",
// Ctrl+C), wherever it stands: the real program, started as a child process
// in a folder of its own (program folder, HOME, configuration, temporary
// folder, a silent ALSA device), is watched by the probe it loads
// (tests/support/probe) and sent SIGTERM, SIGINT or SIGHUP at a start-up
// box, during a processing run, during a juke-box playback and at rest.
//
// It must end promptly, as Exit ends it: the main window's geometry and the
// recent list saved, the temporary sound files gone, no output damaged and no ".partial" left;
// a second signal ends it at once.

#include "mainwindow/core/PlaylistFile.h"
#include "platform/core/FileSystem.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// The program is meant to end within 2 s of the signal; the bound leaves
// room for a loaded machine and the checked (sanitizer) build, and stays
// far below what a run over every entry, or a box waiting for a person, takes.
constexpr int EndBoundMs = 5000;
// How long the program may take to reach the state a case signals it in.
constexpr int ReachBoundMs = 120000;

// Entries of the processing run: each long enough that converting them all
// takes many times the bound.
constexpr int RunEntries = 8;
constexpr qint64 RunEntryBytes = 96ll * 1024 * 1024;

const QString ProgramFile = QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik");
const QString ProbeFile = QStringLiteral(SONVARIK_BINARY_DIR "/tests/libsonvarik_program_probe.so");

// A canonical 16-bit stereo 44100 Hz header for `dataBytes` of samples; the
// samples themselves are a hole in the file (silence that takes no disk).
bool writeSparseWave(const QString &path, qint64 dataBytes)
{
    QByteArray h;
    auto u32 = [&h](quint32 v) {
        for (int i = 0; i < 4; ++i)
            h.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&h](quint16 v) {
        h.append(char(v & 0xFF));
        h.append(char(v >> 8));
    };
    h.append("RIFF");
    u32(quint32(36 + dataBytes));
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(176400);
    u16(4);
    u16(16);
    h.append("data");
    u32(quint32(dataBytes));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(h) == h.size() && f.resize(h.size() + dataBytes);
}

// The stacks of every thread of the running process `pid`: what the system
// says each waits in (its kernel stack where the system shows it, else the
// wait channel), then gdb's backtraces when gdb is installed.
std::string threadStacks(qint64 pid)
{
    std::string out;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString task = tasks + QLatin1Char('/') + tid;
        QByteArray kernel = testsupport::readFile(task + QStringLiteral("/stack"));
        if (kernel.isEmpty())
            kernel = testsupport::readFile(task + QStringLiteral("/wchan")) + '\n';
        out += "thread " + tid.toStdString() + " (" + testsupport::readFile(task + QStringLiteral("/comm")).trimmed().toStdString()
            + ") " + testsupport::readFile(task + QStringLiteral("/stat")).split(' ').value(2).toStdString()
            + " in the kernel:\n" + kernel.toStdString();
    }
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return out + "(no gdb for the threads' backtraces)\n";
    QProcess debugger;
    debugger.setProcessChannelMode(QProcess::MergedChannels);
    debugger.start(gdb, {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-p"), QString::number(pid),
                         QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!debugger.waitForFinished(60000))
        debugger.kill();
    return out + debugger.readAll().toStdString();
}

// One program in its own folder.
class Program {
public:
    Program()
    {
        m_root = m_dir.path();
        m_program = testsupport::makeProgramFolder(m_root, ProgramFile, {QStringLiteral("music")});
        // No legal warning: the program is at rest once its window shows.
        testsupport::writeFile(store(), "[Custom]\nHideWarning=1\n");
    }

    QString root() const { return m_root; }
    QString work() const { return m_root + QStringLiteral("/work/"); }
    QString store() const { return m_root + QStringLiteral("/home/.config/Sonvarik/Sonvarik.conf"); }

    void writeSettings(bool autoLoad)
    {
        testsupport::writeFile(m_root + QStringLiteral("/YRN.ini"),
                               QStringLiteral("[General Settings]\nWorkFolder=%1\nAutoLoad=%2\nAutoDelete=False\n"
                                              "[Advanced Settings]\nHighQuality=True\n")
                                   .arg(work(), autoLoad ? QStringLiteral("True") : QStringLiteral("False"))
                                   .toUtf8());
    }

    // A playlist of `count` wave files of `bytes` bytes of samples each.
    QString playlistOf(int count, qint64 bytes)
    {
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            const QString path = m_root + QStringLiteral("/music/song%1.wav").arg(i + 1);
            EXPECT_TRUE(writeSparseWave(path, bytes));
            entries << path;
        }
        QByteArray encoded;
        EXPECT_TRUE(mainwindow::encodePlaylist(entries, encoded).ok());
        const QString list = m_root + QStringLiteral("/list.yrn");
        EXPECT_TRUE(testsupport::writeFile(list, encoded));
        return list;
    }

    QString damagedPlaylist()
    {
        const QString list = m_root + QStringLiteral("/damaged.yrn");
        EXPECT_TRUE(testsupport::writeFile(list, "this is no playlist at all"));
        return list;
    }

    void start(const QStringList &arguments, const QString &press)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_root + QStringLiteral("/home");
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TMP"), m_root + QStringLiteral("/tmp"));
        env.remove(QStringLiteral("TEMP"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), ProbeFile);
        env.insert(QStringLiteral("SONVARIK_PROBE_LOG"), log());
        env.insert(QStringLiteral("SONVARIK_PROBE_PRESS"), press);
        // The checked build: the probe is loaded before the sanitizers'
        // own library, which they would otherwise refuse.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_root);
        // Kept, and shown only when a case fails.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(m_program, arguments);
        ASSERT_TRUE(m_process.waitForStarted(30000));
    }

    QString log() const { return m_root + QStringLiteral("/probe.log"); }
    // What the probe saw and the program said, for a failure message.
    std::string report()
    {
        QByteArray said = m_process.readAll();
        said.replace("This plugin does not support setting window opacity\n", "");
        return "the probe saw:\n" + probeLines().join(QLatin1Char('\n')).toStdString() + "\nthe program said:\n"
            + said.toStdString();
    }
    QStringList probeLines() const
    {
        return QString::fromUtf8(testsupport::readFile(log())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until `reached` holds, while the program runs.
    bool waitFor(const std::function<bool()> &reached)
    {
        return testsupport::waitWhileRunning(m_process, ReachBoundMs, reached);
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }

    // Milliseconds until the program has ended; -1 when it is still running
    // after `boundMs`: its threads' stacks are then kept for the report
    // (stacks()) and it is killed.
    qint64 msUntilEnd(int boundMs)
    {
        QElapsedTimer t;
        t.start();
        const bool ended = m_process.waitForFinished(boundMs);
        const qint64 ms = t.elapsed();
        if (!ended) {
            m_stacks = threadStacks(m_process.processId());
            m_process.kill();
            m_process.waitForFinished(30000);
            return -1;
        }
        return ms;
    }
    // Where each thread of the program stood when it did not end in time.
    const std::string &stacks() const { return m_stacks; }

    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QString m_program;
    QProcess m_process;
    std::string m_stacks;
};

bool probeSaw(const Program &p, const QString &prefix)
{
    for (const QString &line : p.probeLines())
        if (line.startsWith(prefix))
            return true;
    return false;
}

// A ".partial" under way, or an output already written, in the work folder.
bool conversionUnderWay(const Program &p)
{
    return !QDir(p.work()).entryList(QDir::Files | QDir::Hidden).isEmpty();
}

// An output already whole: the next entry converts while the first one's
// samples are still on their way to the disk.
bool outputWritten(const Program &p)
{
    return !QDir(p.work()).entryList(QDir::Files).isEmpty();
}

enum class Signals { One, Two };

struct EndCase {
    const char *name;
    // The playlist on the command line: none, a damaged one, or `entries`
    // wave files of `entryBytes` each.
    enum class List { None, Damaged, Waves } list;
    int entries;
    qint64 entryBytes;
    bool autoLoad;
    const char *press; // the control the probe presses once at rest ("" none)
    // The state the signal is sent in.
    std::function<bool(const Program &)> reached;
    int signal;
    Signals count;
    // The settings file stands as the signal found it (false: the signal
    // comes before the start-up has read, and repaired, the file).
    bool settingsRead = true;
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

const EndCase kCases[] = {
    {"AtRest", EndCase::List::Waves, 1, 44100 * 4, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("shown Main")); }, SIGTERM, Signals::One},
    {"AtRestHangUp", EndCase::List::Waves, 1, 44100 * 4, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("shown Main")); }, SIGHUP, Signals::One},
    {"StartingUp", EndCase::List::None, 0, 0, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("shown Splash")); }, SIGTERM, Signals::One, false},
    {"StartupBox", EndCase::List::Damaged, 0, 0, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("modal QMessageBox Not a valid playlist")); }, SIGTERM,
     Signals::One},
    {"StartupBoxCtrlC", EndCase::List::Damaged, 0, 0, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("modal QMessageBox Not a valid playlist")); }, SIGINT,
     Signals::One},
    {"StartupBoxTwice", EndCase::List::Damaged, 0, 0, false, "",
     [](const Program &p) { return probeSaw(p, QStringLiteral("modal QMessageBox Not a valid playlist")); }, SIGTERM,
     Signals::Two},
    {"Run", EndCase::List::Waves, RunEntries, RunEntryBytes, false, "Start", conversionUnderWay, SIGTERM, Signals::One},
    {"RunLater", EndCase::List::Waves, RunEntries, RunEntryBytes, false, "Start", outputWritten, SIGTERM, Signals::One},
    {"RunCtrlC", EndCase::List::Waves, RunEntries, RunEntryBytes, true, "Start", conversionUnderWay, SIGINT,
     Signals::One},
    {"RunHangUp", EndCase::List::Waves, RunEntries, RunEntryBytes, false, "Start", conversionUnderWay, SIGHUP,
     Signals::One},
    {"RunTwice", EndCase::List::Waves, RunEntries, RunEntryBytes, false, "Start", conversionUnderWay, SIGINT,
     Signals::Two},
    {"Configuration", EndCase::List::None, 0, 0, false, "Config_Cmd",
     [](const Program &p) { return probeSaw(p, QStringLiteral("modal settings::Configuration")); }, SIGTERM,
     Signals::One},
    {"JukeBoxPlaying", EndCase::List::Waves, 1, 176400 * 20, true, "Start",
     [](const Program &p) { return probeSaw(p, QStringLiteral("shown PlayJukeBox")); }, SIGTERM, Signals::One},
};

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, EndsPromptlyAsExitDoes)
{
    const EndCase &c = GetParam();
    ASSERT_TRUE(QFileInfo::exists(ProgramFile));
    ASSERT_TRUE(QFileInfo::exists(ProbeFile));
    Program p;
    p.writeSettings(c.autoLoad);
    QStringList arguments;
    if (c.list == EndCase::List::Damaged)
        arguments << p.damagedPlaylist();
    else if (c.list == EndCase::List::Waves)
        arguments << p.playlistOf(c.entries, c.entryBytes);
    const QByteArray listBytes = arguments.isEmpty() ? QByteArray() : testsupport::readFile(arguments.front());
    p.start(arguments, QString::fromLatin1(c.press));

    ASSERT_TRUE(p.waitFor([&] { return c.reached(p); })) << p.report();
    const QByteArray settingsBefore = testsupport::readFile(p.root() + QStringLiteral("/YRN.ini"));
    p.signal(c.signal);
    if (c.count == Signals::Two)
        p.signal(c.signal == SIGTERM ? SIGINT : SIGTERM);
    const qint64 ms = p.msUntilEnd(EndBoundMs);
    ASSERT_GE(ms, 0) << "still running " << EndBoundMs << " ms after the signal; " << p.report()
                     << "\nits threads then:\n"
                     << p.stacks();

    // Whatever the way out, no output name holds a damaged file.
    const QStringList outputs = QDir(p.work()).entryList(QDir::Files, QDir::Name);
    for (const QString &name : outputs)
        EXPECT_TRUE(platform::outputIsComplete(p.work() + name)) << name.toStdString();

    if (c.count == Signals::Two) {
        // The second signal ends the program there and then, as the
        // signal's default does.
        EXPECT_EQ(p.process().exitStatus(), QProcess::CrashExit) << p.report();
        return;
    }
    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit) << p.report();
    EXPECT_EQ(p.process().exitCode(), 0) << p.report();
    RecordProperty("ms_after_signal", int(ms));
    // The run stopped: not every entry was converted, and no ".partial" is
    // left behind.
    if (c.entries == RunEntries) {
        EXPECT_LT(outputs.size(), RunEntries);
        EXPECT_TRUE(QDir(p.work()).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    // As Exit: the window's geometry stored, the temporary sound files gone.
    QSettings store(p.store(), QSettings::IniFormat);
    EXPECT_TRUE(store.contains(QStringLiteral("WindowsPos/MainWidth")));
    if (c.list == EndCase::List::Waves) {
        EXPECT_EQ(store.value(QStringLiteral("History/a")).toString(), arguments.front()) << "the recent list";
    }
    EXPECT_TRUE(QDir(p.root() + QStringLiteral("/tmp")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A dialog left as by its cancel answer saves nothing.
    if (c.settingsRead) {
        EXPECT_EQ(testsupport::readFile(p.root() + QStringLiteral("/YRN.ini")), settingsBefore);
    }
    // The playlist on the command line is left as it was (a box answered
    // by its cancel touches no file).
    if (!arguments.isEmpty()) {
        EXPECT_EQ(testsupport::readFile(arguments.front()), listBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Signal, ProgramEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

// Another program fills the disk's queue (a large file written and synced
// piece after piece) while the program is told to end: every sync waits
// behind that queue, so the program writes its store once, with one sync,
// and waits for nothing else.
class BusyDisk {
public:
    explicit BusyDisk(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_writer([this] { write(); })
    {}
    ~BusyDisk()
    {
        m_stop = true;
        m_writer.join();
        ::unlink(m_path.constData());
    }
    qint64 megabytes() const { return m_written.load() >> 20; }

private:
    void write()
    {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(8 << 20, 'x');
        // At most 256 MB, rewritten from the start: the disk stays busy
        // without filling up.
        while (!m_stop) {
            if (m_written.load() % (1ll << 28) == 0)
                ::lseek(fd, 0, SEEK_SET);
            if (::write(fd, block.constData(), size_t(block.size())) != block.size())
                break;
            ::fdatasync(fd);
            m_written += block.size();
        }
        ::close(fd);
    }

    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_written{0};
    std::thread m_writer;
};

TEST(ProgramEndBusyDisk, TheStoreIsWrittenOnceAndTheProgramEndsPromptly)
{
    Program p;
    p.writeSettings(false);
    const QString list = p.playlistOf(1, 44100 * 4);
    p.start({list}, QString());
    ASSERT_TRUE(p.waitFor([&] { return probeSaw(p, QStringLiteral("shown Main")); })) << p.report();

    const QString storeFolder = QFileInfo(p.store()).absolutePath() + QLatin1Char('/');
    const auto storeSyncs = [&](int from) {
        int n = 0;
        const QStringList lines = p.probeLines();
        for (int i = from; i < lines.size(); ++i)
            // The store's own lock file, which its writer syncs too, is no
            // write of the store.
            if (lines[i].startsWith(QStringLiteral("synced ") + storeFolder) && !lines[i].endsWith(QStringLiteral(".lock")))
                ++n;
        return n;
    };
    qint64 ms = -1;
    int linesBefore = 0;
    {
        BusyDisk disk(p.root() + QStringLiteral("/busy.bin"));
        QThread::msleep(500); // the queue fills
        linesBefore = int(p.probeLines().size());
        p.signal(SIGTERM);
        ms = p.msUntilEnd(EndBoundMs);
        RecordProperty("busy_megabytes", int(disk.megabytes()));
    }
    ASSERT_GE(ms, 0) << "still running " << EndBoundMs << " ms after the signal; " << p.report();
    RecordProperty("ms_after_signal", int(ms));
    EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit) << p.report();
    EXPECT_LE(storeSyncs(linesBefore), 1) << p.report();
    QSettings store(p.store(), QSettings::IniFormat);
    EXPECT_TRUE(store.contains(QStringLiteral("WindowsPos/MainWidth")));
    EXPECT_EQ(store.value(QStringLiteral("History/a")).toString(), list);
}

} // namespace
