// The processing window itself converting one file, offscreen: the same
// conversion as sonvarik-convert, with the window's bar, remaining-time
// display, event pump and position store in the loop, so that
// bench/run-bench.sh can set the two side by side.
//
//   sonvarik-window-convert IN.wav OUT.wav [--hq 0|1]
//
// Run with QT_QPA_PLATFORM=offscreen and XDG_CONFIG_HOME pointing at a
// folder of the benchmark's own (the window stores its position there).

#include "engine/DataProcessing.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

#include "Version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sonvarik-window-convert IN.wav OUT.wav [--hq 0|1]\n");
        return 2;
    }
    shared::Declare &d = shared::declare();
    d.AppTitle = QString::fromUtf8(version::ProductName);
    // The program's main window is up and drawn before any conversion, so
    // the fonts are loaded and the first frame painted outside the clock.
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("Sonvarik"), &main));
    main.show();
    main.repaint();
    QCoreApplication::processEvents();
    shared::windows().MainWindow = &main;

    engine::ConversionRequest request;
    request.inputFile = args[0];
    request.outputFile = args[1];
    request.highQuality = args.size() >= 4 && args[2] == QLatin1String("--hq") && args[3] == QLatin1String("1");

    QElapsedTimer clock;
    clock.start();
    engine::DataProcessing window;
    window.Load(request);
    window.Unload();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    shared::windows().MainWindow = nullptr;
    if (d.ProcessAborted)
        return 1;
    std::printf("%.3f s\n", seconds);
    return 0;
}
