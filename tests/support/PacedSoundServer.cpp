/*
 * Runs a private PulseAudio process around a test program and points ALSA's default device at it.
 * SetUp() starts the process, polls its socket until a connection succeeds, and only then
 * publishes the process id in g_server and writes the ALSA configuration. TearDown() and
 * StoppedSoundServer act through that id and do nothing while it is 0. A server that does not come
 * up leads to a skip with the reason, not to a failure.
 */
#include "PacedSoundServer.h"

#include "AlsaFileDevice.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace testsupport {

namespace {

// 0 means no server. Each kill() on it is guarded, because kill() with process id 0 signals the
// caller's whole process group, the test program included.
pid_t g_server = 0;

QString runtimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::homePath() : QString::fromLocal8Bit(runtime);
}

// Tries a real connection, since a socket file can exist with nobody listening on it.
bool accepts(const QByteArray &socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Zeroed first, and the copy stops one byte short, so the path stays null-terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The process has ended (and is reaped).
bool ended(pid_t pid)
{
    int status = 0;
    // WNOHANG makes waitpid() return 0 at once while the process runs. Once this has given true
    // the id is used up and must not be waited for or signalled again.
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

QString PacedSoundServer::socketPath()
{
    return runtimeFolder() + QStringLiteral("/pulse.sock");
}

pid_t PacedSoundServer::pid()
{
    return g_server;
}

void PacedSoundServer::SetUp()
{
    const QByteArray socket = QFile::encodeName(socketPath());
    const QByteArray log = QFile::encodeName(runtimeFolder() + QStringLiteral("/pulse.log"));
    // A socket file left by an earlier run goes first, so the one polled below is the new
    // server's.
    QFile::remove(socketPath());

    // As root the server needs only to be told it is no system instance;
    // realtime scheduling and shared memory are left out so that it starts
    // the same in a container as on a desktop.
    const QByteArray sinkModule = "module-null-sink sink_name=sonvarik rate=44100 channels=2";
    const QByteArray socketModule = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    // "-n" skips the default start-up script, so only the two modules given with "-L" are
    // requested. "--daemonize=no" keeps the spawned process as the server itself, which the kill()
    // and waitpid() calls rely on, and an idle time of -1 keeps it alive between clients.
    std::vector<QByteArray> args = {"pulseaudio",
                                    "-n",
                                    "--daemonize=no",
                                    "--system=no",
                                    "--exit-idle-time=-1",
                                    "--use-pid-file=no",
                                    "--realtime=no",
                                    "--high-priority=no",
                                    "--disable-shm=yes",
                                    "--log-target=stderr",
                                    "-L",
                                    sinkModule,
                                    "-L",
                                    socketModule};
    // These pointers lead into the buffers of `args`, which must stay unchanged until the spawn.
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in the order added: output is opened on the log first, then errors are made
    // to follow it.
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawnp() returns the error number itself, so `rc` and not errno goes to strerror().
    const int rc = posix_spawnp(&pid, "pulseaudio", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_why = QStringLiteral("pulseaudio cannot be started: ") + QString::fromLocal8Bit(std::strerror(rc));
        GTEST_SKIP() << m_why.toStdString();
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ended(pid)) {
            // Already reaped, so the clean-up below must not signal this id.
            pid = 0;
            break;
        }
        if (accepts(socket)) {
            ready = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready) {
        if (pid != 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        m_why = QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(readFile(QFile::decodeName(log)));
        GTEST_SKIP() << m_why.toStdString();
    }
    // Set before the configuration is written, so that TearDown() ends the server even if that
    // write fails.
    g_server = pid;

    const QByteArray capture = QFile::encodeName(alsaCapturePath());
    // ALSA's file device takes a name starting with "|" as a command to pipe the samples into.
    const QByteArray file = m_capture == Capture::Appended ? "| cat >> '" + capture + "'" : capture;
    const QByteArray rc2 = "pcm.!default {\n"
                           "  type file\n"
                           "  slave.pcm \"sonvarik_paced\"\n"
                           "  file \""
        + file
        + "\"\n"
          "  format \"raw\"\n"
          "}\n"
          "pcm.sonvarik_paced {\n"
          "  type pulse\n"
          "  server \"unix:"
        + socket
        + "\"\n"
          "}\n";
    ASSERT_TRUE(writeFile(QDir::homePath() + QStringLiteral("/.asoundrc"), rc2));
}

void PacedSoundServer::TearDown()
{
    if (g_server == 0)
        return;
    ::kill(g_server, SIGCONT); // a test that failed while it was stopped
    ::kill(g_server, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended(g_server)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(g_server, SIGKILL);
            ::waitpid(g_server, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // From here pid() reads 0, and a late StoppedSoundServer cannot signal an id the system may
    // have given to another process.
    g_server = 0;
}

StoppedSoundServer::StoppedSoundServer()
{
    if (g_server != 0)
        ::kill(g_server, SIGSTOP);
}

StoppedSoundServer::~StoppedSoundServer()
{
    if (g_server != 0)
        ::kill(g_server, SIGCONT);
}

} // namespace testsupport
