#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, "kill", Ctrl+C in a terminal, the
// terminal or session closed) as a notice on the UI thread, so that the
// program can end the way its Exit command ends it (positions and the
// recent list saved, temporary files deleted) instead of being cut off.
//
// The signal handler only writes one byte into a socket pair; a socket
// notifier owned by this object reads it on the thread that created the
// object and calls the handler there. One instance per process: creating a
// second one while the first lives fails (installed() false). The previous
// signal dispositions come back when the object is destroyed.
//
// With Repeat::EndsAtOnce a second signal does not wait for the UI thread
// (which may be the very thing that hangs): the signal handler itself ends
// the process there and then, as the signal's default action does.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // What a signal after the first does.
    enum class Repeat {
        Notify,     // reaches `onSignal` like the first
        EndsAtOnce, // ends the process at once, in the signal handler
    };

    // `onSignal` runs on the creating thread once per signal it receives.
    explicit TerminationSignals(std::function<void(int signal)> onSignal, Repeat repeat = Repeat::Notify,
                                QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool installed() const { return m_installed; }

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace platform
