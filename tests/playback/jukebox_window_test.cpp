// The juke-box window over a stand-in main window, with a media control
// that records its commands (the run's own decisions are tested alone):
// load and unload, the count choices, Escape, the progress bar, the
// animation, the saved position and the names a screen reader gets.

#include "ClickByName.h"
#include "RecordingMainWindow.h"
#include "InLanguage.h"
#include "TestSupport.h"

#include "controls/ProgressBar.h"
#include "platform/Modal.h"
#include "platform/core/MediaControl.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Sounds.h"
#include "platform/core/Twips.h"
#include "playback/PlayJukeBox.h"
#include "shared/Resources.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

namespace {

using playback::PlayJukeBox;
using MC = shared::MainControl;

// Records what the window asks of its media control; the test raises its
// notices.
class RecordingMedia : public platform::MediaControl {
public:
    // Keeps a reference to the fixture's list, so the log outlives the control and goes on filling
    // when a test opens a second window.
    explicit RecordingMedia(QStringList &log)
        : m_log(log)
    {}
    // Settings are logged as "Name=value" and commands as bare words; commandsOnly() tells them
    // apart by the equals sign.
    void setDeviceType(const QString &type) override { m_log << QStringLiteral("DeviceType=") + type; }
    void setFileName(const QString &name) override
    {
        // The one setter that also passes its value to the base class; the others only write to
        // the log.
        MediaControl::setFileName(name);
        m_log << QStringLiteral("File=") + name;
    }
    void setNotify(bool on) override { m_log << QStringLiteral("Notify=%1").arg(on); }
    void setWait(bool on) override { m_log << QStringLiteral("Wait=%1").arg(on); }
    int command(const QString &name) override
    {
        m_log << name;
        // Only "Play" can be made to fail. Every other command answers 0, so opening and track
        // changes succeed in all these tests.
        return name == QLatin1String("Play") ? playError : 0;
    }
    int64_t position() override { return pos; }
    int64_t length() const override { return len; }
    bool heardAny() const override { return true; } // every play stands for a track heard

    // Position and length change nothing until the test raises statusUpdate(), which makes the
    // window read them.
    int64_t pos = 0;
    int64_t len = 1000; // every file a second long
    int playError = 0; // what "Play" answers

private:
    QStringList &m_log;
};

// The main window that notes how many sounds had been asked for when its
// caption was put back.
class Main : public testsupport::RecordingMainWindow {
public:
    void setCaption(const QString &text) override
    {
        RecordingMainWindow::setCaption(text);
        // Counted after the base call, at each caption change, so the value left at the end
        // belongs to the last caption set.
        soundsAtCaption = int(platform::SoundLog::files().size());
    }
    // Stays at -1 until a caption has been set, which keeps "never set" apart from "set before any
    // sound".
    int soundsAtCaption = -1;
};

QString entry(int n)
{
    return QStringLiteral("/music/%1.wav").arg(n);
}

class JukeWindow : public ::testing::Test {
protected:
    // Language, click sound and sound log are shared by the whole process, so they are set afresh
    // for each test. The settings file is deleted so that a window position stored by an earlier
    // test is not found there.
    void SetUp() override
    {
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        d.TahomaInstalled = true;
        platform::SoundLog::clear();
        QFile::remove(platform::RegistryStore::filePath());
        main.windowCaption = QStringLiteral(" Sonvarik - t.yrn (changed)");
    }
    // Runs before the fixture's members are destroyed, so the window goes while the log and main
    // window still exist. If it has already been deleted the QPointer is null, and deleting null
    // does nothing.
    void TearDown() override { delete box.data(); }

    PlayJukeBox &open(int count)
    {
        // Entries are added to those already there, so a test that opens the window a second time
        // clears main.entries first.
        for (int i = 1; i <= count; ++i)
            main.entries << entry(i);
        // The window asks this function for its media control. The pointer is noted on the way so
        // that the test can raise notices and set answers; it refers to the control made last.
        box = PlayJukeBox::open(main, [this] { return media = new RecordingMedia(log); });
        return *box;
    }

