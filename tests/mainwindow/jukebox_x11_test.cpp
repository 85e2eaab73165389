// The juke-box a run opens, on a real X server with a window manager: the
// real program, started with "Load new files in juke-box" on and a short
// playlist, has Start pressed by the probe it loads (tests/support/probe);
// once the run is over the juke-box is the window the desktop shows active,
// and an Escape typed on the keyboard reaches it, not the main window left
// locked behind it.

#include "mainwindow/core/PlaylistFile.h"

#include "TestSupport.h"
#include "XServerSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

const QString ProgramFile = QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik");
const QString ProbeFile = QStringLiteral(SONVARIK_BINARY_DIR "/tests/libsonvarik_program_probe.so");

// How long the program may take to reach a state (a loaded machine, the
// checked build); far below what a hang would take.
constexpr int ReachBoundMs = 60000;

// A canonical 16-bit stereo 44100 Hz file of `seconds` of silence.
bool writeWave(const QString &path, int seconds)
{
    return testsupport::writeFile(path, testsupport::makeWave(2, 44100, 16, QByteArray(seconds * 176400, '\0')));
}

class JukeBoxOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(ProgramFile));
        ASSERT_TRUE(QFileInfo::exists(ProbeFile));
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed: no key can be typed on the X server";
        if (!x.start())
            GTEST_SKIP() << x.why().toStdString();
        root = dir.path();
        program = testsupport::makeProgramFolder(root, ProgramFile, {QStringLiteral("music")});
        testsupport::writeFile(root + QStringLiteral("/home/.config/Sonvarik/Sonvarik.conf"),
                               "[Custom]\nHideWarning=1\n");
        testsupport::writeFile(root + QStringLiteral("/YRN.ini"),
                               QStringLiteral("[General Settings]\nWorkFolder=%1/work/\nAutoLoad=True\n"
                                              "AutoDelete=False\n[Advanced Settings]\nHighQuality=False\n")
                                   .arg(root)
                                   .toUtf8());
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
        x.stop();
    }

    QString playlist(int count)
    {
        QStringList entries;
        for (int i = 0; i < count; ++i) {
            const QString path = root + QStringLiteral("/music/song%1.wav").arg(i + 1);
            EXPECT_TRUE(writeWave(path, 20));
            entries << path;
        }
        QByteArray encoded;
        EXPECT_TRUE(mainwindow::encodePlaylist(entries, encoded).ok());
        const QString list = root + QStringLiteral("/list.yrn");
        EXPECT_TRUE(testsupport::writeFile(list, encoded));
        return list;
    }

    void start(const QStringList &arguments)
    {
        QProcessEnvironment env = x.environment();
        const QString home = root + QStringLiteral("/home");
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TMP"), root + QStringLiteral("/tmp"));
        env.remove(QStringLiteral("TEMP"));
        env.insert(QStringLiteral("LD_PRELOAD"), ProbeFile);
        env.insert(QStringLiteral("SONVARIK_PROBE_LOG"), log());
        env.insert(QStringLiteral("SONVARIK_PROBE_PRESS"), QStringLiteral("Start"));
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(30000));
    }

    QString log() const { return root + QStringLiteral("/probe.log"); }
    QStringList probeLines() const
    {
        return QString::fromUtf8(testsupport::readFile(log())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString probeLine(const QString &prefix) const
    {
        for (const QString &line : probeLines())
            if (line.startsWith(prefix))
                return line;
        return {};
    }
    std::string report()
    {
        return "the probe saw:\n" + probeLines().join(QLatin1Char('\n')).toStdString() + "\nthe program said:\n"
            + process.readAll().toStdString();
    }

    bool waitFor(const std::function<bool()> &reached)
    {
        return testsupport::waitWhileRunning(process, ReachBoundMs, reached, 50);
    }

    // The title of the window the window manager shows active ("" none).
    QString activeTitle() const
    {
        const QByteArray active =
            x.runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)")).match(QString::fromLatin1(active));
        if (!id.hasMatch() || id.captured(1) == QLatin1String("0x0"))
            return {};
        const QByteArray name =
            x.runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id.captured(1), QStringLiteral("_NET_WM_NAME")});
        const QRegularExpressionMatch title =
            QRegularExpression(QStringLiteral("= \"(.*)\"")).match(QString::fromUtf8(name).trimmed());
        return title.hasMatch() ? title.captured(1) : QString();
    }

    testsupport::XServerSession x{QSize(1024, 768)};
    QTemporaryDir dir;
    QString root;
    QString program;
    QProcess process;
};

TEST_F(JukeBoxOnX, TheJukeBoxARunOpensIsTheActiveWindowAndEscapeReachesIt)
{
    start({playlist(2)});
    ASSERT_TRUE(waitFor([&] { return !probeLine(QStringLiteral("shown PlayJukeBox")).isEmpty(); })) << report();

    // The program itself makes the juke-box its active window...
    QString jukeTitle;
    ASSERT_TRUE(waitFor([&] {
        const QString line = probeLine(QStringLiteral("active PlayJukeBox "));
        jukeTitle = line.mid(QStringLiteral("active PlayJukeBox ").size());
        return !line.isEmpty();
    })) << report();
    ASSERT_FALSE(jukeTitle.isEmpty());
    // ...and the window manager shows it so.
    QString shown;
    EXPECT_TRUE(waitFor([&] {
        shown = activeTitle();
        return shown == jukeTitle;
    })) << "the window manager's active window is \""
        << shown.toStdString() << "\"; " << report();

    // Escape typed on the keyboard reaches the juke-box.
    x.runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitFor([&] { return !probeLine(QStringLiteral("key Escape")).isEmpty(); })) << report();
    EXPECT_EQ(probeLine(QStringLiteral("key Escape")), QStringLiteral("key Escape PlayJukeBox")) << report();
}

} // namespace
