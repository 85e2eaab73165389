// The playlist document in the real main window: the command line, the menu
// commands and Quit.

#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/core/MainStore.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"

using namespace browserkit;
using mainwindow::Main;

namespace {

// Drives the document commands through a real Main: its command line, its menu actions and its
// Quit button. The fixture makes a program folder and a folder with two waves, and replaces the
// window's quit action by a counter so that the test process lives on. Playlist files are encoded
// here independently of the program, so loading and saving are both checked against the same
// bytes. Choosers and boxes are answered from ModalScript, whose answers must be queued before the
// action that opens them.
class DocumentWindowTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The load's and the unload's one-second waits pass at once.
        platform::Clock::setTimeScale(1000.0);
        program = folder(QStringLiteral("program"));
        platform::setProgramFolder(program);
        waves = folder(QStringLiteral("W"));
        write(waves + "/a.wav", aWav());
        write(waves + "/b.wav", aWav());
    }
    // The program folder and the clock's scale are global to the process, so both are put back
    // before the next test.
    void TearDown() override
    {
        platform::setProgramFolder(QString());
        platform::Clock::setTimeScale(1.0);
        BrowserTest::TearDown();
    }

    // The quit callback holds this fixture, so a Main built from these options must not outlive
    // it. In the tests each Main is a local variable.
    mainwindow::MainOptions options(const QStringList &arguments = {})
    {
        mainwindow::MainOptions o;
        o.quit = [this] { ++quits; };
        return mainfixture::testOptions(std::move(o), arguments);
    }

    static QStringList playlist(const Main &main)
    {
        QStringList out;
        for (int i = 0; i < main.ui().JobList->count(); ++i)
            out.append(main.ui().JobList->item(i)->text());
        return out;
    }

    // A playlist file listing `entries` (each less its last four characters).
    static QByteArray playlistFile(const QStringList &entries)
    {
        QByteArray out;
        // Each byte is stored one lower, so 'S' (83) becomes 82. A zero byte is left out, as it
        // would wrap round to 255.
        for (const char c : QByteArrayLiteral("Sonvarik Data File v1.1"))
            if (c)
                out.append(char(c - 1));
        for (const QString &e : entries) {
            // "/W/a.wav" loses ".wav", and the rest is shifted byte by byte: '/' (47) becomes 46,
            // 'W' (87) becomes 86, 'a' (97) becomes 96. The shift works on UTF-8 bytes, not
            // characters, and the unsigned cast keeps bytes above 127 positive.
            for (const char c : e.left(e.size() - 4).toUtf8())
                out.append(char(uint8_t(c) - 1));
            // The zero byte closes the entry and is itself not shifted.
            out.append('\0');
        }
        return out;
    }

    QString program;
    QString waves;
    int quits = 0;
};

TEST_F(DocumentWindowTest, CommandLineOpensThePlaylist)
{
    const QString file = program + "/party.yrn";
    // The file has to exist before load(), which opens the playlist named in the arguments.
    write(file, playlistFile({waves + "/a.wav", waves + "/b.wav"}));

    Main main(options({file}));
    main.load();
    const Main::Controls &ui = main.ui();
    EXPECT_EQ(playlist(main), (QStringList{waves + "/a.wav", waves + "/b.wav"}));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - party.yrn"));
    EXPECT_TRUE(main.document().hasName());
    EXPECT_FALSE(main.document().changed());
    // Save follows the changed flag, so it is off straight after loading, while Save As is
    // available for a playlist that has entries.
    EXPECT_FALSE(ui.MenuSave->isEnabled());
    EXPECT_TRUE(ui.MenuSaveAs->isEnabled());
    EXPECT_TRUE(ui.Start->Enabled());
    EXPECT_EQ(ui.JobList->currentRow(), 0);
    EXPECT_TRUE(ui.NoJobFile->isHidden());
    EXPECT_EQ(main.recent().entries(), QStringList{file});
    // The wait window must be gone and the design area usable again once the load is over.
    EXPECT_FALSE(mainwindow::PleaseWait::isLoaded());
    EXPECT_TRUE(ui.DesignArea->isEnabled());
    EXPECT_TRUE(messages().empty());
}

