#pragma once
// A real X server with a window manager for the tests whose faults only show
// where windows get a frame and a title bar: Xvfb on a free display number,
// openbox on it, both started by the object and ended by their process ids
// when it goes.
//
// The test processes themselves run on the offscreen platform, so what needs
// the X server runs as a separate process (the program, or a small Qt
// program) with environment(), which names the display and the xcb platform:
//
//   testsupport::XServerSession x(QSize(800, 600));
//   if (!x.start())
//       GTEST_SKIP() << x.why();
//   QProcess program;
//   program.setProcessEnvironment(x.environment());
//
// Where Xvfb, openbox or xprop is not installed, or does not start, start()
// returns false and why() says what is missing (the test skips with it).
// Used from the test's own thread only.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <sys/types.h>

namespace testsupport {

class XServerSession {
public:
    explicit XServerSession(QSize screen = QSize(800, 600), bool windowManager = true);
    ~XServerSession();
    XServerSession(const XServerSession &) = delete;
    XServerSession &operator=(const XServerSession &) = delete;

    // Starts the X server and (when asked) the window manager, and waits
    // until the window manager has taken the screen. False, with why(), when
    // either cannot be started.
    bool start();
    QString why() const { return m_why; }

    // ":N" once started.
    QByteArray display() const { return m_display; }
    // The system environment with DISPLAY set to display() and
    // QT_QPA_PLATFORM=xcb, for a process that shows its windows there.
    QProcessEnvironment environment() const;

    // Runs `program` (xprop, xwininfo...) on the display and returns its
    // standard output; empty when it fails or takes longer than 10 s.
    QByteArray runTool(const QString &program, const QStringList &arguments) const;

    // Ends the window manager and the X server (also done on destruction).
    void stop();

private:
    bool startServer();
    bool startWindowManager();

    QSize m_screen;
    bool m_windowManager;
    pid_t m_server = 0;
    pid_t m_manager = 0;
    QByteArray m_display;
    QString m_why;
};

} // namespace testsupport
