// Times the main road of the main window at the sizes people use: a folder
// of 5,000 wave files and a playlist of 5,000 entries, through the real
// window on the offscreen platform.
//
//   sonvarik-mainroad [COUNT]        (default 5000)
//
// Prints four times, in seconds:
//   scan            the folder list moves to the folder (the folder scan)
//   tag-all         Tag All puts every row into the playlist
//   playlist-load   Open reads a saved playlist of COUNT entries
//   after-run       a run with AutoLoad on, from the last processing window
//                   closing to the end of the Start command (the outputs
//                   replace the playlist, the lists are refreshed)
// and, for context, the run's checks and conversions. Every box the road
// opens is answered by script; a box nobody expected is listed at the end.
// The files go to a new folder inside $BENCH_DIR (default: the temporary
// folder), removed afterwards, together with the private HOME of the run.

#include "BenchSupport.h"
#include "mainwindow/DocumentCommands.h"

#include "mainwindow/Main.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "platform/Modal.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void putU16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void putU32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A tenth of a second of stereo 8-bit sound at 11025 Hz: a file the run
// converts quickly, so the bench times the window, not the engine.
QByteArray shortWave()
{
    constexpr quint32 rate = 11025;
    QByteArray data(2204, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(128 + ((i * 37) % 64) - 32);
    QByteArray b("RIFF");
    putU32(b, quint32(36 + data.size()));
    b.append("WAVEfmt ");
    putU32(b, 16);
    putU16(b, 1);
    putU16(b, 2);
    putU32(b, rate);
    putU32(b, rate * 2);
    putU16(b, 2);
    putU16(b, 8);
    b.append("data");
    putU32(b, quint32(data.size()));
    b.append(data);
    return b;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Notes when the last processing window of a run was hidden (its unload) and
// when the first was shown.
class ProcessingWatch : public QObject {
public:
    explicit ProcessingWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {}
    std::optional<qint64> firstShown;
    std::optional<qint64> lastHidden;
    int windows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWidgetType() && watched->inherits("engine::DataProcessing")) {
            if (event->type() == QEvent::Show && !firstShown)
                firstShown = m_clock.nsecsElapsed();
            if (event->type() == QEvent::Hide) {
                lastHidden = m_clock.nsecsElapsed();
                ++windows;
            }
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

void report(const char *name, qint64 nanoseconds)
{
    std::printf("%-15s %8.3f s\n", name, double(nanoseconds) / 1e9);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: sonvarik-mainroad [COUNT]\n");
        return 2;
    }

    // A private HOME and configuration, so the run touches none of the
    // user's settings, and a silent sound device.
    const QByteArray base = qgetenv("BENCH_DIR").isEmpty() ? QByteArray("/tmp") : qgetenv("BENCH_DIR");
    QByteArray pattern = base + "/sonvarik-mainroad.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a folder in %s\n", base.constData());
        return 1;
    }
    const QString work = QString::fromLocal8Bit(pattern);
    for (const char *sub : {"/home/.config", "/home/.local/share", "/program", "/songs"})
        QDir().mkpath(work + QLatin1String(sub));
    writeFile(work + QStringLiteral("/home/.asoundrc"), "pcm.!default { type null }\n");
    qputenv("HOME", (pattern + "/home"));
    qputenv("XDG_CONFIG_HOME", (pattern + "/home/.config"));
    qputenv("XDG_DATA_HOME", (pattern + "/home/.local/share"));
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int status = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);

        const QString songs = work + QStringLiteral("/songs");
        const QString program = work + QStringLiteral("/program");
        const QByteArray wave = shortWave();
        for (int i = 0; i < count; ++i)
            if (!writeFile(QStringLiteral("%1/song %2.wav").arg(songs).arg(i, 5, 10, QLatin1Char('0')), wave)) {
                std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(songs));
                return 1;
            }

        using platform::ModalScript;
        ModalScript::begin();
        QStringList unexpected;
        ModalScript::setUnansweredHandler([&unexpected](const platform::ModalRecord &r) {
            unexpected << (r.title + QStringLiteral(": ")
                           + QString(r.prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        });

        shared::resetDeclare();
        platform::setProgramFolder(program);
        shared::SetLanguage(QStringLiteral("US"));
        shared::Declare &d = shared::declare();
        d.AppTitle = QStringLiteral("Sonvarik");
        d.AppShortName = QStringLiteral("YRN");
        d.TahomaInstalled = true;

        mainwindow::Main main(benchsupport::mainOptions());
        main.load();
        main.showWindow();
        QCoreApplication::processEvents();

        mainwindow::WorkArea &area = main.work();
        QElapsedTimer clock;

        // 1. The folder scan.
        clock.start();
        area.browser().setFolderPath(songs);
        report("scan", clock.nsecsElapsed());
        const int rows = area.view().FileList->topLevelItemCount();

        // 2. Tag All.
        clock.start();
        area.playlist().TagAll_Click();
        report("tag-all", clock.nsecsElapsed());
        const int tagged = area.playlist().count();

        // 3. Open a saved playlist of the same entries (just saved, so no
        // question to save it).
        const QString playlist = work + QStringLiteral("/bench.yrn");
        main.documentCommands().SaveYRNFile(playlist);
        ModalScript::answerFile(playlist);
        clock.start();
        main.documentCommands().MenuOpen_Click();
        report("playlist-load", clock.nsecsElapsed());
        const int loaded = area.playlist().count();

        // 4. A run with AutoLoad on (the default).
        ProcessingWatch watch(clock);
        app.installEventFilter(&watch);
        clock.start();
        main.Start_Click();
        const qint64 end = clock.nsecsElapsed();
        app.removeEventFilter(&watch);
        report("after-run", watch.lastHidden ? end - *watch.lastHidden : end);
        if (watch.firstShown && watch.lastHidden) {
            std::printf("(run checks %.3f s, %d conversions %.3f s)\n", double(*watch.firstShown) / 1e9, watch.windows,
                        double(*watch.lastHidden - *watch.firstShown) / 1e9);
        }
        const int outputs = area.playlist().count();

        std::printf("(%d files: %d rows, %d tagged, %d loaded, %d outputs)\n", count, rows, tagged, loaded, outputs);
        if (rows != count || tagged != count || loaded != count || outputs != count)
            status = 1;
        if (!unexpected.isEmpty()) {
            status = 1;
            for (const QString &box : std::as_const(unexpected))
                std::printf("unexpected box: %s\n", qPrintable(box));
        }
        ModalScript::end();
        main.unload();
        platform::setProgramFolder(QString());
    }
    QDir(work).removeRecursively();
    return status;
}
