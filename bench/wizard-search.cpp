// Times the playlist wizard's whole search against `find` over the same
// generated tree of 20,000 folders, through the real window offscreen.
//
//   sonvarik-bench-wizard [FOLDERS] [WAVE EVERY N FOLDERS]   (default: 20000 10)
//
// The tree (100 top folders, the rest spread below them, one short stereo
// wave file in every Nth folder) is written to a new folder in $BENCH_DIR
// (default: the memory file system when there is one, else the temporary
// folder) and removed afterwards. `find TREE -iname '*.wav'` runs first and
// warms the cache; then the wizard scans the tree. Printed: both times, the
// wizard's time less its animation wait (the bar finishing its sweep before
// the file phase, a pause the window makes on purpose), their ratio to find,
// the files found by each, and the longest time the window went without
// handling its events (a stall). Every box is answered from a script.

#include "BenchSupport.h"

#include "mainwindow/Main.h"
#include "mainwindow/Wizard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int folders = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
    const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

    QTemporaryDir work(benchsupport::folderTemplate(QStringLiteral("sonvarik-wizard"), true));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a folder for the tree\n");
        return 1;
    }
    benchsupport::keepUserFilesOut(work.path());

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const benchsupport::ScriptedBoxes boxes;

    // 100 top folders, the rest below them.
    const QString tree = work.path() + QStringLiteral("/tree");
    const QByteArray bytes = benchsupport::wave(400);
    const int below = (folders - 100) / 100;
    int made = 0;
    int waves = 0;
    for (int i = 0; i < 100 && made < folders; ++i) {
        for (int j = 0; j <= below && made < folders; ++j) {
            const QString folder = j == 0 ? QStringLiteral("%1/t%2").arg(tree).arg(i)
                                          : QStringLiteral("%1/t%2/s%3").arg(tree).arg(i).arg(j);
            if (!QDir().mkpath(folder)) {
                std::fprintf(stderr, "cannot make the tree\n");
                return 1;
            }
            if (made % every == 0) {
                if (!benchsupport::writeFile(folder + QStringLiteral("/track %1.wav").arg(made), bytes))
                    return 1;
                ++waves;
            }
            ++made;
        }
    }

    QProcess find;
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-iname"), QStringLiteral("*.wav")});
    find.waitForFinished(-1);
    const double findSeconds = double(clock.nsecsElapsed()) / 1e9;
    const int foundByFind = int(find.readAllStandardOutput().count('\n'));

    const benchsupport::StartedProgram program(work.path());
    mainwindow::Main main(benchsupport::mainOptions());
    main.load();
    main.showWindow();
    mainwindow::Wizard wizard(main);
    wizard.show();
    QApplication::processEvents();

    // The longest gap between two turns of the event loop, seen by a timer
    // that asks to run every 5 ms.
    QElapsedTimer gap;
    qint64 longestGapNs = 0;
    QTimer watch;
    watch.setInterval(5);
    QString longestAt;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (gap.nsecsElapsed() > longestGapNs) {
            longestGapNs = gap.nsecsElapsed();
            longestAt = QStringLiteral("%1 folders counted, %2 listed")
                            .arg(wizard.search().FolderCount())
                            .arg(wizard.ui().MatchList->count());
        }
        gap.restart();
    });
    // The animation's wait, measured from the end of the collection.
    QElapsedTimer waitClock;
    qint64 waitNs = 0;
    bool waiting = false;
    QTimer waitWatch;
    waitWatch.setInterval(1);
    QObject::connect(&waitWatch, &QTimer::timeout, [&] {
        if (!waiting && wizard.search().waiting()) {
            waiting = true;
            waitClock.start();
        } else if (waiting && !wizard.search().waiting()) {
            waiting = false;
            waitNs += waitClock.nsecsElapsed();
        }
    });

    wizard.ui().SearchFrom->setText(tree + QLatin1Char('/'));
    gap.start();
    watch.start();
    waitWatch.start();
    clock.restart();
    wizard.ScanBtn_Click();
    const double wizardSeconds = double(clock.nsecsElapsed()) / 1e9;
    watch.stop();
    waitWatch.stop();
    if (waiting)
        waitNs += waitClock.nsecsElapsed();
    const double searchSeconds = wizardSeconds - double(waitNs) / 1e9;
    const int foundByWizard = wizard.ui().MatchList->count();

    std::printf("tree: %d folders, %d wave files\n", made, waves);
    std::printf("find:   %.3f s, %d files\n", findSeconds, foundByFind);
    std::printf("wizard: %.3f s (%.3f s without the animation's wait), %d files, %.2fx find, "
                "longest stall %.3f s\n",
                wizardSeconds, searchSeconds, foundByWizard, searchSeconds / std::max(findSeconds, 1e-9),
                double(longestGapNs) / 1e9);
    std::printf("the longest stall ended with %s\n", qPrintable(longestAt));
    std::printf("load average: %s\n", qPrintable(benchsupport::loadAverage()));
    if (boxes.unexpected() > 0)
        std::printf("%d unexpected boxes\n", boxes.unexpected());
    return foundByWizard == waves && foundByFind == waves && boxes.unexpected() == 0 ? 0 : 1;
}
