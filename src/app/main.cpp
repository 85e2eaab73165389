// The program's entry.

#include "platform/core/InstanceLock.h"
#include "platform/core/TimedWait.h"
#include "settings/Splash.h"
#include "shared/BoxAsker.h"
#include "shared/MainWindowHost.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/Settings.h"
#include "shared/core/Startup.h"
#include "platform/core/ProgramFolder.h"

#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

namespace {

// A bare main window until the real one takes its place: it does what the
// main window's load and unload must do for the start-up sequence.
class PlaceholderMain : public QMainWindow, public shared::MainWindowHost {
public:
    void load() override
    {
        setWindowTitle(QStringLiteral(" ") + QString::fromLatin1(version::ProductName));
        setCentralWidget(new QLabel(QStringLiteral("Sonvarik")));
        resize(632, 434);
        shared::SetStartupStep(QStringLiteral(" ") + shared::GetLocalString(218));
        platform::timedWait(1.0);
        auto &d = shared::declare();
        d.AppPath = platform::programFolder();
        if (!d.AppPath.endsWith(QLatin1Char('/')))
            d.AppPath += QLatin1Char('/');
        d.IniFile = d.AppPath + QStringLiteral("YRN.ini");
        shared::LoadIniSettings();
    }
    void unload() override
    {
        m_unloading = true;
        hide();
        platform::timedWait(1.0);
        shared::DeleteTemporarySoundFiles();
        QCoreApplication::quit();
    }
    void showWindow() override { show(); }
    void hideFileListWhenEmpty() override {}
    void setDriveAndFolder(const QString &) override {}
    QWidget *widget() override { return this; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_unloading)
            unload();
        event->accept();
    }

private:
    bool m_unloading = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Held until the process ends; a second instance finds it taken.
    const platform::InstanceLock instanceLock;
    QApplication::setApplicationName(QString::fromLatin1(version::ProductName));
    QApplication::setQuitOnLastWindowClosed(false);
    shared::installBoxAsker();

    PlaceholderMain mainWindow;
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
