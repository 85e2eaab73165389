// The browser, the playlist and the output panel in the real main window.

#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/ProgramFolder.h"

#include <QSignalSpy>

using namespace browserkit;
using mainwindow::Main;

namespace {

class MainBrowserTest : public RealMainTest {
};

TEST_F(MainBrowserTest, TickTagAllPurgeThroughTheWindow)
{
    const QString dir = folder(QStringLiteral("T"));
    write(dir + "/a.wav", aWav());
    write(dir + "/b.wave", silentWave(2, 22050, 8, 154350));

    Main main(options());
    main.load();
    const Main::Controls &ui = main.ui();
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_EQ(ui.TotalDuration_Value->text(), QStringLiteral("Not available"));
    EXPECT_GT(ui.DriveList->count(), 0);
    EXPECT_EQ(ui.DriveList->itemText(0), QStringLiteral("/"));

    main.showWindow();
    main.setDriveAndFolder(dir + "/");
    ASSERT_EQ(ui.FileList->topLevelItemCount(), 2);
    EXPECT_TRUE(ui.TagAll->Enabled());
    EXPECT_TRUE(ui.NoWaveFile->isHidden());

    // The user ticks a.wav.
    ui.FileList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.JobList->count(), 1);
    EXPECT_EQ(ui.JobList->item(0)->text(), dir + "/a.wav");
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_TRUE(main.document().changed());
    EXPECT_EQ(ui.TotalDuration_Value->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(ui.OutFileSize_Value->text(), QStringLiteral("0.4 MB"));
    EXPECT_TRUE(ui.Start->Enabled());
    EXPECT_TRUE(ui.MenuSave->isEnabled());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(ui.DesignArea->isEnabled());

    // A choice set by the program refreshes the panel.
    ui.ChannelInfo->setCurrentIndex(1);
    EXPECT_EQ(ui.OutFileSize->toolTip(), QStringLiteral("220 544 bytes"));

    // Tag All through its button, then Purge through its button.
    emit ui.TagAll->Click();
    EXPECT_EQ(ui.JobList->count(), 2);
    EXPECT_EQ(ui.FileList->topLevelItem(1)->checkState(0), Qt::Checked);
    emit ui.EmptyList->Click();
    EXPECT_EQ(ui.JobList->count(), 0);
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_EQ(ui.FileList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(ui.NoJobFile->isHidden());

    // The language switch refills the choices and keeps the panel right.
    emit ui.TagAll->Click();
    main.ChangeLanguage(QStringLiteral("US"));
    EXPECT_EQ(ui.ChannelInfo->currentIndex(), 0);
    EXPECT_EQ(ui.OutFileSize->toolTip(), QStringLiteral("1 058 488 bytes"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_FALSE(mainwindow::PleaseWait::isLoaded());
}

} // namespace
