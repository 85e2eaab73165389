// The main window with a window manager: the real program on an 800 x 600
// X server with openbox (started and ended here), its saved size tiny or
// huge. The whole frame, title bar and borders included, stays on the
// screen once the window manager has framed the window, and the size saved
// at the end leaves room for the frame.

#include "TestSupport.h"
#include "XServerSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

// Runs the real program as a child process on an X server of its own and measures its main window
// from outside, with xprop and xwininfo. SetUp() prepares the server and the program folder,
// start() writes the saved place and launches the program, and mainWindowSettled() polls clients()
// until the frame stops moving. The test then compares that frame with the screen, ends the
// process and reads the settings store back. The store holds twips while the X tools report
// pixels, so saved sizes are divided by TwipsPerPixel before they are compared.
const QString ProgramFile = QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik");
constexpr int TwipsPerPixel = 15;
// Sizes both the server and the expectations, so the two cannot drift apart.
const QSize Screen(800, 600);

struct SavedPlace {
    const char *name;
    int left, top, width, height; // twips, as the store keeps them
};

// GoogleTest finds this overload by the argument's namespace and prints the case by its name
// instead of the raw bytes of the struct.
void PrintTo(const SavedPlace &c, std::ostream *os)
{
    *os << c.name;
}

// What the X server shows of one client window.
struct Framed {
    QRect client;
    QRect frame;
    QByteArray title;
};

