// The program's entry.

#include "mainwindow/Main.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/TerminationSignals.h"
#include "settings/Splash.h"
#include "shared/BoxAsker.h"
#include "shared/ScreenReaderRoles.h"

#include "Version.h"

#include <QApplication>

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
    bool goOn = false;
    bool ended = false;
    bool endRequested = false;
    // A logout, "kill" or Ctrl+C ends the program as Exit does, without the
    // question about a changed playlist that nobody is there to answer. One
    // arriving before the main window shows ends the program once the
    // start-up sequence is through, so that the windows it sets up stay whole.
    const platform::TerminationSignals terminationSignals([&](int) {
        if (ended)
            return;
        if (mainWindow.isVisible()) {
            ended = true;
            mainWindow.unload();
        } else {
            endRequested = true;
        }
    });
    {
        settings::Splash splash(mainWindow, options);
        goOn = splash.run();
    }
    // A second instance has loaded and unloaded its main window: done.
    if (!goOn || ended)
        return 0;
    if (endRequested) {
        mainWindow.unload();
        return 0;
    }
    return app.exec();
}
