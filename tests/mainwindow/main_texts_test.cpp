// The main window's texts in English, the composed texts, and the language
// switch with and without the French text server.

#include "MainTestSupport.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/MainTexts.h"

#include "TestSupport.h"
#include "WaveFixtures.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <functional>

namespace {

using maintest::MainTest;
using mainwindow::Main;

// What a control shows: a frame's title, a label's text, a picture button's
// tool tip.
QString shownText(QWidget *w)
{
    // A widget that is neither a frame nor a label is asked for its ToolTip property by name. A
    // widget without that property gives an invalid QVariant, so the result is an empty string and
    // the comparison in the test fails instead of crashing.
    if (auto *frame = qobject_cast<QGroupBox *>(w))
        return frame->title();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return w->property("ToolTip").toString();
}

// The control is looked up by its Qt object name, so the first string has to match that name
// exactly. The second is what shownText must return for that kind of widget.
struct TextRow {
    const char *control;
    const char *english;
};

// Table 1 of the window's texts, in the order they are set.
const TextRow kControlTexts[] = {
    {"DriveFrame", "Drive"},
    {"FolderFrame", "Folder"},
    {"TagAll", "Tag All"},
    {"ExecFrame", "Wave processing"},
    {"FileFrame", "Waveform input"},
    {"OutFileSize", "List size : "},
    {"TotalDuration", "Playlist time : "},
    {"UnSelect", "Unselect"},
    {"Preview", "Trial run (Quick audio test)"},
    {"JobFrame", "Playlist"},
    {"EmptyList", "Purge playlist"},
    {"Config_Cmd", "Configuration"},
    {"Start", "Digital karaoke waveform generation"},
    {"JukeBox_Cmd", "Juke-Box"},
    {"About_Cmd", "About YRN"},
    {"Quit", "Exit"},
    {"MainFrame", "Program"},
};

// Table 2, by the order of MenuTextId.
const char *const kMenuTexts[17] = {
    "Playlist",
    "New",
    "Open...",
    "Reopen",
    "Clear this list",
    "PlaylistWizard...",
    "Save",
    "Save as...",
    "Exit",
    "Settings",
    "Configuration...",
    "Custom settings...",
    "Language",
    "French (Standard)",
    "English (United States)",
    "About YRN...",
    "Go to Tavelon website",
};

TEST_F(MainTest, EveryTextIsOnItsControlInEnglish)
{
    Main &m = loadMain();
    for (const TextRow &row : kControlTexts) {
        // findChild searches all levels below the window, so controls inside frames are found too.
        // The null check has to be an ASSERT because shownText calls a method on the pointer.
        auto *w = m.findChild<QWidget *>(QString::fromLatin1(row.control));
        ASSERT_NE(w, nullptr) << row.control;
        EXPECT_EQ(shownText(w), QString::fromUtf8(row.english)) << row.control;
    }
    const auto &ui = m.ui();
    const QStringList headers = {"File name",   "Track time",     "File size",
                                 "Sample rate", "Bit resolution", "Output mode"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ui.FileList->headerItem()->text(i), headers[i]);

    // Reads a drop-down list into a string list, so one comparison covers the number, the order
    // and the wording of its entries.
    auto entries = [](const QComboBox *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    EXPECT_EQ(entries(ui.OutputSampleRate), (QStringList{"44 KHz", "22 KHz", "11 KHz"}));
    EXPECT_EQ(entries(ui.OutputBitResolution), (QStringList{"16-bit", "8-bit"}));
    EXPECT_EQ(entries(ui.ChannelInfo), (QStringList{"Stereo", "Mono"}));
    for (const QComboBox *list : {ui.OutputSampleRate, ui.OutputBitResolution, ui.ChannelInfo})
        EXPECT_EQ(list->currentIndex(), 0);

    // Three sequences run in parallel here: the menu entries, MenuTextId and kMenuTexts. Index 3,
    // for example, is text number 276 and reads "Reopen". An entry added to one must go into the
    // others at the same index, since the loop below runs over the menu's size and indexes
    // kMenuTexts with it.
    const auto menu = mainwindow::localisedMenuEntries(m.ui());
    const std::array<int, 17> numbers = {270, 271, 272, 276, 302, 308, 273, 274, 227,
                                         275, 277, 278, 341, 342, 343, 125, 266};
    EXPECT_EQ(m.MenuTextId, numbers);
    // The top menus' titles carry their access letters' marks, which do not show.
    auto shown = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (size_t i = 0; i < menu.size(); ++i)
        EXPECT_EQ(shown(menu[i]->text()), QString::fromUtf8(kMenuTexts[i])) << i;
    EXPECT_EQ(shown(ui.MenuHelp->title()), QStringLiteral("?"));
    // The two language entries are plain commands. The current language is not shown by a check
    // mark.
    EXPECT_FALSE(ui.MenuLanguageFR->isCheckable());
    EXPECT_FALSE(ui.MenuLanguageUS->isCheckable());

    // The edit box gives its line breaks back as a single \n, while the composed text in the next
    // test uses \r\n. Both expected strings describe the same notice.
    EXPECT_EQ(ui.NoWaveFile->toPlainText(),
              QStringLiteral("\n\nNo wave file to display in this folder.\n\n\n"
                             "Select a folder with audio data tracks."));
    EXPECT_EQ(ui.NoJobFile->toPlainText(), QStringLiteral("\n\nThe playlist is empty."));
    EXPECT_EQ(ui.JobList->toolTip(), QString());
}

TEST_F(MainTest, ComposedTextsInBothFileListStates)
{
    // These functions are checked without a window, so their raw \r\n breaks are still there. The
    // flag of noJobFileText adds the hint about the check boxes, which makes sense only when the
    // file list has rows.
    EXPECT_EQ(mainwindow::noWaveFileText(),
              QStringLiteral("\r\n\r\nNo wave file to display in this folder.\r\n\r\n\r\n"
                             "Select a folder with audio data tracks."));
    EXPECT_EQ(mainwindow::noJobFileText(false), QStringLiteral("\r\n\r\nThe playlist is empty."));
    EXPECT_EQ(mainwindow::noJobFileText(true),
              QStringLiteral("\r\n\r\nThe playlist is empty.\r\n\r\n\r\nTick off the check boxes beside the file "
                             "name in the file list above (Waveform input)."));
    EXPECT_EQ(mainwindow::jobListToolTip(),
              QStringLiteral("Click on \u00ab Digital karaoke waveform generation \u00bb button to proceed"));

    Main &m = loadMain();
    // Constructing the item with the tree as parent adds it as a row and hands it to the tree to
    // delete. With one row present, LoadLocalStrings must choose the longer notice.
    new QTreeWidgetItem(m.ui().FileList, QStringList{QStringLiteral("song.wav")});
    m.LoadLocalStrings();
    // displayText brings the composed text into the form the edit box returns, so differing line
    // breaks cannot upset the comparison.
    EXPECT_EQ(m.ui().NoJobFile->toPlainText(), mainwindow::displayText(mainwindow::noJobFileText(true)));
}

TEST_F(MainTest, ThePlaylistToolTipIsSetOnlyForAPlaylistWithEntries)
{
    Main &m = loadMain();
    // The marker text tells "not touched" from "set to empty". With an empty playlist the call
    // must leave the tool tip as it was, not clear it.
    m.ui().JobList->setToolTip(QStringLiteral("left alone"));
    m.LoadLocalStrings();
    EXPECT_EQ(m.ui().JobList->toolTip(), QStringLiteral("left alone"));
    m.ui().JobList->addItem(QStringLiteral("/music/song.wav"));
    // Cleared after the entry is added, so the record holds just what the second LoadLocalStrings
    // does: one call, with true because the playlist now has an entry.
    calls.enableFunctions.clear();
    m.LoadLocalStrings();
    EXPECT_EQ(m.ui().JobList->toolTip(), mainwindow::jobListToolTip());
    EXPECT_EQ(calls.enableFunctions, std::vector<bool>{true});
}

TEST_F(MainTest, RefillingAListClicksItOnceWithItsFirstEntry)
{
    Main &m = loadMain();
    using Click = std::pair<QString, int>;
    // A choice the program makes clicks the list too.
    calls.listClicks.clear();
    // Moves the list off its first entry, so the later reset from 1 to 0 is a real change.
    m.ui().ChannelInfo->setCurrentIndex(1);
    EXPECT_EQ(calls.listClicks, (std::vector<Click>{{"ChannelInfo", 1}}));
    calls.listClicks.clear();
    m.LoadLocalStrings();
    // A QComboBox reports an index change when it is cleared (-1) and another when its first item
    // arrives (0). Letting these through would record extra clicks. One click for each list is
    // expected, at index 0 and in the order the lists are filled.
    EXPECT_EQ(calls.listClicks,
              (std::vector<Click>{{"OutputSampleRate", 0}, {"OutputBitResolution", 0}, {"ChannelInfo", 0}}));
}

// ---- language

QString french(int number)
{
    // Each line of the table is a number, a tab and the text. The file is read again on each call.
    const QByteArray table = testsupport::readFile(QStringLiteral(SONVARIK_SOURCE_DIR "/lang/fr/fr.tsv"));
    for (const QByteArray &line : table.split('\n')) {
        // For a line starting with "101" and a tab, the tab is at 3, the first three characters
        // give 101 and the text starts at 4. Lines with no tab, or with nothing before it, are
        // skipped. The first match wins, and a number that is not found gives an empty string.
        const int tab = line.indexOf('\t');
        if (tab > 0 && line.left(tab).toInt() == number)
            return QString::fromUtf8(line.mid(tab + 1)).remove(QLatin1Char('\r'));
    }
    return {};
}

QString storedLanguage()
{
    // Reads the stored value, which can differ from the running one in shared::declare(). The
    // tests check both.
    return platform::RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("Language"));
}

TEST_F(MainTest, FrenchShowsFrenchTextsAndIsStored)
{
    // Without the server these checks cannot hold, so the test is skipped and not reported as
    // failed.
    if (!provideFrenchServer())
        GTEST_SKIP() << "The French text server is not built yet (YRN_FR.clsResources.so)";
    Main &m = loadMain();
    // An untitled, changed playlist makes the caption use two translated parts, the name and the
    // marker, which are texts 293 and 294.
    m.document().markChanged();
    // Emptied just before the trigger, so the count of one below covers the click sound alone.
    platform::SoundLog::clear();

    m.ui().MenuLanguageFR->trigger();

    EXPECT_EQ(platform::SoundLog::files().size(), 1); // the click first
    EXPECT_EQ(shared::declare().Language, QStringLiteral("FR"));
    EXPECT_EQ(storedLanguage(), QStringLiteral("FR"));
    EXPECT_EQ(m.ui().DriveFrame->title(), french(101));
    EXPECT_EQ(m.ui().JobFrame->title(), french(126));
    EXPECT_EQ(m.ui().MenuLanguageFR->text(), french(342));
    EXPECT_EQ(m.ui().ChannelInfo->itemText(0), french(120));
    // Text 125 is only the beginning of this entry. The program's name and the dots are appended
    // to it, in French as in English.
    EXPECT_EQ(m.ui().MenuAbout->text(), french(125) + QStringLiteral("YRN..."));
    // Rules out that the table and the window agree merely because both hold the English word.
    EXPECT_NE(m.ui().DriveFrame->title(), QStringLiteral("Drive"));
    // The whole caption in French, the marker there once.
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - ") + french(293) + french(294));
    // The translated "untitled" in the caption must not turn into a document name.
    EXPECT_FALSE(m.document().hasName());

    m.ui().MenuLanguageUS->trigger();
    EXPECT_EQ(storedLanguage(), QStringLiteral("US"));
    EXPECT_EQ(m.ui().DriveFrame->title(), QStringLiteral("Drive"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
}

TEST_F(MainTest, ThePlaylistLengthsUnitFollowsTheLanguage)
{
    if (!provideFrenchServer())
        GTEST_SKIP() << "The French text server is not built yet (YRN_FR.clsResources.so)";
    Main &m = loadMain();
    const QString song = programFolder() + QStringLiteral("/song.wav");
    // One second of sound: 2 channels of 2 bytes at 44100 samples a second make 176400 bytes. That
    // is where the "1" in the expected tool tip comes from.
    testsupport::writeFile(song, testsupport::makeWave(2, 44100, 16, QByteArray(176400, '\0')));
    m.ChangeLanguage(QStringLiteral("FR"));
    m.work().playlist().addEntry(song);
    m.work().playlist().EnableFunctions(true);

    EXPECT_EQ(m.ui().TotalDuration->toolTip(), QStringLiteral("1") + french(346));
    EXPECT_FALSE(m.ui().TotalDuration->toolTip().contains(QStringLiteral("sec")));
}

TEST_F(MainTest, FrenchWithoutItsServerKeepsEnglishAndStoresUS)
{
    Main &m = loadMain();
    const auto &ui = m.ui();
    // All three lists are moved off their first entry, so that the refill's return to entry 0
    // shows up, for example from "Mono" back to "Stereo".
    ui.ChannelInfo->setCurrentIndex(1);
    ui.OutputSampleRate->setCurrentIndex(1);
    ui.OutputBitResolution->setCurrentIndex(1);
    ASSERT_EQ(ui.ChannelInfo->currentText(), QStringLiteral("Mono"));
    m.document().markChanged();

    m.ChangeLanguage(QStringLiteral("FR"));

    // The fallback applies to the running language and to the stored one, so the unavailable
    // choice is not kept for the next start.
    EXPECT_EQ(shared::declare().Language, QStringLiteral("US"));
    EXPECT_EQ(storedLanguage(), QStringLiteral("US"));
    EXPECT_EQ(ui.DriveFrame->title(), QStringLiteral("Drive"));
    EXPECT_EQ(ui.ChannelInfo->currentText(), QStringLiteral("Stereo"));
    EXPECT_EQ(ui.OutputSampleRate->currentText(), QStringLiteral("44 KHz"));
    EXPECT_EQ(ui.OutputBitResolution->currentText(), QStringLiteral("16-bit"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));

    // Leaves the playlist untitled and unchanged, so the caption written by the next switch has to
    // drop the marker.
    m.document().untitle(false);
    m.ChangeLanguage(QStringLiteral("US"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
}

TEST_F(MainTest, TheLanguageSwitchRewritesThePlayButtonsToolTips)
{
    Main &m = loadMain();
    auto *item = new QTreeWidgetItem(m.ui().FileList, QStringList{QStringLiteral("My song.wav")});
    m.ui().FileList->setCurrentItem(item);
    item->setSelected(true);
    // The two tool tips take their names from different places. Play uses the selected row without
    // its extension, "My song.wav" giving "My song", while stop shows PlayingFile in full with its
    // folder.
    m.PlayingFile = QStringLiteral("/music/Other.wav");
    m.ChangeLanguage(QStringLiteral("US"));
    EXPECT_EQ(m.ui().PlaySelection[0]->ToolTip(), QStringLiteral("Play My song"));
    EXPECT_EQ(m.ui().PlaySelection[1]->ToolTip(), QStringLiteral("Stop playing (/music/Other.wav)"));

    // Without a selected row the play button keeps its tool tip.
    m.ui().PlaySelection[0]->ToolTip(QStringLiteral("kept"));
    // clearSelection leaves the current item in place, so this also shows that the selection
    // decides, not the current row.
    m.ui().FileList->clearSelection();
    m.ChangeLanguage(QStringLiteral("US"));
    EXPECT_EQ(m.ui().PlaySelection[0]->ToolTip(), QStringLiteral("kept"));
}

TEST_F(MainTest, WithNothingPlayingTheLanguageSwitchNamesNoFileOnStop)
{
    Main &m = loadMain();
    // The expected text depends on this state: with no file name, the brackets must go as well.
    ASSERT_TRUE(m.PlayingFile.isEmpty());
    m.ChangeLanguage(QStringLiteral("US"));
    EXPECT_EQ(m.ui().PlaySelection[1]->ToolTip(), QStringLiteral("Stop playing"));
}

} // namespace
