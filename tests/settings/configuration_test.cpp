// The configuration dialog: what each way of leaving it does to the running
// settings, YRN.ini and the rescan flag; the channel checks; clicks and
// pictures; the advanced dialog; a save that fails.

#include "ConfigKit.h"
#include "shared/Resources.h"

#include "settings/DialogDesign.h"

#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QTimer>

#include <ostream>

#include <unistd.h>

namespace configtest {
namespace {

using shared::declare;

// Builds the whole settings file from its nine values, in the order of the file, with plain line
// feeds to match normalised(). The values are used as given: the naming number needs its leading
// blank, as in " 2". One arg() call fills all nine places in a single pass, so a percent sign in
// the folder name is not taken for a place.
QString iniText(const QString &folder, const char *autoLoad, const char *autoDelete, const char *l, const char *r,
                const char *m, const char *naming, const char *hide, const char *hq)
{
    return QStringLiteral("[General Settings]\nWorkFolder=%1\nAutoLoad=%2\nAutoDelete=%3\n"
                          "[Stereo Settings]\nLChannel=%4\nRChannel=%5\n"
                          "[Mono Settings]\nMChannel=%6\n"
                          "[Advanced Settings]\nNamingOption=%7\nHideNonSupported=%8\nHighQuality=%9\n")
        .arg(folder, QLatin1String(autoLoad), QLatin1String(autoDelete), QLatin1String(l), QLatin1String(r),
             QLatin1String(m), QLatin1String(naming), QLatin1String(hide), QLatin1String(hq));
}

// The file's lines, whatever their line ends.
QString normalised(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // The comparison is about the content of the lines, so either line end is accepted.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The advanced change of the sequences: convention 3, filter unticked, OK.
void convention3FilterOff(Advanced_Cfg &a)
{
    testsupport::press(&a, "FileNameFmt3");
    testsupport::tick(&a, "HideBadFormat", false);
    // SaveParam closes the advanced dialog, so the press of Adv_Cfg that opened it can return to
    // the test.
    testsupport::press(&a, "SaveParam");
}

// The first three ways must drop the changes; CloseConfig keeps them for the session.
enum class Leave { Cancel, TitleBar, Escape, CloseConfig };

// Cancel and CloseConfig go through a button and make a click sound. The title bar and Escape act
// on the window itself and are silent, which is why the expected click counts differ.
void leave(Configuration &c, Leave how)
{
    switch (how) {
    case Leave::Cancel: testsupport::press(&c, "Cancel"); break;
    case Leave::TitleBar: c.close(); break;
    case Leave::Escape: QTest::keyClick(&c, Qt::Key_Escape); break;
    case Leave::CloseConfig: testsupport::press(&c, "CloseConfig"); break;
    }
}

TEST_F(ConfigTest, OpenAndCancelChangesNothing)
{
    // A copy of the nine running settings, taken before the dialog opens, to compare with
    // afterwards.
    const Nine before = Nine::running();
    declare().RefreshAfterConfig = true; // the load clears it
    // Set inside the run and checked after it, which also proves that the callback was called at
    // all.
    bool shown = false;
    const auto outcome = run([&](Configuration &c) {
        shown = c.isVisible();
        EXPECT_EQ(c.windowTitle(), QStringLiteral(" Configuration"));
        EXPECT_EQ(c.parentWidget(), &owner);
        EXPECT_TRUE(c.isModal());
        testsupport::press(&c, "Cancel");
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(outcome.applied);
    // The flag is checked twice: as the run reported it and as it stands in the shared settings
    // now.
    EXPECT_FALSE(outcome.refreshAfterConfig);
    EXPECT_FALSE(declare().RefreshAfterConfig);
    EXPECT_EQ(Nine::running(), before);
    EXPECT_EQ(iniBytes(), defaultFile);
    // The one click is Cancel's; opening the dialog and filling in its controls must be silent.
    EXPECT_EQ(clicks(), 1);
}

// The way out, followed by the values expected once the dialog has closed; apart from how, nothing
// here is an input.
struct LeaveCase {
    Leave how;
    int naming;
    bool hide;
    bool refresh;
    int clicks; // Adv_Cfg and SaveParam, then the leaving button's
};
// Prints the position in Leave, so a failure that shows 0 is Cancel and 3 is CloseConfig.
std::ostream &operator<<(std::ostream &os, const LeaveCase &c)
{
    return os << int(c.how);
}

class AdvancedThenLeave : public ConfigTest, public ::testing::WithParamInterface<LeaveCase> {};

// The settings start at convention 1 with the filter on, and the advanced OK makes them 3 and off.
// Leaving by Cancel, title bar or Escape must bring 1 and on back without a rescan; CloseConfig
// must keep 3 and off and ask for the rescan.
TEST_P(AdvancedThenLeave, KeepsOrRestoresTheAdvancedChange)
{
    const LeaveCase &p = GetParam();
    // Queued ahead of the run, because the advanced dialog opens and closes within the press of
    // Adv_Cfg.
    answerAdvanced(convention3FilterOff);
    bool stillOpen = false;
    const auto outcome = run([&](Configuration &c) {
        testsupport::press(&c, "Adv_Cfg");
        // OK sets the three settings at once.
        EXPECT_EQ(declare().NamingOption, 3);
        EXPECT_FALSE(declare().HideNonSupported);
        leave(c, p.how);
        stillOpen = c.isVisible();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(declare().NamingOption, p.naming);
    EXPECT_EQ(declare().HideNonSupported, p.hide);
    // The advanced change leaves this box alone, so its setting must come through OK unchanged in
    // each case.
    EXPECT_TRUE(declare().HighQuality);
    EXPECT_EQ(declare().RefreshAfterConfig, p.refresh);
    EXPECT_EQ(outcome.refreshAfterConfig, p.refresh);
    EXPECT_EQ(outcome.applied, p.how == Leave::CloseConfig);
    // None of the four ways writes the file; that is left to SaveSettings.
    EXPECT_EQ(iniBytes(), defaultFile);
    EXPECT_EQ(clicks(), p.clicks);
}

// Adv_Cfg and SaveParam make two clicks in each row. The third in the first and last rows belongs
// to the button that closes the dialog.
INSTANTIATE_TEST_SUITE_P(Table, AdvancedThenLeave,
                         ::testing::Values(LeaveCase{Leave::Cancel, 1, true, false, 3},
                                           LeaveCase{Leave::TitleBar, 1, true, false, 2},
                                           LeaveCase{Leave::Escape, 1, true, false, 2},
                                           LeaveCase{Leave::CloseConfig, 3, false, true, 3}));

// Untick AutoLoad, tick AutoDelete; left Mix, right Mute, mono Left;
// advanced convention 2 with the filter unticked.
void makeTheChoices(Configuration &c)
{
    testsupport::tick(&c, "AutoLoadBox", false);
    testsupport::tick(&c, "AutoDeleteBox", true);
    // The options are pressed on the tab that shows them: stereo on index 1, mono on index 2.
    // Index 0 is brought back before Adv_Cfg is pressed.
    clickTab(c.ui().TabStrip, 1);
    testsupport::press(&c, "LMono");
    testsupport::press(&c, "RMute");
    clickTab(c.ui().TabStrip, 2);
    testsupport::press(&c, "LeftChannel");
    clickTab(c.ui().TabStrip, 0);
    // Opens the advanced dialog, so the caller must have queued an answer for it. The
    // configuration dialog itself stays open for the caller to save or leave.
    testsupport::press(&c, "Adv_Cfg");
}

// Picks convention 2 so that the saved number differs from the starting value 1.
void convention2FilterOff(Advanced_Cfg &a)
{
    testsupport::press(&a, "FileNameFmt2");
    testsupport::tick(&a, "HideBadFormat", false);
    testsupport::press(&a, "SaveParam");
}

// One file is followed through its life: it is written by Save, read as at program start, then
// restored in a dialog that is applied and in one that is cancelled. The later parts depend on the
// file the first part wrote.
TEST_F(ConfigTest, SaveWritesTheChoicesAndRestoreReadsThemBack)
{
    const Nine before = Nine::running();
    QTemporaryDir w;
    const QString W = w.path() + QLatin1Char('/');
    // HighQuality stays "True" because none of the choices touches it. The naming number is
    // written with a leading blank and must still be read back as 2.
    const QString expectedFile = iniText(W, "False", "True", "Mix", "Mute", "Left", " 2", "False", "True");

    // Browse to W, the choices, Save, Cancel.
    answerChooser(w.path());
    answerAdvanced(convention2FilterOff);
    run([&](Configuration &c) {
        testsupport::press(&c, "Browse");
        makeTheChoices(c);
        testsupport::press(&c, "SaveSettings");
        EXPECT_TRUE(c.isVisible());
        // The whole file is compared, so a missing, extra or reordered line fails as well as a
        // wrong value.
        EXPECT_EQ(normalised(iniBytes()), expectedFile);
        // Save changes no running setting; the advanced OK did.
        Nine now = before;
        // Just these two fields differ from the start. The folder, the check boxes and the
        // channels are in the file by now but not yet in the running settings.
        now.NamingOption = 2;
        now.HideNonSupported = false;
        EXPECT_EQ(Nine::running(), now);
        testsupport::press(&c, "Cancel");
    });
    // Cancel also takes back what the advanced OK had already set, so NamingOption goes from 2
    // back to its earlier value although the file now says 2.
    EXPECT_EQ(Nine::running(), before);
    EXPECT_FALSE(declare().RefreshAfterConfig);
    // The raw bytes with their line ends, so that the later comparisons notice even a rewrite that
    // changes nothing else.
    const QByteArray saved = iniBytes();

    // A start from this file reads NamingOption 2 and rewrites nothing.
    shared::LoadIniSettings();
    EXPECT_EQ(declare().NamingOption, 2);
    EXPECT_EQ(iniBytes(), saved);
    // The same nine values as expectedFile, in the field order of Nine: folder, the two check
    // boxes, left, right and mono words, naming, filter, quality.
    const Nine fromFile{W, false, true, QStringLiteral("Mix"), QStringLiteral("Mute"), QStringLiteral("Left"),
                        2, false, true};
    // Differs from fromFile in each field but HighQuality, so a value that Restore failed to read
    // would stand out.
    const Nine karaoke{
        P(), true, false, QStringLiteral("Karaoke"), QStringLiteral("Karaoke"), QStringLiteral("Karaoke"),
        1,   true, true};

    // Reopen, Restore, CloseConfig: the file's values, and a rescan.
    shared::LoadIniSettings();
    EXPECT_EQ(Nine::running(), fromFile);
    // Changes the running settings and leaves the file as saved, so that Restore has something to
    // bring back.
    setRunning(karaoke);
    // clicks() counts from here, so that the sounds of the first dialog do not enter the count
    // below.
    platform::SoundLog::clear();
    run([&](Configuration &c) {
        testsupport::press(&c, "LoadSettings");
        // Restore sets the running settings at once, not just the controls; CloseConfig then has
        // to keep them.
        EXPECT_EQ(Nine::running(), fromFile);
        EXPECT_FALSE(c.ui().AutoLoadBox->isChecked());
        EXPECT_TRUE(c.ui().AutoDeleteBox->isChecked());
        EXPECT_TRUE(option(c, "LMono")->isChecked());
        EXPECT_TRUE(option(c, "RMute")->isChecked());
        EXPECT_TRUE(option(c, "LeftChannel")->isChecked());
        EXPECT_EQ(clicks(), 1) << "Restore clicks once; the options it selects are silent";
        testsupport::press(&c, "CloseConfig");
    });
    EXPECT_EQ(Nine::running(), fromFile);
    // The rescan is due because the values in force at closing differ from those the dialog was
    // opened with.
    EXPECT_TRUE(declare().RefreshAfterConfig);
    EXPECT_EQ(iniBytes(), saved);

    // Reopen, Restore, Cancel: the snapshot.
    setRunning(karaoke);
    run([&](Configuration &c) {
        testsupport::press(&c, "LoadSettings");
        EXPECT_EQ(Nine::running(), fromFile);
        testsupport::press(&c, "Cancel");
    });
    // Cancel goes back to what was running when the dialog opened, not to the file, even though
    // Restore had replaced all of it in between.
    EXPECT_EQ(Nine::running(), karaoke);
    EXPECT_FALSE(declare().RefreshAfterConfig);
    EXPECT_EQ(iniBytes(), saved);
}

// ---------------------------------------------------------------- channel checks

struct CheckCase {
    const char *name;
    const char *left; // option names
    const char *right;
    bool box; // a box is shown
    int style;
    int answer;  // the scripted answer when a box is shown
    bool goesOn; // the action applies or saves
};
// The parameter is a tuple, and the framework prints its first element through this operator.
std::ostream &operator<<(std::ostream &os, const CheckCase &c)
{
    return os << c.name;
}

// Expected for a pair that is refused outright; the style 48 of the case selects this text, any
// other style the question below.
const QString kMuteText = QStringLiteral(
    "Configuration denied: Zero level signal on both channels !\r\n\r\nSee on tab : Stereo output settings");
// Expected when the chosen pair would leave the sound as it is. Here the user decides, so the
// answer settles whether the action goes on.
const QString kNoEffectText =
    QStringLiteral("No effect applied with these stereo settings !\r\n\r\nConfirm selections ?");

// The second element of the tuple chooses the button: true presses SaveSettings, false presses
// CloseConfig. Six pairs with two buttons make twelve tests.
class ChannelChecks : public ConfigTest, public ::testing::WithParamInterface<std::tuple<CheckCase, bool>> {};

// The same check guards both actions, so a pair must be refused, questioned or let through alike,
// whichever button was pressed.
TEST_P(ChannelChecks, GuardSaveAndCloseConfig)
{
    const auto &[p, save] = GetParam();
    const Nine before = Nine::running();
    // An answer is queued just where a box is expected; the count of messages below then shows
    // whether one appeared without need.
    if (p.box)
        answerBox(p.answer);
    bool open = false;
    run([&](Configuration &c) {
        clickTab(c.ui().TabStrip, 1);
        testsupport::press(&c, QString::fromLatin1(p.left));
        testsupport::press(&c, QString::fromLatin1(p.right));
        testsupport::press(&c, save ? "SaveSettings" : "CloseConfig");
        open = c.isVisible();
        // After a refusal or a Save the dialog is still open and has to be closed for the run to
        // end. After a successful CloseConfig there is nothing left to press.
        if (open)
            testsupport::press(&c, "Cancel");
    });
    const auto shown = messages();
    ASSERT_EQ(shown.size(), p.box ? 1u : 0u);
    if (p.box) {
        // The style tells the two boxes apart, because just the refusal of two muted channels uses
        // 48.
        EXPECT_EQ(shown[0].prompt, p.style == 48 ? kMuteText : kNoEffectText);
        EXPECT_EQ(shown[0].style, p.style);
        EXPECT_EQ(shown[0].title, QStringLiteral("Warning"));
    }
    // A refused action has no effect at all, so Save and CloseConfig share these checks and the
    // test ends here.
    if (!p.goesOn) {
        EXPECT_TRUE(open) << "refused: the dialog stays";
        EXPECT_EQ(iniBytes(), defaultFile);
        EXPECT_EQ(Nine::running(), before);
        return;
    }
    if (save) {
        EXPECT_TRUE(open) << "Save keeps the dialog open";
        // Save changes the file and leaves the running settings; CloseConfig below does the
        // reverse. The inequalities suffice because the pairs that go on differ from the pair in
        // force at the start.
        EXPECT_NE(iniBytes(), defaultFile);
        EXPECT_EQ(Nine::running(), before);
    } else {
        EXPECT_FALSE(open);
        EXPECT_EQ(iniBytes(), defaultFile);
        EXPECT_NE(Nine::running(), before);
    }
}

// Left on the left with right on the right changes nothing and is questioned: 7 keeps the dialog,
// 6 goes on. The swapped pair has an effect and passes without a box. One muted channel is
// accepted; two are not.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelChecks,
    ::testing::Combine(::testing::Values(CheckCase{"MuteMute", "LMute", "RMute", true, 48, 1, false},
                                         CheckCase{"LeftRightNo", "LLeft", "RRight", true, 292, 7, false},
                                         CheckCase{"LeftRightYes", "LLeft", "RRight", true, 292, 6, true},
                                         CheckCase{"RightLeft", "LRight", "RLeft", false, 0, 0, true},
                                         CheckCase{"MuteKaraoke", "LMute", "RMusic", false, 0, 0, true},
                                         CheckCase{"KaraokeMute", "LMusic", "RMute", false, 0, 0, true}),
                       ::testing::Bool()));

// ---------------------------------------------------------------- clicks, pictures, tabs

bool shows(QLabel *box, const QPixmap &picture)
{
    // Visibility is asked relative to the parent, so a picture counts as shown even while its tab
    // is hidden. The null test comes first because two null images would compare equal. QPixmap
    // has no comparison of its own, hence the images.
    return box->isVisibleTo(box->parentWidget()) && !picture.isNull() && box->pixmap().toImage() == picture.toImage();
}

// Follows one dialog from its opening through tab changes and option clicks. The click count runs
// on through the whole test, so a step added in the middle shifts the numbers after it.
TEST_F(ConfigTest, OpeningSelectsSilentlyAndTheHandlersDrawThePictures)
{
    // Three different words for left, right and mono, so that a picture drawn by the wrong handler
    // can be told apart.
    setRunning(
        {P(), true, false, QStringLiteral("Mix"), QStringLiteral("Right"), QStringLiteral("Left"), 1, true, true});
    run([&](Configuration &c) {
        // Selecting the options from the settings runs their handlers, but without the click a
        // user's press would make.
        EXPECT_EQ(clicks(), 0);
        EXPECT_TRUE(option(c, "LMono")->isChecked());
        EXPECT_TRUE(option(c, "RRight")->isChecked());
        EXPECT_TRUE(option(c, "LeftChannel")->isChecked());
        EXPECT_FALSE(c.UpdatingControls());
        // The mono handler ran last: Left on both loudspeakers.
        for (const bool right : {false, true}) {
            EXPECT_TRUE(shows(c.pictureBox(right, 1), shared::resourceBitmap(133)));
            // PreviewPictures is itself hidden on the first tab, so a plain isVisible() would be
            // false for the used box as well and prove nothing.
            EXPECT_FALSE(c.pictureBox(right, 0)->isVisibleTo(c.ui().PreviewPictures));
            EXPECT_FALSE(c.pictureBox(right, 2)->isVisibleTo(c.ui().PreviewPictures));
            EXPECT_EQ(c.pictureBox(right, 1)->accessibleName(), QStringLiteral("Left channel source"));
        }
        // Opens on tab 1, where the pictures are not shown.
        EXPECT_EQ(c.ui().TabStrip->currentIndex(), 0);
        EXPECT_TRUE(c.ui().WorkFolderFrame->isVisible());
        // The mono handler has already drawn into the boxes, yet the group stays hidden until one
        // of the two output tabs is chosen.
        EXPECT_FALSE(c.ui().PreviewPictures->isVisible());

        // A tab changed by the mouse clicks once, by the keyboard not at all;
        // the tab's options are replayed silently.
        clickTab(c.ui().TabStrip, 1);
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(c.ui().PreviewPictures->title(), QStringLiteral("Stereo output"));
        EXPECT_TRUE(c.ui().StereoLeftCfgFrame->isVisible());
        EXPECT_FALSE(c.ui().WorkFolderFrame->isVisible());
        // The boxes are shared by both output tabs and still held the mono pictures. The replay
        // draws the stereo ones again: Mix in box 0 on the left, Right in box 1 on the right.
        EXPECT_TRUE(shows(c.pictureBox(false, 0), shared::resourceBitmap(131)));
        EXPECT_TRUE(shows(c.pictureBox(true, 1), shared::resourceBitmap(134)));
        EXPECT_EQ(c.pictureBox(false, 0)->accessibleName(), QStringLiteral("Left + right source mix"));
        // The tab bar needs the focus for the arrow key, which moves it from index 1 to 2.
        c.ui().TabStrip->setFocus();
        QTest::keyClick(c.ui().TabStrip, Qt::Key_Right);
        EXPECT_EQ(c.ui().TabStrip->currentIndex(), 2);
        // Still the one click of the mouse before; neither the key nor the replay of the mono
        // option adds to it.
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(c.ui().PreviewPictures->title(), QStringLiteral("Mono output"));
        EXPECT_TRUE(c.ui().MonoCfgFrame->isVisible());
        EXPECT_FALSE(c.ui().StereoLeftCfgFrame->isVisible());
        // The left side held the stereo Mix in box 0 a moment ago. The mono word Left is drawn
        // again in box 1.
        EXPECT_TRUE(shows(c.pictureBox(false, 1), shared::resourceBitmap(133)));

        // A mouse click on an option clicks once; an option already selected
        // does nothing.
        testsupport::press(&c, "Mono");
        EXPECT_EQ(clicks(), 2);
        // The mono mix uses box 0 on both sides but with a picture for each side: 131 on the left,
        // 132 on the right.
        for (const bool right : {false, true})
            EXPECT_TRUE(shows(c.pictureBox(right, 0), shared::resourceBitmap(right ? 132 : 131)));
        testsupport::press(&c, "Mono");
        EXPECT_EQ(clicks(), 2);

        clickTab(c.ui().TabStrip, 1);
        testsupport::press(&c, "LMusic");
        testsupport::press(&c, "RMute");
        // Two so far, then one for the tab and one for each of the two options.
        EXPECT_EQ(clicks(), 5);
        // Karaoke is the choice that fills two boxes: the outer ones, 0 and 2, with the middle one
        // hidden. Muting uses the middle box alone, so going from one to the other must hide what
        // the first had shown.
        EXPECT_TRUE(shows(c.pictureBox(false, 0), shared::resourceIcon(109)));
        EXPECT_FALSE(c.pictureBox(false, 1)->isVisibleTo(c.ui().PreviewPictures));
        EXPECT_TRUE(shows(c.pictureBox(false, 2), shared::resourceIcon(111)));
        EXPECT_TRUE(shows(c.pictureBox(true, 1), shared::resourceBitmap(136)));
        EXPECT_FALSE(c.pictureBox(true, 0)->isVisibleTo(c.ui().PreviewPictures));
        testsupport::press(&c, "RMusic");
        EXPECT_TRUE(shows(c.pictureBox(true, 0), shared::resourceIcon(110)));
        testsupport::press(&c, "Cancel");
    });
}

// The left word differs from its option in case alone, and the mono word Mute has no option in its
// frame, while the right word matches. The unmatched frames keep their design selection and do not
// end up empty.
TEST_F(ConfigTest, WordsMatchExactlyOrSelectNothing)
{
    setRunning(
        {P(), true, false, QStringLiteral("karaoke"), QStringLiteral("Left"), QStringLiteral("Mute"), 1, true, true});
    run([&](Configuration &c) {
        // No left option matches: the design selection (Karaoke) stays.
        EXPECT_EQ(c.ui().StereoLeftCfgFrame->selectedWord(), QStringLiteral("Karaoke"));
        EXPECT_EQ(c.ui().StereoRightCfgFrame->selectedWord(), QStringLiteral("Left"));
        EXPECT_EQ(c.ui().MonoCfgFrame->selectedWord(), QStringLiteral("Karaoke"));
        EXPECT_EQ(c.ui().MonoCfgFrame->optionCount(), 4);
        // Applying takes the words from the selected options, so the unmatched words are replaced:
        // "karaoke" and "Mute" both become "Karaoke" in the running settings.
        testsupport::press(&c, "CloseConfig");
    });
    EXPECT_EQ(declare().LChannel, QStringLiteral("Karaoke"));
    EXPECT_EQ(declare().MChannel, QStringLiteral("Karaoke"));
}

// Checks the texts in the base language, the read-only folder box and the picture cycle on one
// open dialog.
TEST_F(ConfigTest, TextsFolderBoxAndTheAnimation)
{
    run([&](Configuration &c) {
        const auto &ui = c.ui();
        EXPECT_EQ(ui.TabStrip->tabText(0), QStringLiteral("General settings"));
        EXPECT_EQ(ui.TabStrip->tabText(1), QStringLiteral("Stereo output settings"));
        EXPECT_EQ(ui.TabStrip->tabText(2), QStringLiteral("Mono output settings"));
        EXPECT_EQ(ui.WorkFolderFrame->title(), QStringLiteral("Work folder"));
        EXPECT_EQ(ui.Adv_Cfg->text(), QStringLiteral("Advanced settings..."));
        EXPECT_EQ(ui.AutoLoadBox->text(), QStringLiteral("Load new files in juke-box"));
        EXPECT_EQ(option(c, "LMusic")->text(), QStringLiteral("Karaoke (mute voice)"));
        EXPECT_EQ(ui.CloseConfig->ToolTip(), QStringLiteral("Apply only in this session and close without saving"));
        EXPECT_EQ(ui.Browse->ToolTip(), QStringLiteral("Browse..."));
        EXPECT_FALSE(ui.Browse->PictureUp().isNull());

        EXPECT_TRUE(ui.OutFolderName->isReadOnly());
        EXPECT_EQ(ui.OutFolderName->text(), P());
        EXPECT_EQ(ui.OutFolderName->toolTip(), P());

        // Enter does not open the advanced dialog.
        QTest::keyClick(&c, Qt::Key_Return);
        // The open configuration dialog alone does not show that Enter did nothing; the search
        // through the records after the run does.
        EXPECT_TRUE(c.isVisible());

        EXPECT_TRUE(ui.Timing->isActive());
        // Eight pictures at 125 ms each make one round a second.
        EXPECT_EQ(ui.Timing->interval(), 125);
        EXPECT_EQ(c.AnimationFrame(), 101);
        std::vector<int> frames;
        for (int i = 0; i < 8; ++i) {
            // The handler is called directly, so the test goes through the whole cycle without
            // waiting for the real timer.
            c.Timing_Timer();
            frames.push_back(c.AnimationFrame());
        }
        // Eight steps from 101: seven go up to 108 and the eighth wraps to 101, not to 109.
        EXPECT_EQ(frames, (std::vector<int>{102, 103, 104, 105, 106, 107, 108, 101}));
        EXPECT_EQ(ui.Animation->parentWidget(), ui.PreviewPictures);
        testsupport::press(&c, "Cancel");
    });
    const auto records = ModalScript::records();
    // Advanced_Cfg must not be among the recorded modal windows, which is where it would appear
    // had the Return key opened it.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const ModalRecord &r) { return r.objectName == QStringLiteral("Advanced_Cfg"); }),
              0);
}

// ---------------------------------------------------------------- advanced dialog

TEST_F(ConfigTest, AdvancedDisablesTheConfigurationControlsWhileItIsOpen)
{
    // The four ways out of the advanced dialog. Just Ok may keep the change of HQ made below.
    enum class Close { Ok, Cancel, TitleBar, Escape };
    for (const Close how : {Close::Ok, Close::Cancel, Close::TitleBar, Close::Escape}) {
        // Clicks are counted for each round on its own.
        platform::SoundLog::clear();
        // The checks run inside the answer because the disabled state exists only while the
        // advanced dialog is open. The lambda refers to how of this round and is used up by the
        // run that follows in the same round.
        answerAdvanced([&](Advanced_Cfg &a) {
            EXPECT_EQ(a.windowTitle(), QStringLiteral(" Advanced settings"));
            EXPECT_EQ(a.ui().InfoNamingLabel->text(),
                      QStringLiteral("If input file name is XXX.wav, output file name will be :"));
            EXPECT_TRUE(a.ui().FileNameFmt[0]->isChecked());
            EXPECT_TRUE(a.ui().HideBadFormat->isChecked());
            EXPECT_TRUE(a.ui().HQ->isChecked());
            // The advanced dialog is a child of the configuration window, so this shows that the
            // disabling does not reach its own controls.
            for (QWidget *w : a.findChildren<QWidget *>())
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            auto *config = qobject_cast<Configuration *>(a.parentWidget());
            // The assertion leaves the lambda if the parent is of another type, before config is
            // used.
            ASSERT_NE(config, nullptr);
            EXPECT_TRUE(config->isEnabled()) << "the window stays enabled, its controls do not";
            for (QWidget *w :
                 {static_cast<QWidget *>(config->ui().TabStrip), static_cast<QWidget *>(config->ui().Cancel),
                  static_cast<QWidget *>(config->ui().WorkFolderFrame), static_cast<QWidget *>(config->ui().Adv_Cfg)})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // Unticked in each round, whichever way the dialog is left, so that the four ways
            // differ in their effect alone.
            testsupport::tick(&a, "HQ", false);
            switch (how) {
            case Close::Ok: testsupport::press(&a, "SaveParam"); break;
            case Close::Cancel: testsupport::press(&a, "Cancel"); break;
            case Close::TitleBar: a.close(); break;
            case Close::Escape: QTest::keyClick(&a, Qt::Key_Escape); break;
            }
        });
        run([&](Configuration &c) {
            // The animation must run before and after the advanced dialog, although the controls
            // were disabled in between.
            EXPECT_TRUE(c.ui().Timing->isActive());
            testsupport::press(&c, "Adv_Cfg");
            EXPECT_TRUE(c.ui().Timing->isActive());
            // All controls must be usable again after each way out, not just the four examined
            // while the dialog was open.
            for (QWidget *w : c.findChildren<QWidget *>()) {
                if (w->parentWidget() != c.ui().TabStrip) { // not its scroll arrows
                    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
                }
            }
            // False after Ok; the three other ways drop the tick and leave true.
            EXPECT_EQ(declare().HighQuality, how != Close::Ok);
            testsupport::press(&c, "Cancel");
        });
        // Cancelling the configuration takes back an advanced Ok as well. The next round relies on
        // this, because it expects HQ to be ticked when the dialog opens.
        EXPECT_TRUE(declare().HighQuality);
        // Ok and Cancel press a button in the advanced dialog and give 3 clicks; the title bar and
        // Escape give 2.
        const int expected = 2 /* Adv_Cfg, config Cancel */ + ((how == Close::Ok || how == Close::Cancel) ? 1 : 0);
        EXPECT_EQ(clicks(), expected) << int(how);
    }
}

// Starts from values other than the defaults, so that an Ok that wrote defaults in place of the
// loaded values would show.
TEST_F(ConfigTest, AdvancedOkWithoutChangesKeepsTheSettings)
{
    declare().NamingOption = 2;
    declare().HighQuality = false;
    answerAdvanced([](Advanced_Cfg &a) {
        // The option array counts from 0 and the setting from 1, so convention 2 is element 1.
        EXPECT_TRUE(a.ui().FileNameFmt[1]->isChecked());
        EXPECT_FALSE(a.ui().HQ->isChecked());
        testsupport::press(&a, "SaveParam");
    });
    run([&](Configuration &c) {
        testsupport::press(&c, "Adv_Cfg");
        testsupport::press(&c, "CloseConfig");
    });
    EXPECT_EQ(declare().NamingOption, 2);
    EXPECT_FALSE(declare().HighQuality);
    EXPECT_TRUE(declare().HideNonSupported);
    // Applying without a difference must not ask for a rescan, even though the advanced dialog was
    // closed by Ok.
    EXPECT_FALSE(declare().RefreshAfterConfig);
}

// The three naming captions are patterns of file names and must stay as they are in another
// language, while the texts around them are translated.
TEST_F(ConfigTest, ConventionCaptionsStayUnderTheFrenchServer)
{
    platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
    shared::SetLanguage(QStringLiteral("FR"));
    // Without the switch the caption checks would hold in English too and prove nothing.
    ASSERT_EQ(declare().Language, QStringLiteral("FR"));
    {
        // Both dialogs are built but not run, because the texts are already in place after
        // construction. The advanced dialog gets a callback that does nothing, since no
        // configuration controls need disabling here.
        Configuration config(&owner);
        Advanced_Cfg advanced(&config, [](bool) {});
        EXPECT_EQ(advanced.ui().FileNameFmt[0]->text(), QStringLiteral("XXX_YRN.wav"));
        EXPECT_EQ(advanced.ui().FileNameFmt[1]->text(), QStringLiteral("_YRN_XXX.wav"));
        EXPECT_EQ(advanced.ui().FileNameFmt[2]->text(), QStringLiteral("YRN_XXX.wav"));
        EXPECT_NE(advanced.ui().HQ->text(), QStringLiteral("High-Quality maximization"));
        EXPECT_FALSE(advanced.ui().HQ->text().contains(QStringLiteral("[X]")));
        // The title keeps its leading blank in front of the translated text.
        EXPECT_EQ(config.windowTitle(), QStringLiteral(" ") + shared::GetLocalString(112));
        EXPECT_NE(config.ui().TabStrip->tabText(0), QStringLiteral("General settings"));
    }
    // The language is shared by the whole process, so it is set back for the tests that follow.
    shared::SetLanguage(QStringLiteral("US"));
}

// ---------------------------------------------------------------- a save that fails

struct SaveFailure {
    const char *name;
    platform::FileOperation operation; // the layer's operation that fails
    int error;
    const char *description;
};
std::ostream &operator<<(std::ostream &os, const SaveFailure &f)
{
    return os << f.name;
}

class FailedSave : public ConfigTest, public ::testing::WithParamInterface<SaveFailure> {};

// The program folder cannot be written (for root, whom modes do not stop,
// the layer's writer fails as it would), or the disk fills up.
TEST_P(FailedSave, ReportsOnceAndKeepsTheDialogOpen)
{
    const SaveFailure &f = GetParam();
    const Nine before = Nine::running();
    // Error 75 can be caused for real by taking away the write permission, unless the user is
    // root. Root and the full disk, error 61, need the injected fault.
    const bool byMode = f.error == 75 && geteuid() != 0;
    if (byMode) {
        QFile::setPermissions(P(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    } else {
        platform::FileFault fault;
        fault.path = declare().IniFile;
        fault.operation = f.operation;
        fault.error = f.error;
        // The fault stays for as long as the save runs, so a repeated attempt would fail in the
        // same way.
        fault.times = platform::FileFaults::Always;
        platform::FileFaults::add(fault);
    }
    answerBox(platform::answer::Ok);
    bool open = false;
    run([&](Configuration &c) {
        testsupport::tick(&c, "AutoDeleteBox", true);
        testsupport::press(&c, "SaveSettings");
        open = c.isVisible();
        // Checked before Cancel, which would restore the settings and hide a change made by the
        // failed save.
        EXPECT_EQ(Nine::running(), before);
        testsupport::press(&c, "Cancel");
    });
    // The faults and the folder's mode are put back ahead of the assertion below, which ends the
    // test when it fails and would leave them to later tests.
    platform::FileFaults::clear();
    if (byMode)
        QFile::setPermissions(P(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(open);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u) << "one box per save";
    // The number and the description are both filled in from the case: for the full disk the last
    // line reads "Error code 61 - The disk is full".
    EXPECT_EQ(shown[0].prompt,
              QStringLiteral("An error has occured in SaveSettings_Click.\r\n\r\nError code %1 - %2")
                  .arg(f.error)
                  .arg(QLatin1String(f.description)));
    EXPECT_EQ(shown[0].title, QStringLiteral("Sonvarik - Configuration"));
    EXPECT_EQ(shown[0].style, 16);
    // The error is reported and done with; no number may stay behind for later code to find.
    EXPECT_EQ(declare().LastErrorNumber, 0);
    // A failed save must leave the former file whole, also for the full disk, where the failure
    // comes at writing and not at opening.
    EXPECT_EQ(iniBytes(), defaultFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedSave,
    ::testing::Values(SaveFailure{"Unwritable", platform::FileOperation::Open, 75, "Permission denied"},
                      SaveFailure{"DiskFull", platform::FileOperation::Write, 61, "The disk is full"}));

// ---------------------------------------------------------------- accessibility

struct Reachable {
    const char *objectName;
    QAccessible::Role role;
    const char *name;
};

// Looks up each row at any depth below the window. A control that is missing ends the helper with
// a failure and leaves the later rows unchecked; a wrong role or name is noted and the loop goes
// on.
void expectReachable(QWidget &window, const std::vector<Reachable> &table)
{
    for (const Reachable &r : table) {
        QWidget *w = window.findChild<QWidget *>(QString::fromLatin1(r.objectName));
        ASSERT_NE(w, nullptr) << r.objectName;
        // A picture button answers through its inner button.
        if (auto *button = qobject_cast<controls::GraphicButton *>(w))
            w = button->findChild<QPushButton *>(QStringLiteral("Bouton"));
        // Asks the accessibility layer and not the widget, so names taken over from labels or
        // captions are covered too.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr) << r.objectName;
        EXPECT_EQ(iface->role(), r.role) << r.objectName;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(r.name)) << r.objectName;
    }
}

TEST_F(ConfigTest, EveryControlHasItsRoleAndName)
{
    // Three different words, so that the names of the preview pictures, which follow the chosen
    // options, can be told apart on the two output tabs.
    setRunning(
        {P(), true, false, QStringLiteral("Karaoke"), QStringLiteral("Mute"), QStringLiteral("Left"), 1, true, true});
    answerAdvanced([](Advanced_Cfg &a) {
        expectReachable(a,
                        {
                            {"OutFileNamesFrame", QAccessible::Grouping, "File name convention"},
                            {"InfoNamingLabel", QAccessible::StaticText,
                             "If input file name is XXX.wav, output file name will be :"},
                            {"FileNameFmt1", QAccessible::RadioButton, "XXX_YRN.wav"},
                            {"FileNameFmt2", QAccessible::RadioButton, "_YRN_XXX.wav"},
                            {"FileNameFmt3", QAccessible::RadioButton, "YRN_XXX.wav"},
                            {"FileFilterFrame", QAccessible::Grouping, "Files display settings"},
                            {"HideBadFormat", QAccessible::CheckBox, "Hide not supported wave files"},
                            {"HQFrame", QAccessible::Grouping, "Output level correction"},
                            {"HQLabel", QAccessible::StaticText, "Best quality but longer processing time."},
                            {"HQ", QAccessible::CheckBox, "High-Quality maximization"},
                            {"Picture1", QAccessible::Graphic, "File name convention"},
                            {"Picture2", QAccessible::Graphic, "Files display settings"},
                            {"Picture3", QAccessible::Graphic, "Output level correction"},
                            {"Cancel", QAccessible::Button, "Cancel"},
                            {"SaveParam", QAccessible::Button, "Ok"},
                        });
        // Covers what the table leaves out: a control added later without a name is reported here.
        EXPECT_EQ(testsupport::unnamedControls(&a), QStringList());
        testsupport::press(&a, "Cancel");
    });
    run([&](Configuration &c) {
        // The checks queued for the advanced dialog run within this press; those of the
        // configuration dialog follow once it has closed.
        testsupport::press(&c, "Adv_Cfg");
        expectReachable(
            c,
            {
                {"TabStrip", QAccessible::PageTabList, "General settings"},
                {"WorkFolderFrame", QAccessible::Grouping, "Work folder"},
                {"WorkFolderLabel", QAccessible::StaticText, "Destination folder for processed files :"},
                {"OutFolderName", QAccessible::EditableText, "Destination folder for processed files :"},
                {"Browse", QAccessible::Button, "Browse..."},
                {"WhenEndedFrame", QAccessible::Grouping, "After processing"},
                {"AutoLoadBox", QAccessible::CheckBox, "Load new files in juke-box"},
                {"AutoDeleteBox", QAccessible::CheckBox, "Delete original files"},
                {"AdvancedSettingsLabel", QAccessible::StaticText, "Advanced settings enables custom running mode."},
                {"Adv_Cfg", QAccessible::Button, "Advanced settings..."},
                {"Picture1", QAccessible::Graphic, "After processing"},
                {"Picture2", QAccessible::Graphic, "Work folder"},
                {"Picture3", QAccessible::Graphic, "Advanced settings enables custom running mode."},
                {"LoadSettings", QAccessible::Button, "Restore default settings"},
                {"SaveSettings", QAccessible::Button, "Save as default settings"},
                {"Cancel", QAccessible::Button, "Cancel and close"},
                {"CloseConfig", QAccessible::Button, "Apply only in this session and close without saving"},
            });
        EXPECT_EQ(testsupport::unnamedControls(&c), QStringList());
        QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(c.ui().TabStrip);
        QStringList tabs;
        // The tab bar can have children other than tabs, such as its scroll arrows, so they are
        // filtered by role before the names are compared in order.
        for (int i = 0; i < strip->childCount(); ++i)
            if (strip->child(i)->role() == QAccessible::PageTab)
                tabs << strip->child(i)->text(QAccessible::Name);
        EXPECT_EQ(tabs,
                  (QStringList{QStringLiteral("General settings"), QStringLiteral("Stereo output settings"),
                               QStringLiteral("Mono output settings")}));
        // The folder box takes its name from the label above it, so the path has to be available
        // as its value.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.ui().OutFolderName)->text(QAccessible::Value), P());

        // The picture names depend on the tab: with Karaoke on the left both outer boxes carry its
        // text, and with Mute on the right the middle one does.
        clickTab(c.ui().TabStrip, 1);
        expectReachable(c,
                        {
                            {"StereoLeftCfgFrame", QAccessible::Grouping, "Left channel"},
                            {"StereoRightCfgFrame", QAccessible::Grouping, "Right channel"},
                            {"LMusic", QAccessible::RadioButton, "Karaoke (mute voice)"},
                            {"RMute", QAccessible::RadioButton, "Mute (zero level signal)"},
                            {"PreviewPictures", QAccessible::Grouping, "Stereo output"},
                            {"Animation", QAccessible::Graphic, "Stereo output"},
                            {"L_Up", QAccessible::Graphic, "Karaoke (mute voice)"},
                            {"L_Down", QAccessible::Graphic, "Karaoke (mute voice)"},
                            {"R_Middle", QAccessible::Graphic, "Mute (zero level signal)"},
                        });
        // Mono output sends one source to both sides, so the two middle pictures now share one
        // name, where the right one had the text for Mute before.
        clickTab(c.ui().TabStrip, 2);
        expectReachable(c,
                        {
                            {"MonoCfgFrame", QAccessible::Grouping, "Mono channel"},
                            {"LeftChannel", QAccessible::RadioButton, "Left channel source"},
                            {"L_Middle", QAccessible::Graphic, "Left channel source"},
                            {"R_Middle", QAccessible::Graphic, "Left channel source"},
                        });
        testsupport::press(&c, "Cancel");
    });
}
} // namespace
} // namespace configtest
