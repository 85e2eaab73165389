// The program's entry.

#include "mainwindow/Main.h"
#include "platform/core/InstanceLock.h"
#include "settings/Splash.h"
#include "shared/BoxAsker.h"

#include "Version.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Held until the process ends; a second instance finds it taken.
    const platform::InstanceLock instanceLock;
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    // The program ends when the main window's unload says so, not when a
    // window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    shared::installBoxAsker();

    mainwindow::Main mainWindow;
    settings::Splash::Options options;
    options.anotherInstanceRunning = instanceLock.anotherInstanceRunning();
    bool goOn = false;
    {
        settings::Splash splash(mainWindow, options);
        goOn = splash.run();
    }
    if (!goOn)
        return 0;
    return app.exec();
}