    // Counts only the click file, so other sounds in the log do not disturb the totals.
    static int clicks() { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }
    QStringList commandsOnly() const
    {
        QStringList out;
        for (const QString &c : log)
            if (!c.contains(QLatin1Char('=')))
                out << c;
        return out;
    }
    template <typename T>
    T *control(const char *name)
    {
        // Looks the control up by object name. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value; a missing control is reported and null is returned.
        auto *c = box->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    bool shows(const char *label, int icon)
    {
        const QPixmap shown = control<QLabel>(label)->pixmap();
        // Compared as images, because QImage compares by content and QPixmap has no such
        // comparison.
        return shown.toImage() == shared::resourceIcon(icon).toImage();
    }

    Main main;
    QStringList log;
    RecordingMedia *media = nullptr;
    // Becomes null by itself when the window is destroyed, which is how the close test sees the
    // deletion.
    QPointer<PlayJukeBox> box;
};

TEST_F(JukeWindow, LoadOpensTheFirstEntrySilentlyAndLocksTheMainWindow)
{
    open(3);
    // The media control is set up before the file is named, and the file is named before "Open".
    // Both rewinds belong to loading and no "Play" follows.
    EXPECT_EQ(log,
              (QStringList{"Notify=1", "Wait=0", "DeviceType=WaveAudio", "File=/music/1.wav", "Open", "Prev", "Prev"}));
    // The all-tracks option is selected during loading, and that must not sound like a click by
    // the user.
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(box->windowTitle(), QStringLiteral(" Juke-Box"));
    EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - /music/1.wav"));
    EXPECT_EQ(main.selected, 0);
    EXPECT_TRUE(control<QRadioButton>("RepeatAll")->isChecked());
    EXPECT_EQ(control<QLabel>("LblFois1")->text(), QStringLiteral("loop"));
    EXPECT_EQ(control<QLabel>("LblFois2")->text(), QStringLiteral("loop"));
    EXPECT_EQ(control<QGroupBox>("FrameOptions")->title(), QStringLiteral("Play mode"));
    EXPECT_EQ(control<QRadioButton>("RepeatLoop")->text(), QStringLiteral("Continuous loop"));
    EXPECT_EQ(control<QRadioButton>("RepeatSong")->text(), QStringLiteral("Play track"));
    EXPECT_TRUE(shows("Animation", 112));
    // The idle picture is 112, while the frame counter already stands at 101, ready for the first
    // tick.
    EXPECT_EQ(box->run().animFrame(), 101);
    EXPECT_FLOAT_EQ(box->ui().ProgressBar->Value(), 0.5f);
    EXPECT_TRUE(box->isVisible());
    // The window is not modal, so the main window is held back only by switching off its controls
    // one by one, as checked below.
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->parentWidget(), main.widget());

