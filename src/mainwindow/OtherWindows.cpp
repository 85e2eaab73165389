/*
 * Connects the main window's commands to real windows: four small wrappers bring each window's
 * opening function to the common signature, and completeWithStandIns() puts them, with two
 * functions that already fit, into the empty members of an OtherWindows.
 */
#include "mainwindow/OtherWindows.h"

#include "mainwindow/Wizard.h"
#include "playback/PlayJukeBox.h"
#include "playback/Preview_OutWave.h"
#include "playback/WavePlayer.h"
#include "settings/AboutBox.h"
#include "settings/Configuration.h"
#include "settings/Custom.h"
#include "shared/core/Declare.h"
#include "shared/core/MainWindowHost.h"

namespace mainwindow {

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

void showJukeBox(shared::MainWindowHost &main)
{
    playback::PlayJukeBox::open(main);
}

void completeWithStandIns(OtherWindows &w)
{
    // A member the caller has set is kept, so a replacement must be in place before this call.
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
        w.jukeBox = showJukeBox;
}

} // namespace mainwindow