class Screen800 : public ::testing::TestWithParam<SavedPlace> {
protected:
    // A missing program or X server skips the test instead of failing it. GoogleTest calls
    // TearDown() even then, so TearDown() must cope with a process that was never started.
    void SetUp() override
    {
        if (!QFile::exists(ProgramFile))
            GTEST_SKIP() << "the program is not built";
        if (!m_x.start())
            GTEST_SKIP() << m_x.why().toStdString();
        m_root = m_dir.path();
        m_program = testsupport::makeProgramFolder(m_root, ProgramFile);
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // Must agree with the XDG_CONFIG_HOME that start() sets: the place is written here before the
    // launch and read back from here after the exit.
    QString store() const { return m_root + QStringLiteral("/home/.config/Sonvarik/Sonvarik.conf"); }

    void start(const SavedPlace &saved)
    {
        testsupport::writeFile(store(), QStringLiteral("[Custom]\nHideWarning=1\n[WindowsPos]\nMainLeft=%1\nMainTop=%2\n"
                                                       "MainWidth=%3\nMainHeight=%4\n")
                                            .arg(saved.left)
                                            .arg(saved.top)
                                            .arg(saved.width)
                                            .arg(saved.height)
                                            .toUtf8());
        testsupport::writeFile(m_root + QStringLiteral("/YRN.ini"),
                               QStringLiteral("[General Settings]\nWorkFolder=%1/work/\nAutoLoad=False\n").arg(m_root).toUtf8());
        QProcessEnvironment env = m_x.environment();
        const QString home = m_root + QStringLiteral("/home");
        // Home and the XDG folders all lie below the temporary folder, which keeps the settings of
        // the user running the tests out of the run.
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TMP"), m_root + QStringLiteral("/tmp"));
        env.remove(QStringLiteral("TEMP"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_root);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(m_program, {});
        // A failure here only leaves this helper. If the program could not be started,
        // mainWindowSettled() finds no running process and returns false, which stops the test.
        ASSERT_TRUE(m_process.waitForStarted(30000));
    }

    QByteArray tool(const QString &program, const QStringList &arguments) const
    {
        return m_x.runTool(program, arguments);
    }

    // The program's top-level windows that the window manager shows.
    std::vector<Framed> clients() const
    {
        std::vector<Framed> out;
        const QByteArray list = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        static const QRegularExpression idPattern(QStringLiteral("0x[0-9a-f]+"));
        auto ids = idPattern.globalMatch(QString::fromLatin1(list));
        while (ids.hasNext()) {
            const QString id = ids.next().captured();
            const QByteArray info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
            const QByteArray props = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS"),
                                                                     QStringLiteral("WM_NAME")});
            // xwininfo also prints a relative upper-left corner, so the pattern insists on the
            // absolute one, which is in screen coordinates.
            static const QRegularExpression number(QStringLiteral("(Absolute upper-left X|Absolute upper-left Y|Width|Height):\\s+(-?\\d+)"));
            int values[4] = {0, 0, 0, 0};
            auto it = number.globalMatch(QString::fromLatin1(info));
            while (it.hasNext()) {
                const auto m = it.next();
                const QString key = m.captured(1);
                const int v = m.captured(2).toInt();
                if (key.endsWith(QLatin1String("X")))
                    values[0] = v;
                else if (key.endsWith(QLatin1String("Y")))
                    values[1] = v;
                else if (key == QLatin1String("Width"))
                    values[2] = v;
                else
                    values[3] = v;
            }
            static const QRegularExpression extents(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
            const auto e = extents.match(QString::fromLatin1(props));
            if (!e.hasMatch())
                continue; // not framed yet
            const int l = e.captured(1).toInt(), r = e.captured(2).toInt(), t = e.captured(3).toInt(),
                      b = e.captured(4).toInt();
            Framed f;
            f.client = QRect(values[0], values[1], values[2], values[3]);
            // The extents come in the order left, right, top, bottom and are added around the
            // client area. A client of 300 x 200 at 100,120 with extents 1, 1, 20, 5 gives a frame
            // of 302 x 225 at 99,100.
            f.frame = QRect(values[0] - l, values[1] - t, values[2] + l + r, values[3] + t + b);
            const int quote = props.indexOf("WM_NAME");
            f.title = quote >= 0 ? props.mid(quote).trimmed() : QByteArray();
            out.push_back(f);
        }
        return out;
    }

    // The main window (its caption names the untitled playlist) once it is
    // framed and has stayed where it is for a while.
    bool mainWindowSettled(Framed &main)
    {
        QElapsedTimer t;
        t.start();
        QRect last;
        int steady = 0;
        // The first sighting of a frame only records it; four further equal readings, 250 ms or
        // more apart, make it settled, and a changed frame starts the count again. The loop gives
        // up after a minute, or at once when the program has ended.
        while (t.elapsed() < 60000 && m_process.state() != QProcess::NotRunning) {
            for (const Framed &shown : clients()) {
                if (!shown.title.contains("Untitled"))
                    continue;
                if (shown.frame == last) {
                    if (++steady >= 4) {
                        main = shown;
                        return true;
                    }
                } else {
                    steady = 0;
                    last = shown.frame;
                }
            }
            QThread::msleep(250);
        }
        return false;
    }

    // Members are destroyed in reverse order, so the process goes before its folder and the X
    // session it draws on.
    testsupport::XServerSession m_x{Screen};
    QTemporaryDir m_dir;
    QString m_root;
    QString m_program;
    QProcess m_process;
};

TEST_P(Screen800, TheWholeFrameStaysOnTheScreenAndTheSavedSizeLeavesRoomForIt)
{
    start(GetParam());
    Framed main;
    ASSERT_TRUE(mainWindowSettled(main)) << m_process.readAll().constData();
    const QRect screen(QPoint(0, 0), Screen);
    EXPECT_TRUE(screen.contains(main.frame)) << "frame " << main.frame.x() << ',' << main.frame.y() << ' '
                                             << main.frame.width() << 'x' << main.frame.height() << ", window "
                                             << main.client.x() << ',' << main.client.y() << ' '
                                             << main.client.width() << 'x' << main.client.height() << ' '
                                             << main.title.constData();
    // Without decoration the frame would equal the client area, and the check above would prove
    // nothing about title bar and borders.
    EXPECT_GT(main.frame.height(), main.client.height()) << "a title bar";

    // Ended as a logout ends it: the place is saved.
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // The store is read only after the exit, when the program can no longer write to it.
    ASSERT_TRUE(m_process.waitForFinished(30000));
    QSettings saved(store(), QSettings::IniFormat);
    const int width = saved.value(QStringLiteral("WindowsPos/MainWidth")).toInt() / TwipsPerPixel;
    const int height = saved.value(QStringLiteral("WindowsPos/MainHeight")).toInt() / TwipsPerPixel;
    const QSize decoration = main.frame.size() - main.client.size();
    // With a decoration of 2 x 25 pixels, for example, the saved size may be at most 798 x 575.
    EXPECT_LE(width, Screen.width() - decoration.width());
    EXPECT_LE(height, Screen.height() - decoration.height());
    // A missing key reads as 0, which would pass the upper bound.
    EXPECT_GT(height, 0);
}

// In pixels, Tiny is 1 x 1 at 733,533, near the bottom right corner; Huge has 66666 for position
// and size alike; HugeAtTheCorner has that size at 1,1. The names become part of the test names,
// so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Saved, Screen800,
                         ::testing::Values(SavedPlace{"Tiny", 11000, 8000, 15, 15},
                                           SavedPlace{"Huge", 999999, 999999, 999999, 999999},
                                           SavedPlace{"HugeAtTheCorner", 15, 15, 999999, 999999}),
                         [](const ::testing::TestParamInfo<SavedPlace> &info) { return std::string(info.param.name); });

} // namespace