    for (MC c :
         {MC::DriveList, MC::FolderList, MC::FileList, MC::TagAll, MC::PlaySelection0, MC::PlaySelection1, MC::JobList,
          MC::UnSelect, MC::EmptyList, MC::Preview, MC::About_Cmd, MC::Quit, MC::MainMenus, MC::JukeBox_Cmd, MC::Start})
        EXPECT_FALSE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
    EXPECT_TRUE(main.isEnabled(MC::Config_Cmd));
}

TEST_F(JukeWindow, AfterAnAutoLoadRunItStartsPlayingWithoutAClick)
{
    // Has to be set before open(), because loading is what reads it and starts the run.
    shared::declare().PostProcessRefresh = true;
    open(2);
    EXPECT_EQ(commandsOnly(), (QStringList{"Open", "Prev", "Prev", "Play"}));
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(box->run().playing());
    EXPECT_FALSE(box->ui().BTN_PLAY->isEnabled());
}

// The box of a run where nothing can play speaks the language in force.
struct UnplayableBox {
    const char *language;
    // Answered by "Play" and, with the language, the source of the text in the box.
    int error;
    const char *text;
};

void PrintTo(const UnplayableBox &c, std::ostream *os)
{
    *os << c.language << " " << c.error;
}

// The fixture's SetUp selects US, so the language of each case has to be put in force after it for
// the French rows to pass.
class JukeUnplayableBox : public testsupport::InLanguage<JukeWindow, UnplayableBox> {};

TEST_P(JukeUnplayableBox, SpeaksTheLanguageInForce)
{
    // One entry is enough: when its "Play" is refused nothing else is left to try, so the run
    // stops with its box at once.
    open(1);
    // Can only be set after open(), which creates the media control.
    media->playError = GetParam().error;
    // The answer is laid down beforehand, because the box comes up while the button press is still
    // being handled.
    platform::ModalScript::answerMessage(1);
    testsupport::press(box, QStringLiteral("BTN_PLAY"));
    const auto boxes = platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    // The message is followed by an empty line and the path. fromUtf8 is needed for the accents in
    // the French texts.
    EXPECT_EQ(boxes[0].prompt, QString::fromUtf8(GetParam().text) + QStringLiteral("\r\n\r\n/music/1.wav"));
}

// Language and number together name the case, for example "FR_276", so each pair may appear only
// once.
INSTANTIATE_TEST_SUITE_P(
    Languages, JukeUnplayableBox,
    ::testing::Values(UnplayableBox{"US", 296, "The file cannot be played on this media device."},
                      UnplayableBox{"FR", 296, "Ce fichier ne peut pas être lu sur ce périphérique multimédia."},
                      UnplayableBox{"US", 276, "The sound device cannot be opened now."},
                      UnplayableBox{"FR", 276, "Le périphérique audio ne peut pas être ouvert pour le moment."},
                      UnplayableBox{"FR", 262, "Le périphérique audio a échoué ou n'est plus disponible."}),
    [](const auto &info) { return std::string(info.param.language) + "_" + std::to_string(info.param.error); });

TEST_F(JukeWindow, EveryControlIsNamedForScreenReaders)
{
    open(2);
    EXPECT_TRUE(testsupport::unnamedControls(box).isEmpty())
        << testsupport::unnamedControls(box).join(", ").toStdString();
    // Buttons and options have fixed names, but the progress bar is named after the loaded file
    // and so changes with the track.
    const std::pair<const char *, const char *> names[] = {
        {"BTN_REW", "Fast rewind"},       {"BTN_PLAY", "Play"},         {"BTN_STOP", "Stop playing"},
        {"BTN_PREV", "Previous track"},   {"BTN_NEXT", "Next track"},   {"RepeatLoop", "Continuous loop"},
        {"RepeatAll", "Play all tracks"}, {"RepeatSong", "Play track"}, {"ProgressBar", "/music/1.wav"},
    };
    for (const auto &[name, text] : names) {
        QWidget *w = control<QWidget>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(testsupport::accessibleName(w), QString::fromUtf8(text)) << name;
    }
    // A drop-down list gives its value as its name on Linux (the label
    // relation names it there); its own name is its option's text.
    EXPECT_EQ(box->ui().RepeatAll_Value->accessibleName(), QStringLiteral("Play all tracks"));
    EXPECT_EQ(box->ui().RepeatSong_Value->accessibleName(), QStringLiteral("Play track"));
    const std::pair<const char *, QAccessible::Role> roles[] = {
        {"BTN_PLAY", QAccessible::Button},
        {"RepeatAll", QAccessible::RadioButton},
        {"RepeatAll_Value", QAccessible::ComboBox},
        {"ProgressBar", QAccessible::ProgressBar},
    };
    for (const auto &[name, role] : roles)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QWidget>(name))->role(), role) << name;
    // The bar follows the loaded file.
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Next track")));
    // NEXT was pressed while idle, so the name follows the loaded file and not only the playing
    // one.
    EXPECT_EQ(testsupport::accessibleName(box->ui().ProgressBar), entry(2));
}

