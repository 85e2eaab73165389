// The program's entry.

#include "mainwindow/Main.h"
#include "platform/Modal.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/TerminationSignals.h"
#include "settings/Splash.h"
#include "shared/BoxAsker.h"
#include "shared/ScreenReaderRoles.h"
#include "shared/core/Declare.h"

#include "Version.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A playlist named on the command line keeps the bytes of its name.
    platform::setProgramArguments(argc, argv);
    // Held until the process ends; a second instance finds it taken.
    const platform::InstanceLock instanceLock;
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    // The program ends at the end of the main window's unload, not when its
    // last window closes (the start-up window closes before the main window
    // is shown).
    QApplication::setQuitOnLastWindowClosed(false);
    shared::installBoxAsker();
    shared::installScreenReaderRoles();

    mainwindow::Main mainWindow;
    settings::SplashOptions options;
    options.anotherInstanceRunning = instanceLock.anotherInstanceRunning();
    bool started = false; // the start-up sequence is through
    // A logout, "kill", Ctrl+C or a closed terminal (SIGTERM, SIGINT,
    // SIGHUP) ends the program as Exit does, without the question about a
    // changed playlist that nobody is there to answer, and wherever it
    // stands: a box or dialog open is left as by its cancel
    // answer and none opens any more, a processing run stops as its Cancel
    // does, the start-up sequence skips its pauses. The main window's
    // unload then runs once the program is back in its event loop (or at
    // the end of the start-up sequence), so that nothing under way loses its
    // windows beneath it. A second signal ends the process at once.
    const platform::TerminationSignals terminationSignals(
        [&](int) {
            auto &d = shared::declare();
            if (d.EndRequested)
                return;
            d.EndRequested = true;
            platform::cancelModalWindows();
            if (started)
                QCoreApplication::exit(0);
        },
        platform::TerminationSignals::Repeat::EndsAtOnce);
    {
        settings::Splash splash(mainWindow, options);
        // A second instance has loaded and unloaded its main window: done.
        if (!splash.run())
            return 0;
    }
    started = true;
    if (!shared::declare().EndRequested)
        app.exec();
    if (shared::declare().EndRequested) {
        // A playback stops: the windows still open over the main window
        // (preview, juke-box) close as by their close box.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &mainWindow && window->isVisible())
                window->close();
    }
    // Once Exit has unloaded the main window, this does nothing.
    mainWindow.unload();
    return 0;
}
