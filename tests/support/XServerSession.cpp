#include "XServerSession.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The process has ended (and is reaped).
bool ended(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Ends `pid` politely, then for good after two seconds, and reaps it.
void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        if (ended(pid)) {
            pid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = 0;
}

std::vector<char *> argvOf(std::vector<QByteArray> &args)
{
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

std::vector<QByteArray> environmentWith(const QByteArray &display)
{
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

} // namespace

XServerSession::XServerSession(QSize screen, bool windowManager)
    : m_screen(screen)
    , m_windowManager(windowManager)
{}

XServerSession::~XServerSession()
{
    stop();
}

bool XServerSession::start()
{
    for (const char *tool : {"Xvfb", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_why = QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(QLatin1String(tool));
            return false;
        }
    }
    if (m_windowManager && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        m_why = QStringLiteral("openbox is not installed (scripts/deps.sh installs it)");
        return false;
    }
    if (!startServer()) {
        stop();
        return false;
    }
    if (m_windowManager && !startWindowManager()) {
        stop();
        return false;
    }
    return true;
}

// Xvfb picks a free display number itself and writes it on a pipe once it
// takes connections (-displayfd), so that tests running side by side never
// race for a number.
bool XServerSession::startServer()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_why = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const QByteArray screen = QByteArray::number(m_screen.width()) + 'x' + QByteArray::number(m_screen.height()) + "x24";
    // The pipe's write end as the child's descriptor 3: dup2 clears its
    // close-on-exec flag.
    std::vector<QByteArray> args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char *> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const int rc = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        m_server = 0;
        m_why = QStringLiteral("Xvfb cannot be started: ") + QString::fromLocal8Bit(std::strerror(rc));
        return false;
    }

    QByteArray number;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && !number.endsWith('\n')) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // Xvfb ended
        number.append(buffer, n);
    }
    ::close(fds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        m_why = QStringLiteral("Xvfb did not start");
        return false;
    }
    m_display = ':' + number;
    return true;
}

// openbox with its own configuration folder (the test's HOME), ready once it
// has set _NET_SUPPORTING_WM_CHECK on the root window.
bool XServerSession::startWindowManager()
{
    std::vector<QByteArray> args = {"openbox", "--sm-disable"};
    std::vector<char *> argv = argvOf(args);
    std::vector<QByteArray> env = environmentWith(m_display);
    std::vector<char *> envp = argvOf(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&m_manager, "openbox", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_manager = 0;
        m_why = QStringLiteral("openbox cannot be started: ") + QString::fromLocal8Bit(std::strerror(rc));
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
        if (ended(m_manager)) {
            m_manager = 0;
            m_why = QStringLiteral("openbox ended at its start");
            return false;
        }
        const QByteArray check = runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (check.contains("window id"))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_why = QStringLiteral("openbox did not take the screen");
    return false;
}

QProcessEnvironment XServerSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The X platform's keyboard library copies a name of known length out of a
    // buffer with no terminating zero; AddressSanitizer's strict string checks
    // read on to the zero and report it. Outside this project, so the strict
    // checks are off for a program on the X server; the rest stay.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QString(asan).replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0")));
    return env;
}

QByteArray XServerSession::runTool(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return tool.readAllStandardOutput();
}

void XServerSession::stop()
{
    end(m_manager);
    end(m_server);
    m_display.clear();
}

} // namespace testsupport