TEST_F(JukeWindow, ACountChoiceSelectsItsModeWithOneClickAndNamesTheLoops)
{
    open(3);
    // Loading has already logged its settings and rewinds; without this the lists below would
    // include them.
    log.clear();
    ASSERT_TRUE(testsupport::pick(box, QStringLiteral("RepeatSong_Value"), QStringLiteral("3")));
    // The choice also switches the mode from all tracks to one track, yet that change adds neither
    // a second click nor a second rewind.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(log, QStringList{"Prev"});
    EXPECT_TRUE(box->ui().RepeatSong->isChecked());
    EXPECT_EQ(box->ui().LblFois2->text(), QStringLiteral("loops"));
    // The same count again still runs the choice.
    ASSERT_TRUE(testsupport::pick(box, QStringLiteral("RepeatSong_Value"), QStringLiteral("3")));
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(log, (QStringList{"Prev", "Prev"}));
    ASSERT_TRUE(testsupport::pick(box, QStringLiteral("RepeatAll_Value"), QStringLiteral("1")));
    EXPECT_TRUE(box->ui().RepeatAll->isChecked());
    // Going back to a count of 1 brings back the singular "loop".
    EXPECT_EQ(box->ui().LblFois1->text(), QStringLiteral("loop"));

    // A click on the selected option still goes back to the start.
    log.clear();
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("RepeatAll")));
    EXPECT_EQ(log, QStringList{"Prev"});
    // The total runs on from the start of the test: three choices in the lists and one press on
    // the option make 4.
    EXPECT_EQ(clicks(), 4);

    // The chosen counts drive PLAY: the one-track mode plays 3 times.
    ASSERT_TRUE(testsupport::pick(box, QStringLiteral("RepeatSong_Value"), QStringLiteral("3")));
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
    // Read right after PLAY, before any end, so the full count of 3 is still there.
    EXPECT_EQ(box->run().repeatCount(), 3);
}

TEST_F(JukeWindow, EscapeDuringARunPressesStopWithItsClick)
{
    open(3);
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
    ASSERT_TRUE(box->run().playing());
    // PLAY has made its own click, which must not be counted as the one of Escape.
    platform::SoundLog::clear();
    log.clear();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(log, QStringList{"Stop"});
    EXPECT_FALSE(box->run().playing());
    EXPECT_TRUE(box->ui().BTN_PLAY->isEnabled());
    // Escape during a run acts as STOP only and does not close the window.
    EXPECT_TRUE(box->isVisible());
}

TEST_F(JukeWindow, TheEndNoticeDrivesTheRunAndTheStatusMovesTheBar)
{
    open(2);
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
    log.clear();
    emit media->done(1);
    // During a run the track change goes on to "Play". The new file name is set between "Close"
    // and "Open", so the old file is closed under its own name.
    EXPECT_EQ(log, (QStringList{"Stop", "Close", "File=/music/2.wav", "Open", "Play"}));
    emit media->done(1); // back on the first: one pass done
    EXPECT_FALSE(box->run().playing());

    controls::ProgressBar *bar = box->ui().ProgressBar;
    // The bar shows position divided by length: 250 of 1000 gives 0.25.
    media->pos = 250;
    media->len = 1000;
    emit media->statusUpdate();
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    // With a length of 0 there is no fraction to show, so the bar keeps the 0.25 from before.
    media->pos = 10;
    media->len = 0;
    emit media->statusUpdate();
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

TEST_F(JukeWindow, TheTimerAnimatesEveryEighthOfASecondWhileARunLasts)
{
    open(2);
    // Found by object name, so the timer must keep the name "Timing" in the window.
    QTimer *timing = box->findChild<QTimer *>(QStringLiteral("Timing"));
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->interval(), 125);
    EXPECT_FALSE(timing->isActive());
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
    EXPECT_TRUE(timing->isActive());
    std::vector<bool> frames;
    // The timer handler is called directly, so the frames come without waiting for real time.
    // Seven calls show 102 to 108 and the eighth wraps to 101.
    for (int icon = 102; icon <= 108; ++icon) {
        box->Timing_Timer();
        frames.push_back(shows("Animation", icon));
    }
    box->Timing_Timer();
    frames.push_back(shows("Animation", 101));
    // The results are gathered first and compared together, so a failure shows which of the eight
    // frames were wrong.
    EXPECT_EQ(frames, std::vector<bool>(8, true));
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Stop playing")));
    EXPECT_FALSE(timing->isActive());
    EXPECT_TRUE(shows("Animation", 112));
}

