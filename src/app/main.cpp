// The program's entry.

#include "shared/BoxAsker.h"
#include "shared/core/Declare.h"
#include "shared/core/Settings.h"

#include "platform/core/ProgramFolder.h"

#include "Version.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    QApplication::setQuitOnLastWindowClosed(false);
    shared::installBoxAsker();

    auto &d = shared::declare();
    // What the main window's load will do: the program folder, the settings
    // file beside it, the running settings read (or written) from it.
    d.AppPath = platform::programFolder();
    if (!d.AppPath.endsWith(QLatin1Char('/')))
        d.AppPath += QLatin1Char('/');
    d.IniFile = d.AppPath + QStringLiteral("YRN.ini");
    shared::LoadIniSettings();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" ") + QString::fromLatin1(version::ProductName));
    window.setCentralWidget(new QLabel(QStringLiteral("Sonvarik")));
    window.resize(632, 434);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
