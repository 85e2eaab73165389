// The browser, the playlist and the output panel in the real main window.

#include "ClickByName.h"
#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/ProgramFolder.h"

#include <QLocale>
#include <QSignalSpy>
#include <QStyledItemDelegate>

using namespace browserkit;
using mainwindow::Main;

namespace {

// Adds nothing to RealMainTest but a suite name. The tests build Main as a local instead of
// calling loadMain(), so m_main stays empty and the window is destroyed at the end of the test
// body, before TearDown clears the program folder.
class MainBrowserTest : public RealMainTest {};

TEST_F(MainBrowserTest, TickTagAllPurgeThroughTheWindow)
{
    const QString dir = folder(QStringLiteral("T"));
    write(dir + "/a.wav", aWav());
    // 154350 bytes at 22050 frames a second, two bytes a frame, last 3.5 seconds. The format
    // differs from the output's, so the sizes expected below can only come from play time and
    // output format, not from the input file's size.
    write(dir + "/b.wave", silentWave(2, 22050, 8, 154350));

    Main main(options());
    main.load();
    const Main::Controls &ui = main.ui();
    // Read between load() and showWindow(): the title, the empty total and the drive list must be
    // in place before the window is shown.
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
    // Runs whatever the tick has queued before the playlist and the panel are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.JobList->count(), 1);
    EXPECT_EQ(ui.JobList->item(0)->text(), dir + "/a.wav");
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_TRUE(main.document().changed());
    // The file lasts 2.5 seconds and the fraction is dropped. As 16-bit stereo at 44.1 kHz it
    // takes 2.5 * 176400 + 44 = 441044 bytes, shown as 0.4 MB.
    EXPECT_EQ(ui.TotalDuration_Value->text(), QStringLiteral("00:00:02"));
    EXPECT_EQ(ui.OutFileSize_Value->text(), QStringLiteral("0.4 MB"));
    EXPECT_TRUE(ui.Start->Enabled());
    EXPECT_TRUE(ui.MenuSave->isEnabled());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(ui.DesignArea->isEnabled());

    // A choice set by the program refreshes the panel.
    ui.ChannelInfo->setCurrentIndex(1);
    // One channel halves the data but not the header: 2.5 * 88200 + 44 = 220544.
    EXPECT_EQ(ui.OutFileSize->toolTip(), QStringLiteral("220 544 bytes"));

    // Tag All through its button, then Purge through its button.
    emit ui.TagAll->Click();
    // Two entries, not three: a.wav was already in the playlist and is not added again.
    EXPECT_EQ(ui.JobList->count(), 2);
    EXPECT_EQ(ui.FileList->topLevelItem(1)->checkState(0), Qt::Checked);
    emit ui.EmptyList->Click();
    EXPECT_EQ(ui.JobList->count(), 0);
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    // Emptying the playlist must also clear the ticks in the file list, or the two would disagree.
    EXPECT_EQ(ui.FileList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(ui.NoJobFile->isHidden());

    // The language switch refills the choices and keeps the panel right.
    emit ui.TagAll->Click();
    main.ChangeLanguage(QStringLiteral("US"));
    // The refill drops the earlier choice of index 1 and returns to the first entry, so the size
    // is stereo again: (2.5 + 3.5) * 176400 + 2 * 44 = 1058488.
    EXPECT_EQ(ui.ChannelInfo->currentIndex(), 0);
    EXPECT_EQ(ui.OutFileSize->toolTip(), QStringLiteral("1 058 488 bytes"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    EXPECT_FALSE(mainwindow::PleaseWait::isLoaded());
}

TEST_F(MainBrowserTest, ThePlayButtonIsNamedAfterTheSelectedRowHoweverSelected)
{
    const QString dir = folder(QStringLiteral("P"));
    write(dir + "/first.wav", aWav());
    write(dir + "/second.wav", aWav());

    Main main(options());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(dir + "/");
    const Main::Controls &ui = main.ui();
    ASSERT_EQ(ui.FileList->topLevelItemCount(), 2);
    QWidget *play = ui.PlaySelection[0];

    // A click on the first row.
    QTreeWidgetItem *first = ui.FileList->topLevelItem(0);
    ui.FileList->setCurrentItem(first);
    // setCurrentItem() does not emit itemClicked, so the test sends it to complete the click.
    emit ui.FileList->itemClicked(first, 0);
    EXPECT_EQ(testsupport::accessibleName(play), QStringLiteral("Play first"));
    // The second row selected without a click (the keys, a screen reader).
    ui.FileList->setCurrentItem(ui.FileList->topLevelItem(1));
    EXPECT_EQ(testsupport::accessibleName(play), QStringLiteral("Play second"));
    // clearSelection() leaves the current item where it is, so the name has to follow the
    // selection, not the current row.
    ui.FileList->clearSelection();
    EXPECT_EQ(testsupport::accessibleName(play), QStringLiteral("Play"));
}

TEST_F(MainBrowserTest, ANameWithALineBreakShowsOnOneRowWithAMark)
{
    const QString dir = folder(QStringLiteral("N"));
    write(dir + "/two\nlines.wav", aWav());

    Main main(options());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(dir + "/");
    const Main::Controls &ui = main.ui();
    ASSERT_EQ(ui.FileList->topLevelItemCount(), 1);
    ui.FileList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.JobList->count(), 1);

    // What each list draws for its row: one line, the break marked.
    const auto shown = [](QAbstractItemView *list, const QModelIndex &index) {
        auto *delegate = qobject_cast<QStyledItemDelegate *>(list->itemDelegateForIndex(index));
        // With another kind of delegate the result is an empty string, which passes the line break
        // check but fails the one for the mark.
        return delegate ? delegate->displayText(index.data(), QLocale()) : QString();
    };
    const QString inFileList = shown(ui.FileList, ui.FileList->model()->index(0, 0));
    const QString inPlaylist = shown(ui.JobList, ui.JobList->model()->index(0, 0));
    for (const QString &text : {inFileList, inPlaylist}) {
        // QStyledItemDelegate by default turns a newline into U+2028, which still draws as two
        // lines, so both characters are ruled out.
        EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QChar(QChar::LineSeparator)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("two\u2424lines"))) << text.toStdString();
    }
    // The lists keep the name as it is on disk.
    EXPECT_EQ(ui.JobList->item(0)->text(), dir + "/two\nlines.wav");
}

} // namespace