TEST_F(JukeWindow, CloseGivesTheMainWindowBackPutsTheCaptionBackAndClicksLast)
{
    for (bool rows : {true, false}) {
        // Names the pass in failure messages, since both go through the same checks.
        SCOPED_TRACE(rows);
        main.rows = rows;
        // Needed on the second pass, where open() would otherwise make a list of six entries.
        main.entries.clear();
        log.clear();
        open(3);
        EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
        emit media->done(1);
        main.switches.clear();
        // Removes the click of PLAY, so that the sound counts below start from zero at the close.
        platform::SoundLog::clear();
        log.clear();
        box->close();

        // The window is closed in the middle of a run, and still only "Close" is sent.
        EXPECT_EQ(log, QStringList{"Close"});
        EXPECT_EQ(main.windowCaption, QStringLiteral(" Sonvarik - t.yrn (changed)"));
        for (MC c : {MC::TagAll, MC::PlaySelection0, MC::PlaySelection1})
            EXPECT_EQ(main.isEnabled(c), rows) << shared::mainControlName(c).toStdString();
        for (MC c : {MC::DriveList, MC::FolderList, MC::FileList, MC::JobList, MC::UnSelect, MC::EmptyList, MC::Preview,
                     MC::About_Cmd, MC::Quit, MC::MainMenus, MC::JukeBox_Cmd, MC::Start})
            EXPECT_TRUE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
        // No sound had been asked for when the caption was put back, and one click is there
        // afterwards, so the click comes last.
        EXPECT_EQ(main.soundsAtCaption, 0);
        EXPECT_EQ(clicks(), 1);
        // Deleted later, not inside the close.
        EXPECT_FALSE(box.isNull());
        // Deferred deletion normally waits for the event loop, which the test does not run, so the
        // pending delete events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST_F(JukeWindow, ThePositionIsStoredInTwipsAndReusedAndAnOffScreenOneIsCentred)
{
    open(2);
    box->move(150, 90);
    // Read before the close, because the window is gone afterwards and the stored values are
    // checked against it.
    const QPoint frame = box->frameGeometry().topLeft();
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto &d = shared::declare();
    // A twip is 1/1440 inch, so at 96 pixels per inch one pixel is 15 twips: a frame at x = 150 is
    // stored as 2250.
    EXPECT_EQ(d.JukeLeft, frame.x() * 15);
    EXPECT_EQ(d.JukeTop, frame.y() * 15);
    // The position must reach the registry store as well as the shared values in memory.
    EXPECT_EQ(platform::RegistryStore::GetNumber(QStringLiteral("WindowsPos"), QStringLiteral("JukeLeft")),
              frame.x() * 15);
    EXPECT_EQ(platform::RegistryStore::GetNumber(QStringLiteral("WindowsPos"), QStringLiteral("JukeTop")),
              frame.y() * 15);

    main.entries.clear();
    open(2);
    // The stored twips must convert back to exactly the same pixels, without a drift at each
    // opening.
    EXPECT_EQ(box->frameGeometry().topLeft(), frame);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // 900000 twips are 60000 pixels, far outside any ordinary screen, so the window has to be
    // centred instead.
    d.JukeLeft = 900000;
    d.JukeTop = 900000;
    main.entries.clear();
    open(2);
    // Lets pending window events take effect before the geometry is read.
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The tolerance of 2 pixels allows for the rounding when odd sizes are halved.
    EXPECT_NEAR(box->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(box->frameGeometry().center().y(), screen.center().y(), 2);
}

TEST_F(JukeWindow, OneEntryKeepsPreviousAndNextOffThroughout)
{
    open(1);
    EXPECT_FALSE(box->ui().BTN_PREV->isEnabled());
    EXPECT_FALSE(box->ui().BTN_NEXT->isEnabled());
    // Starting and stopping both set the controls anew, and neither may switch PREV and NEXT on
    // when there is only one entry.
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Play")));
    EXPECT_TRUE(testsupport::press(box, QStringLiteral("Stop playing")));
    EXPECT_FALSE(box->ui().BTN_PREV->isEnabled());
    EXPECT_FALSE(box->ui().BTN_NEXT->isEnabled());
}

} // namespace
