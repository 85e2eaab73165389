// Times the main window's folder scan: a folder of wave files scanned and
// listed by the real window, offscreen.
//
//   sonvarik-bench-scan [FILES] [RUNS]        (default: 1000 files, 5 runs)
//
// The files (stereo 16-bit 44.1 kHz, one second each) are written to a new
// folder in $BENCH_DIR (default: the temporary folder), which is removed
// afterwards. One scan first warms the page cache; then each run rescans
// the folder and lists its files, and the best and the median time are
// printed, with the processor time of the same runs (on a busy machine it
// moves less than the clock). Every box is answered from a script, so nothing waits for a
// person; a box that shows up is counted and reported.

#include "BenchSupport.h"

#include "mainwindow/Main.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir work(benchsupport::folderTemplate(QStringLiteral("sonvarik-scan"), false));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a folder for the files\n");
        return 1;
    }
    benchsupport::keepUserFilesOut(work.path());

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const benchsupport::ScriptedBoxes boxes;

    const QString folder = work.path() + QStringLiteral("/waves");
    QDir().mkpath(folder);
    const QByteArray bytes = benchsupport::wave(176400);
    for (int i = 0; i < files; ++i) {
        if (!benchsupport::writeFile(folder + QStringLiteral("/track %1.wav").arg(i, 5, 10, QLatin1Char('0')), bytes)) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
    }

    const benchsupport::StartedProgram program(work.path());

    mainwindow::Main main(benchsupport::mainOptions());
    main.load();
    main.showWindow();
    // Shows the folder: the first scan warms the cache.
    main.setDriveAndFolder(folder + QLatin1Char('/'));
    QApplication::processEvents();

    std::vector<double> seconds;
    std::vector<double> processor; // of the whole process, which does nothing else meanwhile
    int listed = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        const std::clock_t started = std::clock();
        timer.start();
        main.work().browser().FolderList_Change();
        QApplication::processEvents();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        processor.push_back(double(std::clock() - started) / CLOCKS_PER_SEC);
        listed = main.ui().FileList->topLevelItemCount();
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(processor.begin(), processor.end());
    std::printf("folder scan: %d files listed of %d, best %.3f s, median %.3f s over %d runs"
                " (processor time: best %.3f s, median %.3f s)\n",
                listed, files, seconds.front(), seconds[seconds.size() / 2], runs, processor.front(),
                processor[processor.size() / 2]);
    std::printf("load average: %s\n", qPrintable(benchsupport::loadAverage()));
    if (boxes.unexpected() > 0)
        std::printf("%d unexpected boxes\n", boxes.unexpected());
    return listed == files && boxes.unexpected() == 0 ? 0 : 1;
}
