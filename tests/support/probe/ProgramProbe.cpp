// A probe that tests load into the real program (LD_PRELOAD) to see what a
// user would see and to press what a user would press, without a display.
//
// SONVARIK_PROBE_LOG names a file the probe appends one line to for each
// new thing it sees: "shown <name>" when a top-level window with an object
// name becomes visible, "modal <name> <text>" when a modal window opens (its
// text when it is a message box), "pressed <control>" after a press.
// SONVARIK_PROBE_PRESS names a control of the main window ("Start") that the
// probe presses once, as with the mouse, when the main window is shown and
// no modal window is open. Every fsync and fdatasync the program makes, on
// whichever thread, adds "synced <file>" (the file as /proc names it).
//
// Nothing here is part of the program: the probe only looks at its windows
// every 50 ms from the program's own event loop.

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends "synced <file of fd>" to the log, with system calls alone: any
// thread may sync.
void noteSync(int fd)
{
    const char *log = ::getenv("SONVARIK_PROBE_LOG");
    if (!log || !*log)
        return;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    target[n > 0 ? n : 0] = '\0';
    char line[4200];
    const int length = std::snprintf(line, sizeof line, "synced %s\n", target);
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    (void)!::write(out, line, size_t(std::min<int>(length, int(sizeof line) - 1)));
    ::close(out);
}

template <class Call>
Call next(const char *name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

class Probe : public QObject {
public:
    Probe()
        : QObject(qApp)
        , m_log(QString::fromLocal8Bit(qgetenv("SONVARIK_PROBE_LOG")))
        , m_press(QString::fromLocal8Bit(qgetenv("SONVARIK_PROBE_PRESS")))
    {
        qApp->installEventFilter(this);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Probe::look);
        timer->start(50);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Seen once per press, at the first widget it is delivered to (the
        // platform's window gets it first, then hands it on).
        auto *w = qobject_cast<QWidget *>(object);
        if (w && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && !static_cast<QKeyEvent *>(event)->isAutoRepeat() && event != m_lastKey) {
            m_lastKey = event;
            note(QStringLiteral("key Escape ") + w->window()->objectName());
        }
        return false;
    }

private:
    void note(const QString &line)
    {
        QFile f(m_log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(line.toUtf8() + '\n');
    }

    void look()
    {
        QWidget *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Main"))
                main = w;
            if (w->isVisible() && !w->objectName().isEmpty() && !m_shown.contains(w->objectName())) {
                m_shown.insert(w->objectName());
                note(QStringLiteral("shown ") + w->objectName());
            }
        }
        QWidget *active = QApplication::activeWindow();
        if (active != m_active) {
            m_active = active;
            if (active)
                note(QStringLiteral("active %1 %2").arg(active->objectName(), active->windowTitle()));
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != m_modal) {
            m_modal = modal;
            QString text;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                text = box->text();
            note(QStringLiteral("modal %1 %2").arg(QString::fromLatin1(modal->metaObject()->className()), text));
        }
        if (!m_press.isEmpty() && !m_pressed && main && main->isVisible() && !modal) {
            QWidget *control = main->findChild<QWidget *>(m_press);
            // A picture button takes the mouse on its inner button.
            if (control && !qobject_cast<QAbstractButton *>(control))
                control = control->findChild<QAbstractButton *>();
            if (control && control->isEnabled() && control->isVisible()) {
                m_pressed = true;
                // Pressed from a posted call, not from inside this timer's
                // slot: what the press starts may run for long while the
                // timer must go on looking.
                QPointer<QWidget> target = control;
                QMetaObject::invokeMethod(
                    this,
                    [this, target] {
                        if (!target)
                            return;
                        note(QStringLiteral("pressed ") + m_press);
                        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
                    },
                    Qt::QueuedConnection);
            }
        }
    }

    QString m_log;
    QString m_press;
    QSet<QString> m_shown;
    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_active;
    const QEvent *m_lastKey = nullptr;
    bool m_pressed = false;
};

void startProbe()
{
    // The application is still being built: the probe starts with its first
    // pass of events.
    QMetaObject::invokeMethod(
        qApp, [] { new Probe; }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)

extern "C" int fdatasync(int fd)
{
    noteSync(fd);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real ? real(fd) : 0;
}

extern "C" int fsync(int fd)
{
    noteSync(fd);
    static const auto real = next<int (*)(int)>("fsync");
    return real ? real(fd) : 0;
}
