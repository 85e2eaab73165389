// The program's entry.

#include "shared/BoxAsker.h"
#include "shared/core/Declare.h"

#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    QApplication::setQuitOnLastWindowClosed(false);
    shared::installBoxAsker();

    auto &d = shared::declare();
    d.AppPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    d.IniFile = d.AppPath + QStringLiteral("YRN.ini");

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" ") + QString::fromLatin1(version::ProductName));
    window.setCentralWidget(new QLabel(QStringLiteral("Sonvarik")));
    window.resize(632, 434);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
