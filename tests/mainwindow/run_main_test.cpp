// The processing run through the real main window: the Start button, the
// window's playlist, browser and output choices, the real processing window.

#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

using namespace browserkit;
using mainwindow::Main;

namespace {

// Drives the real main window through a whole processing run and checks what the run leaves on
// disk, in the playlist and in the window. The fixture writes two short waves into an input
// folder. A test then builds a window, calls prepare to fill the playlist and settle the shared
// settings, queues answers for the boxes it expects, and emits the Start button's click. The run
// finishes inside that emit, so the checks follow directly. Settings travel through
// shared::declare(), and played sounds are read back from SoundLog.
class MainRunTest : public RealMainTest {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        inputs = folder(QStringLiteral("I"));
        // The work folder ends in a slash because file names are appended to it directly; the
        // input folder has none, so its users add one.
        work = folder(QStringLiteral("W")) + QLatin1Char('/');
        // One second of sound: 44100 frames of 2 channels at 2 bytes make 176400 data bytes. With
        // the 44-byte header the file has 176444 bytes, the size expected of the outputs.
        write(inputs + QStringLiteral("/A.wav"), silentWave(2, 44100, 16, 176400));
        write(inputs + QStringLiteral("/B.wav"), silentWave(2, 44100, 16, 176400));
    }
    // Loads the window, shows folder I, ticks both files and settles the
    // settings of the run.
    void prepare(Main &main, bool autoLoad)
    {
        main.load();
        main.showWindow();
        main.setDriveAndFolder(inputs + QLatin1Char('/'));
        emit main.ui().TagAll->Click();
        // ASSERT leaves only this helper, not the test that called it; the test goes on after the
        // failure is recorded.
        ASSERT_EQ(main.ui().JobList->count(), 2);
        // A clean playlist: no save question.
        main.document().restore(main.document().path(), main.document().hasName(), false);
        auto &d = shared::declare();
        d.WorkFolder = work;
        d.AutoLoad = autoLoad;
        d.AutoDelete = false;
        d.HighQuality = false;
        // Cleared last, so that the log holds only what the run itself plays.
        platform::SoundLog::clear();
    }
    static QStringList jobList(const Main &main)
    {
        QStringList out;
        for (int i = 0; i < main.ui().JobList->count(); ++i)
            out << main.ui().JobList->item(i)->text();
        return out;
    }
    static void expectWindowBack(const Main &main)
    {
        const Main::Controls &ui = main.ui();
        EXPECT_TRUE(main.isEnabled());
        // The list type is spelled out because these controls are of different widget classes,
        // from which no common type could be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{ui.DriveList, ui.FolderList, ui.FileList, ui.JobList,
                                                           ui.ChannelInfo, ui.OutputSampleRate, ui.OutputBitResolution})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (controls::GraphicButton *b : {ui.TagAll, ui.UnSelect, ui.EmptyList, ui.Preview, ui.About_Cmd, ui.Quit,
                                           ui.JukeBox_Cmd, ui.Config_Cmd, ui.Start})
            EXPECT_TRUE(b->Enabled()) << b->objectName().toStdString();
        for (QMenu *m : {ui.MenuCompil, ui.MenuOptions, ui.MenuLanguage, ui.MenuHelp})
            EXPECT_TRUE(m->isEnabled()) << m->objectName().toStdString();
    }

    QString inputs;
    QString work;
};

TEST_F(MainRunTest, StartWithoutAutoLoadConvertsAndGivesTheWindowBack)
{
    Main main(options());
    prepare(main, false);
    // Without AutoLoad the playlist must still hold the inputs afterwards, so it is copied before
    // the run.
    const QStringList before = jobList(main);
    emit main.ui().Start->Click();

    EXPECT_EQ(QFile(work + QStringLiteral("A_YRN.wav")).size(), 176444);
    EXPECT_EQ(QFile(work + QStringLiteral("B_YRN.wav")).size(), 176444);
    EXPECT_EQ(jobList(main), before);
    // A run without AutoLoad ends with sound 1; the AutoLoad run below expects no system sound.
    EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{1});
    expectWindowBack(main);
    EXPECT_TRUE(messages().empty());
}

TEST_F(MainRunTest, StartWithAutoLoadMakesTheOutputsTheNewPlaylist)
{
    Main main(options());
    prepare(main, true);
    emit main.ui().Start->Click();

    EXPECT_EQ(jobList(main), (QStringList{work + QStringLiteral("A_YRN.wav"), work + QStringLiteral("B_YRN.wav")}));
    // The juke-box names the output it loaded (it plays on the real device
    // meanwhile, so either); its close puts the caption back.
    EXPECT_TRUE(main.windowTitle() == QStringLiteral(" Sonvarik - ") + work + QStringLiteral("A_YRN.wav")
                || main.windowTitle() == QStringLiteral(" Sonvarik - ") + work + QStringLiteral("B_YRN.wav"))
        << main.windowTitle().toStdString();
    // Changed and without a name: this is the state that the caption shows as "Untitled (changed)"
    // once the juke-box is closed.
    EXPECT_TRUE(main.document().changed());
    EXPECT_FALSE(main.document().hasName());
    EXPECT_TRUE(platform::SoundLog::systemSounds().empty());
    EXPECT_FALSE(shared::declare().PostProcessRefresh);
    EXPECT_TRUE(main.ui().NoJobFile->isHidden());
    // The juke-box opened over the window; closing it gives the window back.
    auto *jukeBox = main.findChild<QWidget *>(QStringLiteral("PlayJukeBox"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(jukeBox, nullptr);
    EXPECT_TRUE(jukeBox->isVisible());
    jukeBox->close();
    // Lets events still queued by the close be handled before the caption and controls are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - Untitled (changed)"));
    expectWindowBack(main);
}

TEST_F(MainRunTest, SaveQuestionAndOverwriteBoxOverTheWindow)
{
    Main main(options());
    prepare(main, false);
    // Marks the playlist as changed, undoing what prepare did, so that Start asks the save
    // question.
    main.document().restore(main.document().path(), main.document().hasName(), true);
    // Only A has an old output, so one overwrite box is expected. Its 1000 bytes differ from the
    // 176444 of a new output, which shows that it was replaced.
    write(work + QStringLiteral("A_YRN.wav"), QByteArray(1000, 'j'));
    ModalScript::answerMessage(7); // No to the save question
    ModalScript::answerDialog([](QDialog &box) { box.findChild<QPushButton *>(QStringLiteral("Yes"))->click(); });
    emit main.ui().Start->Click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, main.document().path());
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].owner, &main);
    EXPECT_EQ(QFile(work + QStringLiteral("A_YRN.wav")).size(), 176444);
    EXPECT_EQ(QFile(work + QStringLiteral("B_YRN.wav")).size(), 176444);
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 2);
    // Sound 3 comes with the overwrite box, sound 1 with the end of the run.
    EXPECT_EQ(platform::SoundLog::systemSounds(), (std::vector<int32_t>{3, 1}));
    expectWindowBack(main);
}

} // namespace