TEST_F(DocumentWindowTest, MenuCommandsSaveNewAndOpen)
{
    Main main(options());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(waves + "/");
    const Main::Controls &ui = main.ui();
    // Ticks both waves at once, which puts them in the playlist and marks it changed.
    emit ui.TagAll->Click();
    ASSERT_EQ(playlist(main).size(), 2);
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));

    // Save As writes the file and names the playlist.
    const QString file = program + "/mine.yrn";
    ModalScript::answerFile(file);
    ui.MenuSaveAs->trigger();
    // Compared byte for byte with the independent encoder, so order, shift and closing zero bytes
    // are all covered.
    EXPECT_EQ(testsupport::readFile(file), playlistFile({waves + "/a.wav", waves + "/b.wav"}));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - mine.yrn"));
    EXPECT_FALSE(ui.MenuSave->isEnabled());
    EXPECT_TRUE(main.document().hasName());
    EXPECT_FALSE(main.document().changed());

    // New asks nothing for a clean playlist.
    ui.MenuNew->trigger();
    EXPECT_TRUE(playlist(main).isEmpty());
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(main.document().hasName());

    // Open brings it back.
    ModalScript::answerFile(file);
    ui.MenuOpen->trigger();
    EXPECT_EQ(playlist(main), (QStringList{waves + "/a.wav", waves + "/b.wav"}));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - mine.yrn"));
    EXPECT_EQ(main.document().path(), file);
    EXPECT_TRUE(main.document().hasName());
    EXPECT_FALSE(main.document().changed());
    // The file list shows the playlist's files ticked.
    ASSERT_EQ(ui.FileList->topLevelItemCount(), 2);
    // Loading a playlist must also update the ticks of the folder on show, not only the playlist
    // itself.
    EXPECT_EQ(ui.FileList->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(ui.DesignArea->isEnabled());
}

TEST_F(DocumentWindowTest, QuitYesThenSaveAsCancelledStaysOpen)
{
    Main main(options());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(waves + "/");
    emit main.ui().TagAll->Click();
    ASSERT_TRUE(main.document().changed());

    ModalScript::answerMessage(platform::answer::Yes);
    ModalScript::answerFile(QString());
    emit main.ui().Quit->Click();
    // A cancelled Save As counts as a refusal to quit: the window stays, the counter stays at 0
    // and the changes are still marked.
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(main.document().changed());
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    ASSERT_EQ(messages().size(), 1u);
    // The box is titled with the full untitled path, although nothing was ever saved there.
    EXPECT_EQ(messages()[0].title, program + "/Untitled");
    EXPECT_EQ(messages()[0].style, 51);

    // No: the program ends.
    ModalScript::answerMessage(platform::answer::No);
    main.ui().MenuExit->trigger();
    // The window is the same one as before, so this also shows that the abandoned Quit left it
    // able to end normally.
    EXPECT_EQ(quits, 1);
}

// A playlist that cannot be loaded, opened from the command line or with
// Open: its box names the file the user chose (not the untitled playlist the
// failed load leaves), and neither the recent list nor the store keeps it.
TEST_F(DocumentWindowTest, FailedLoadNamesTheChosenFileAndOnlyAValidOneIsKept)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString prompt;  // before the file's path
        bool remembered; // a valid playlist whose files have all vanished
    };
    // Encoded like the header in playlistFile, but by hand, as that function writes only v1.1.
    QByteArray versionTen;
    for (const char c : QByteArrayLiteral("Sonvarik Data File v1.0"))
        if (c)
            versionTen.append(char(c - 1));
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // The remembered case stands last. Each run uses the same path, and the store outlives a Main,
    // so a file kept by an earlier case could make a later one that expects it absent fail.
    const Case cases[] = {
        {"wrong version", versionTen,
         QStringLiteral("This playlist version is v1.0 instead of v1.1 expected.") + crlf2
             + QStringLiteral("Playlist can't be loaded.") + crlf2,
         false},
        {"not a playlist", QByteArray("nonsense"), QStringLiteral("Not a valid playlist !") + crlf2, false},
        {"no entry left", playlistFile({waves + "/gone.wav"}), QStringLiteral("Unable to load playlist !") + crlf2,
         true},
    };
    for (const Case &c : cases) {
        // Three cases, each tried both ways, make six runs.
        for (const bool fromCommandLine : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fromCommandLine ? ", command line" : ", Open"));
            const QString file = waves + "/chosen.yrn";
            write(file, c.bytes);
            // Answers in the order the windows open: the chooser, then the box.
            ModalScript::begin();
            // The command line needs no chooser; an answer queued for one would stand ahead of the
            // box's.
            if (!fromCommandLine)
                ModalScript::answerFile(file);
            ModalScript::answerMessage(platform::answer::Ok);
            {
                Main main(options(fromCommandLine ? QStringList{file} : QStringList{}));
                main.load();
                if (!fromCommandLine)
                    main.ui().MenuOpen->trigger();

                ASSERT_EQ(messages().size(), 1u);
                EXPECT_EQ(messages()[0].prompt, c.prompt + file);
                // For a case that is not remembered, value(0) on an empty list gives the empty
                // string expected here.
                EXPECT_EQ(main.recent().entries().value(0), c.remembered ? file : QString());
                EXPECT_FALSE(main.document().hasName());
                EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
                main.unload();
            }
            // Read only after the window has been unloaded and destroyed, so it shows what is kept
            // beyond the window's life.
            EXPECT_EQ(mainwindow::readRecentList().oldestFirst.contains(file), c.remembered);
        }
    }
}

} // namespace
