#pragma once
// SIGTERM and SIGINT (a logout, "kill", Ctrl+C in a terminal) as a notice on
// the UI thread, so that the program can end the way its Exit command ends
// it (positions and the recent list saved, temporary files deleted) instead
// of being cut off.
//
// The signal handler only writes one byte into a socket pair; a socket
// notifier owned by this object reads it on the thread that created the
// object and calls the handler there. One instance per process: creating a
// second one while the first lives fails (installed() false). The previous
// signal dispositions come back when the object is destroyed.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // `onSignal` runs on the creating thread once per signal received.
    explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool installed() const { return m_installed; }

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace platform
