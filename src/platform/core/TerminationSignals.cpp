#include "platform/core/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The write end the handler uses; -1 while no object is installed. A signal
// handler can reach nothing but such a plain value.
std::atomic<int> g_writeEnd{-1};
// Whether a signal after the first ends the process, and how many have come.
std::atomic<bool> g_repeatEnds{false};
std::atomic<int> g_received{0};
int g_readEnd = -1;
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};
struct sigaction g_previousHup {};

void onTerminationSignal(int signal)
{
    if (g_received.fetch_add(1) > 0 && g_repeatEnds.load()) {
        // The default action, taken as soon as this handler returns (the
        // signal is blocked while it runs).
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        ::raise(signal);
        return;
    }
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        (void)!::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, Repeat repeat, QObject *parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    if (g_writeEnd.load() >= 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
        return;
    g_readEnd = pair[1];
    g_received.store(0);
    g_repeatEnds.store(repeat == Repeat::EndsAtOnce);
    g_writeEnd.store(pair[0]);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
    ::sigaction(SIGINT, &action, &g_previousInt);
    ::sigaction(SIGHUP, &action, &g_previousHup);

    m_notifier = new QSocketNotifier(qintptr(g_readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    m_installed = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_installed)
        return;
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGHUP, &g_previousHup, nullptr);
    delete m_notifier;
    const int writeEnd = g_writeEnd.exchange(-1);
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(g_readEnd, &byte, 1) == 1) {
        if (m_onSignal)
            m_onSignal(int(byte));
    }
}

} // namespace platform
