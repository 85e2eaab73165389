// Times the main window's folder scan: a folder of wave files scanned and
// listed by the real window, offscreen.
//
//   sonvarik-bench-scan [FILES] [RUNS]        (default: 1000 files, 5 runs)
//
// The files (stereo 16-bit 44.1 kHz, one second each) are written to a new
// folder in $BENCH_DIR (default: the temporary folder), which is removed
// afterwards. One scan first warms the page cache; then each run rescans
// the folder and lists its files, and the best and the median time are
// printed. Every box is answered from a script, so nothing waits for a
// person; a box that shows up is counted and reported.

#include "BenchSupport.h"

#include "mainwindow/Main.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "platform/Modal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    const QByteArray benchDir = qgetenv("BENCH_DIR");
    QTemporaryDir work((benchDir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(benchDir))
                       + QStringLiteral("/sonvarik-scan.XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a folder for the files\n");
        return 1;
    }
    // The program's store and desktop files go to the bench's own folder,
    // never the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.path() + QStringLiteral("/data")));

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int boxes = 0;
    platform::ModalScript::setUnansweredHandler([&boxes](const platform::ModalRecord &) { ++boxes; });
    platform::ModalScript::begin();
    platform::SoundLog::recordFiles(true);
    platform::SoundLog::recordSystemSounds(true);

    const QString folder = work.path() + QStringLiteral("/waves");
    QDir().mkpath(folder);
    QDir().mkpath(work.path() + QStringLiteral("/program"));
    const QByteArray bytes = benchsupport::wave(176400);
    for (int i = 0; i < files; ++i) {
        QFile f(folder + QStringLiteral("/track %1.wav").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
    }

    // The program's state as the start-up window leaves it.
    auto &d = shared::declare();
    d.AppTitle = QStringLiteral("Sonvarik");
    d.AppShortName = QStringLiteral("YRN");
    d.TahomaInstalled = true;
    shared::SetLanguage(QStringLiteral("US"));
    platform::setProgramFolder(work.path() + QStringLiteral("/program"));

    mainwindow::Main main(benchsupport::mainOptions());
    main.load();
    main.showWindow();
    // Shows the folder: the first scan warms the cache.
    main.setDriveAndFolder(folder + QLatin1Char('/'));
    QApplication::processEvents();

    std::vector<double> seconds;
    int listed = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        main.work().browser().FolderList_Change();
        QApplication::processEvents();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        listed = main.ui().FileList->topLevelItemCount();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("folder scan: %d files listed of %d, best %.3f s, median %.3f s over %d runs\n", listed, files,
                seconds.front(), seconds[seconds.size() / 2], runs);
    if (boxes > 0)
        std::printf("%d unexpected boxes\n", boxes);
    platform::setProgramFolder(QString());
    return listed == files && boxes == 0 ? 0 : 1;
}
