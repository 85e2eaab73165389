// Times the main window's folder scan: a folder of wave files listed by the
// real window, offscreen, the way a user gets it.
//
//   sonvarik-bench-scan [FILES] [RUNS]        (default: 1000 files, 7 runs)
//
// The files (stereo 16-bit 44.1 kHz, one second each) are written to the
// folder "waves" of a new folder in $BENCH_DIR (default: the temporary
// folder), which is removed afterwards. Their silence is left as a hole:
// every reader sees the same files, and the system is not busy writing them
// out while the bench runs. Just written, they are in the page cache (a
// folder read from the disk for the first time takes the disk's time on
// top). The window starts in that new folder (the parent of "waves")
// and times, each until the file list has been painted:
//   first visit   the double-click on "waves" in the folder list, once, the
//                 first listing of the folder in the process;
//   enter         the same double-click from the parent, RUNS times;
//   rescan        a new scan of the folder shown, RUNS times;
// a round is one enter, one rescan, and a double-click back on the parent
// (outside the timing), so that a busy moment of the machine falls on both.
// Printed: the median and the best time, the median processor time of the
// process (on a busy machine it moves less than the clock), and the load
// average. Every box is answered from a script, so nothing waits for a
// person; a box that shows up is counted and reported.

#include "BenchSupport.h"

#include "mainwindow/Main.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Counts the paintings of the widget it watches.
class PaintCount : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Writes the wave file `bytes` as its header and a hole of the size of its
// samples (silence, read as zeros); false on any failure.
bool writeWithHole(const QString &path, const QByteArray &bytes)
{
    constexpr qsizetype header = 44;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.left(header)) == header && f.resize(bytes.size());
}

struct Times {
    std::vector<double> seconds;
    std::vector<double> processor;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double best(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    QTemporaryDir work(benchsupport::folderTemplate(QStringLiteral("sonvarik-scan"), false));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a folder for the files\n");
        return 1;
    }
    benchsupport::keepUserFilesOut(work.path());

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const benchsupport::ScriptedBoxes boxes;

    const QString parent = QDir(work.path()).canonicalPath();
    const QString folder = parent + QStringLiteral("/waves");
    QDir().mkpath(folder);
    const QByteArray bytes = benchsupport::wave(176400);
    for (int i = 0; i < files; ++i) {
        if (!writeWithHole(folder + QStringLiteral("/track %1.wav").arg(i, 5, 10, QLatin1Char('0')), bytes)) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
    }

    const benchsupport::StartedProgram program(work.path());

    mainwindow::Main main(benchsupport::mainOptions());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(parent + QLatin1Char('/'));
    QApplication::processEvents();

    QListWidget *folders = main.ui().FolderList;
    QTreeWidget *list = main.ui().FileList;
    PaintCount paints;
    list->viewport()->installEventFilter(&paints);

    // The user's double-click on the folder `path` in the folder list (each
    // item's tooltip is its folder's full path).
    const auto doubleClick = [folders](const QString &path) {
        for (int i = 0; i < folders->count(); ++i) {
            QListWidgetItem *item = folders->item(i);
            if (item->toolTip() == path) {
                folders->setCurrentItem(item);
                emit folders->itemDoubleClicked(item);
                return true;
            }
        }
        return false;
    };
    bool painted = true;
    // Runs `step` and the events after it until the file list has been
    // painted (or 10 s have passed).
    const auto time = [&](Times &times, const std::function<void()> &step) {
        QElapsedTimer timer;
        const std::clock_t started = std::clock();
        timer.start();
        step();
        const int before = paints.count;
        while (paints.count == before && timer.elapsed() < 10000)
            QApplication::processEvents();
        painted = painted && paints.count > before;
        times.seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        times.processor.push_back(double(std::clock() - started) / CLOCKS_PER_SEC);
    };

    Times first;
    Times enter;
    Times rescan;
    bool found = true;
    time(first, [&] { found = doubleClick(folder) && found; });
    const int listed = list->topLevelItemCount();
    for (int r = 0; r < runs; ++r) {
        found = doubleClick(parent) && found;
        QApplication::processEvents();
        time(enter, [&] { found = doubleClick(folder) && found; });
        time(rescan, [&] { main.work().browser().FolderList_Change(); });
    }

    std::printf("folder scan of %d wave files, %d listed, until the list is painted:\n", files, listed);
    std::printf("  first visit       %.3f s (processor %.3f s)\n", first.seconds.front(), first.processor.front());
    const auto line = [runs](const char *what, const Times &t) {
        std::printf("  %-17s median %.3f s, best %.3f s over %d runs (processor: median %.3f s)\n", what,
                    median(t.seconds), best(t.seconds), runs, median(t.processor));
    };
    line("enter from parent", enter);
    line("rescan", rescan);
    std::printf("load average: %s\n", qPrintable(benchsupport::loadAverage()));
    if (!found)
        std::printf("the folder list did not show a folder to enter\n");
    if (!painted)
        std::printf("the file list was not painted within 10 s\n");
    if (boxes.unexpected() > 0)
        std::printf("%d unexpected boxes\n", boxes.unexpected());
    const bool complete = listed == files && list->topLevelItemCount() == files;
    return complete && found && painted && boxes.unexpected() == 0 ? 0 : 1;
}
