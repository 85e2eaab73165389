#include "mainwindow/OtherWindows.h"

#include "mainwindow/Wizard.h"
#include "playback/MainLock.h"
#include "platform/Modal.h"
#include "playback/Preview_OutWave.h"
#include "playback/WavePlayer.h"
#include "settings/AboutBox.h"
#include "settings/Configuration.h"
#include "settings/Custom.h"
#include "shared/MainWindowHost.h"
#include "shared/core/Declare.h"

#include <QDialog>

namespace mainwindow {

namespace {

// The open modeless window `name` owned by the main window, or a new one.
QDialog *modeless(shared::MainWindowHost &main, const char *name, bool &created)
{
    QWidget *owner = main.widget();
    created = false;
    if (auto *open = owner->findChild<QDialog *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return open;
    auto *window = new QDialog(owner);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(QStringLiteral(" ") + shared::declare().AppTitle);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    created = true;
    return window;
}

void showModeless(QDialog *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void showConfiguration(shared::MainWindowHost &main)
{
    settings::ShowConfiguration(main.widget());
}

void showCustom(shared::MainWindowHost &main)
{
    settings::ShowCustom(main);
}

void showPreview(shared::MainWindowHost &main)
{
    playback::ShowPreview(main, playback::wavePlayer());
}

void showJukeBoxStandIn(shared::MainWindowHost &main)
{
    bool created = false;
    QDialog *window = modeless(main, "PlayJukeBox", created);
    if (created)
        QObject::connect(window, &QDialog::finished, window, [&main] { playback::unlockMainWindow(main, true); });
    showModeless(window);
}

void completeWithStandIns(OtherWindows &w)
{
    if (!w.about)
        w.about = settings::ShowAboutBox;
    if (!w.configuration)
        w.configuration = showConfiguration;
    if (!w.custom)
        w.custom = showCustom;
    if (!w.wizard)
        w.wizard = ShowWizard;
    if (!w.preview)
        w.preview = showPreview;
    if (!w.jukeBox)
        w.jukeBox = showJukeBoxStandIn;
}

} // namespace mainwindow
