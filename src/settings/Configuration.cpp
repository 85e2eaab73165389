/*
 * Runs the configuration dialog: three tabs of frames laid over one panel, filled from the running
 * settings, which are written back on CloseConfig or sent to the settings file on SaveSettings.
 * The constructor builds and captions the controls, connects them, loads the values and takes a
 * snapshot, which both ways of cancelling restore. Each newly selected channel option passes
 * through Option_Click(), which draws the preview pictures and plays the click sound. Code that
 * selects or replays options sets m_updatingControls first, which keeps that sound for the user's
 * own clicks. The advanced dialog writes straight into the running settings, so its values are
 * read from there and not from controls here.
 */
#include "settings/Configuration.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderList.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/Twips.h"
#include "settings/AdvancedSettings.h"
#include "settings/ChannelChoices.h"
#include "settings/DialogDesign.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/FolderProbe.h"
#include "shared/Resources.h"
#include "shared/TextRoom.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/Language.h"
#include "shared/core/Settings.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <array>
#include <tuple>

namespace settings {

using shared::GetLocalString;

namespace {

// The client area and the tab strip, twips.
constexpr int kClientWidth = 6435;
constexpr int kClientHeight = 6465;
// The eight icons 101 to 108, shown for 125 ms each, make one round a second.
constexpr int kAnimationFirst = 101;
constexpr int kAnimationEnd = 109; // one past the last icon
constexpr int kTimingMs = 125;

QGroupBox *makeFrame(QWidget *parent, const char *name, int tag)
{
    auto *frame = shared::makeControl<QGroupBox>(parent, name);
    // Tag 0 leaves the frame without a text number: the preview frame gets its title from
    // TabStrip_Click(), and the advanced settings frame has none.
    if (tag > 0)
        shared::setTextTag(frame, tag);
    return frame;
}

template <typename T>
T *makeTagged(QWidget *parent, const char *name, int tag)
{
    // Sets only the text number. The constructor calls ApplyWindowTexts() after all controls are
    // built, so a control made later would miss it.
    auto *control = shared::makeControl<T>(parent, name);
    shared::setTextTag(control, tag);
    return control;
}

QLabel *makeDecoration(QWidget *frame, const char *name, const QString &icon)
{
    auto *picture = shared::makeControl<QLabel>(frame, name);
    const QPixmap pixmap = frameIcon(icon);
    picture->setPixmap(pixmap);
    picture->setGeometry(platform::twipsRectToPixels(240, 360, 480, 480));
    return picture;
}

} // namespace

// ---------------------------------------------------------------- opening

ConfigurationOutcome ShowConfiguration(QWidget *owner)
{
    Configuration dialog(owner);
    const int result = platform::execDialog(dialog);
    ConfigurationOutcome outcome;
    // Cancel, Escape and the title bar all end in QDialog::reject(), so only CloseConfig counts as
    // applied.
    outcome.applied = result == QDialog::Accepted;
    // The flag is kept in the running settings, not in the dialog. The constructor cleared it, and
    // CloseConfig_Click() sets it when the unsupported-files filter has changed.
    outcome.refreshAfterConfig = shared::declare().RefreshAfterConfig;
    return outcome;
}

// ---------------------------------------------------------------- load

Configuration::Configuration(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Configuration"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsSizeToPixels(kClientWidth, kClientHeight));
    applyDesignFont(this);
    buildControls();

    // The load, in its order.
    shared::ApplyFallbackFont(this);
    // Cleared at each opening, so that a refresh asked for by an earlier visit is not reported
    // again.
    shared::declare().RefreshAfterConfig = false;
    shared::ApplyWindowTexts(this);
    // Tabs are not controls of their own and carry no text number, so their captions are set by
    // hand.
    m_ui.TabStrip->setTabText(0, GetLocalString(shared::txt::GeneralSettings));
    m_ui.TabStrip->setTabText(1, GetLocalString(shared::txt::StereoSettings));
    m_ui.TabStrip->setTabText(2, GetLocalString(shared::txt::MonoSettings));
    // Measures captions, so it must follow the font, the window texts and the tab captions.
    fitCaptions();
    fitButtonsToCaptions(this);
    // The box is named by its label; the folder is its value.
    m_ui.OutFolderName->setAccessibleName(GetLocalString(shared::txt::DestinationFolder));
    m_ui.Picture1->setAccessibleName(m_ui.WhenEndedFrame->title());
    m_ui.Picture2->setAccessibleName(m_ui.WorkFolderFrame->title());
    // This frame has no caption; its picture takes the frame's text.
    m_ui.Picture3->setAccessibleName(m_ui.AdvancedSettingsLabel->text());
    // Connected before the values are loaded, so that the selections made by SetControlsSettings()
    // already reach Option_Click().
    connectControls();
    SetControlsSettings();
    // Taken before the user can change anything; Cancel goes back to this state even after
    // LoadSettings or the advanced dialog has changed the running settings.
    m_snapshot = shared::SettingsSnapshot::take();
    // Called directly because the first tab has been current since it was added, before the signal
    // was connected. Without this call the frames would not be set up for it.
    TabStrip_Click();
    // An empty work folder equals the box's initial text and sends no change signal, so the tool
    // tip is set here in every case.
    OutFolderName_Change();
    m_animationFrame = kAnimationFirst;
    // Shows the first icon at once; the timer's first tick comes only after 125 ms.
    m_ui.Animation->setPixmap(shared::resourceIcon(m_animationFrame));
    m_ui.Timing->start();
}

// Defined in this file because ChannelPictures is a complete type here, which deleting m_pictures
// needs.
Configuration::~Configuration() = default;

void Configuration::fitCaptions()
{
    // Tab captions that do not fit side by side take two lines each; the
    // strip grows and everything under it moves down, the window with it.
    QTabBar *tabs = m_ui.TabStrip;
    // Compares the width the captions ask for with the fixed width from buildControls(). In a
    // language with short captions nothing moves.
    if (tabs->sizeHint().width() > tabs->width()) {
        tabs->setElideMode(Qt::ElideNone);
        for (int i = 0; i < tabs->count(); ++i) {
            const QString caption = tabs->tabText(i);
            // The whole caption is kept for screen readers before the visible one is broken into
            // two lines.
            tabs->setAccessibleTabName(i, caption);
            tabs->setTabText(i, shared::brokenInTwo(caption, tabs->fontMetrics()));
        }
        // The panel's place is read first because makeRoomBelow() moves what lies under the strip.
        // The panel then gets its old size back, with its top on the strip's last pixel row, the
        // same one-pixel overlap as in buildControls().
        const QRect panel = m_tabPanel->geometry();
        shared::makeRoomBelow(tabs, tabs->sizeHint().height() - tabs->height());
        m_tabPanel->setGeometry(panel.x(), tabs->geometry().bottom(), panel.width(), panel.height());
    }
    // An option's caption takes a second line in the room up to the next
    // option rather than run past its frame.
    const int optionSlot = platform::twipsToPixels(570);
    // The slot of 570 twips stays under the smallest step between two options, 600, so a caption
    // of two lines cannot reach the next option.
    for (ChannelGroup *group : {m_ui.StereoLeftCfgFrame, m_ui.StereoRightCfgFrame, m_ui.MonoCfgFrame})
        for (int i = 0; i < group->optionCount(); ++i)
            shared::giveCaptionRoom(group->option(i), group->contentsRect().right() - 2, optionSlot);
    for (QCheckBox *box : {m_ui.AutoLoadBox, m_ui.AutoDeleteBox})
        shared::giveCaptionRoom(box, m_ui.WhenEndedFrame->contentsRect().right() - 2, box->height());
    shared::growLabelToText(m_ui.AdvancedSettingsLabel);
}

void Configuration::buildControls()
{
    auto &ui = m_ui;
    shared::setTextTag(this, 112);

    // The tab strip: its tabs above a panel that the frames lie on.
    ui.TabStrip = shared::makeControl<shared::CaptionTabBar>(this, "TabStrip");
    ui.TabStrip->addTab(QString());
    ui.TabStrip->addTab(QString());
    ui.TabStrip->addTab(QString());
    // The panel below draws the edge under the tabs, so the strip draws no base line of its own.
    ui.TabStrip->setDrawBase(false);
    // Three tabs always in view; a caption too long for its tab is elided
    // (screen readers still get it whole).
    ui.TabStrip->setUsesScrollButtons(false);
    ui.TabStrip->setElideMode(Qt::ElideRight);
    ui.TabStrip->setExpanding(false);
    const QRect strip = platform::twipsRectToPixels(120, 120, 6135, 5775);
    const int tabHeight = ui.TabStrip->sizeHint().height();
    ui.TabStrip->setGeometry(strip.left(), strip.top(), strip.width(), tabHeight);
    m_tabPanel = shared::makeControl<QFrame>(this, "TabPanel");
    m_tabPanel->setFrameShape(QFrame::StyledPanel);
    // The panel starts one pixel higher than the strip ends and is one pixel taller to make up for
    // it. With a strip area 385 pixels high and tabs of 25, it starts at 24, is 361 high and ends
    // at 385, the bottom of the area.
    m_tabPanel->setGeometry(strip.left(), strip.top() + tabHeight - 1, strip.width(), strip.height() - tabHeight + 1);

    // Tab 1.
    ui.WorkFolderFrame = makeFrame(this, "WorkFolderFrame", 191);
    // The frames are children of the dialog, not of the panel. They lie on top because they are
    // made after it, and TabStrip_Click() has to show and hide them one by one.
    shared::placeTwips(ui.WorkFolderFrame, 360, 600, 5655, 1815);
    ui.WorkFolderLabel = makeTagged<QLabel>(ui.WorkFolderFrame, "WorkFolderLabel", 205);
    shared::placeTwips(ui.WorkFolderLabel, 960, 360, 4455, 285);
    ui.OutFolderName = shared::makeControl<QLineEdit>(ui.WorkFolderFrame, "OutFolderName");
    // Read-only, so a folder can come only from the running settings or from Browse_Click(), which
    // tests it first.
    ui.OutFolderName->setReadOnly(true);
    shared::placeTwips(ui.OutFolderName, 960, 720, 4455, 285);
    // Lets a shortcut letter in the label's text move the focus to the folder box.
    ui.WorkFolderLabel->setBuddy(ui.OutFolderName);
    ui.Browse = makeTagged<controls::GraphicButton>(ui.WorkFolderFrame, "Browse", 111);
    shared::placeTwips(ui.Browse, 3960, 1200, 1455, 375);
    setButtonFaces(ui.Browse, QStringLiteral("browse"), 1455);
    ui.Picture2 = makeDecoration(ui.WorkFolderFrame, "Picture2", QStringLiteral("folder"));

    ui.WhenEndedFrame = makeFrame(this, "WhenEndedFrame", 192);
    shared::placeTwips(ui.WhenEndedFrame, 360, 2520, 5655, 1215);
    ui.AutoLoadBox = makeTagged<QCheckBox>(ui.WhenEndedFrame, "AutoLoadBox", 194);
    shared::placeTwips(ui.AutoLoadBox, 1200, 360, 4215, 255);
    ui.AutoDeleteBox = makeTagged<QCheckBox>(ui.WhenEndedFrame, "AutoDeleteBox", 195);
    shared::placeTwips(ui.AutoDeleteBox, 1200, 720, 4215, 255);
    ui.Picture1 = makeDecoration(ui.WhenEndedFrame, "Picture1", QStringLiteral("ticks"));

    ui.AdvancedSettingsFrame = makeFrame(this, "AdvancedSettingsFrame", 0);
    shared::placeTwips(ui.AdvancedSettingsFrame, 360, 3840, 5655, 1815);
    ui.AdvancedSettingsLabel = makeTagged<QLabel>(ui.AdvancedSettingsFrame, "AdvancedSettingsLabel", 204);
    ui.AdvancedSettingsLabel->setWordWrap(true);
    shared::placeTwips(ui.AdvancedSettingsLabel, 960, 360, 4455, 615);
    ui.Adv_Cfg = makeTagged<QPushButton>(ui.AdvancedSettingsFrame, "Adv_Cfg", 196);
    // A plain button: Enter must not open the advanced dialog.
    ui.Adv_Cfg->setAutoDefault(false);
    ui.Adv_Cfg->setDefault(false);
    shared::placeTwips(ui.Adv_Cfg, 1920, 1200, 2295, 375);
    ui.Picture3 = makeDecoration(ui.AdvancedSettingsFrame, "Picture3", QStringLiteral("advanced"));

    // Tabs 2 and 3.
    ui.StereoLeftCfgFrame =
        new ChannelGroup(this, QStringLiteral("StereoLeftCfgFrame"), 129, ChannelSide::Left,
                         {QStringLiteral("LMusic"), QStringLiteral("LMono"), QStringLiteral("LLeft"),
                          QStringLiteral("LRight"), QStringLiteral("LMute")});
    shared::placeTwips(ui.StereoLeftCfgFrame, 360, 600, 2775, 3495);
    ui.StereoRightCfgFrame =
        new ChannelGroup(this, QStringLiteral("StereoRightCfgFrame"), 130, ChannelSide::Right,
                         {QStringLiteral("RMusic"), QStringLiteral("RMono"), QStringLiteral("RLeft"),
                          QStringLiteral("RRight"), QStringLiteral("RMute")});
    shared::placeTwips(ui.StereoRightCfgFrame, 3240, 600, 2775, 3495);
    ui.MonoCfgFrame = new ChannelGroup(this, QStringLiteral("MonoCfgFrame"), 139, ChannelSide::Mono,
                                       {QStringLiteral("Music"), QStringLiteral("Mono"), QStringLiteral("LeftChannel"),
                                        QStringLiteral("RightChannel")});
    // Covers the area of both stereo frames together: they run from 360 to 3240 + 2775 = 6015, and
    // this one from 360 to 360 + 5655 = 6015. The two sets must therefore never be visible at
    // once.
    shared::placeTwips(ui.MonoCfgFrame, 360, 600, 5655, 3495);
    ui.PreviewPictures = makeFrame(this, "PreviewPictures", 0);
    shared::placeTwips(ui.PreviewPictures, 360, 4200, 5655, 1455);
    ui.Animation = shared::makeControl<QLabel>(ui.PreviewPictures, "Animation");
    shared::placeTwips(ui.Animation, 2640, 600, 480, 480);
    // The object only points to its six labels; the labels themselves are children of the preview
    // frame and are deleted with it.
    m_pictures = std::make_unique<ChannelPictures>(ui.PreviewPictures);
    // Children not hidden explicitly would appear together with the dialog, on top of the first
    // tab's frames.
    for (QWidget *w : std::initializer_list<QWidget *>{ui.StereoLeftCfgFrame, ui.StereoRightCfgFrame, ui.MonoCfgFrame,
                                                       ui.PreviewPictures})
        w->hide();

    // The four buttons under the tab strip.
    const std::array<std::tuple<controls::GraphicButton **, const char *, int, const char *>, 4> buttons = {{
        {&ui.LoadSettings, "LoadSettings", 197, "restore"},
        {&ui.SaveSettings, "SaveSettings", 198, "save"},
        {&ui.Cancel, "Cancel", 216, "cancel"},
        {&ui.CloseConfig, "CloseConfig", 199, "apply"},
    }};
    // Four buttons 1455 wide in steps of 1560 start at 120, 1680, 3240 and 4800. The last ends at
    // 6255, level with the right edge of the tab strip (120 + 6135).
    int left = 120;
    for (const auto &[slot, name, tag, face] : buttons) {
        *slot = makeTagged<controls::GraphicButton>(this, name, tag);
        shared::placeTwips(*slot, left, 6000, 1455, 375);
        setButtonFaces(*slot, QString::fromLatin1(face), 1455);
        left += 1560;
    }

    // Only set up here; the constructor starts it once the first icon is shown.
    ui.Timing = new QTimer(this);
    ui.Timing->setObjectName(QStringLiteral("Timing"));
    ui.Timing->setInterval(kTimingMs);
}

void Configuration::connectControls()
{
    auto &ui = m_ui;
    connect(ui.TabStrip, &QTabBar::currentChanged, this, [this] { TabStrip_Click(); });
    // The tab signal does not say whether mouse or keyboard changed the tab, so eventFilter()
    // watches the mouse release for the click sound.
    ui.TabStrip->installEventFilter(this);
    connect(ui.Timing, &QTimer::timeout, this, &Configuration::Timing_Timer);
    connect(ui.OutFolderName, &QLineEdit::textChanged, this, &Configuration::OutFolderName_Change);
    connect(ui.Browse, &controls::GraphicButton::Click, this, &Configuration::Browse_Click);
    connect(ui.Adv_Cfg, &QPushButton::clicked, this, &Configuration::Adv_Cfg_Click);
    connect(ui.LoadSettings, &controls::GraphicButton::Click, this, &Configuration::LoadSettings_Click);
    connect(ui.SaveSettings, &controls::GraphicButton::Click, this, &Configuration::SaveSettings_Click);
    connect(ui.Cancel, &controls::GraphicButton::Click, this, &Configuration::Cancel_Click);
    connect(ui.CloseConfig, &controls::GraphicButton::Click, this, &Configuration::CloseConfig_Click);
    // Each handler keeps its own copy of the group pointer, so one method can serve the three
    // groups.
    for (ChannelGroup *group : {ui.StereoLeftCfgFrame, ui.StereoRightCfgFrame, ui.MonoCfgFrame})
        connect(group, &ChannelGroup::optionSelected, this, [this, group](int index) { Option_Click(*group, index); });
}

QLabel *Configuration::pictureBox(bool rightSide, int slot) const
{
    return m_pictures->box(rightSide, slot);
}

// ---------------------------------------------------------------- tabs

void Configuration::TabStrip_Click()
{
    auto &ui = m_ui;
    // The replays below go through Option_Click(), which would otherwise play the click sound for
    // a mere change of tab.
    m_updatingControls = true;
    switch (ui.TabStrip->currentIndex()) {
    case 0:
        for (QWidget *w : std::initializer_list<QWidget *>{ui.StereoLeftCfgFrame, ui.StereoRightCfgFrame,
                                                           ui.MonoCfgFrame, ui.PreviewPictures})
            w->hide();
        // Lets the hiding take effect on screen before the next frames appear in the same area.
        QApplication::processEvents();
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui.WorkFolderFrame, ui.WhenEndedFrame, ui.AdvancedSettingsFrame})
            w->show();
        break;
    case 1:
        // Stereo and mono share the six picture boxes, so they may still hold the mono pictures.
        // They are redrawn before the preview frame is shown, left side first and then the right.
        replaySelected(*ui.StereoLeftCfgFrame);
        replaySelected(*ui.StereoRightCfgFrame);
        for (QWidget *w : std::initializer_list<QWidget *>{ui.WorkFolderFrame, ui.WhenEndedFrame,
                                                           ui.AdvancedSettingsFrame, ui.MonoCfgFrame})
            w->hide();
        QApplication::processEvents();
        // One preview frame serves both channel tabs, so its title, and the animation's name taken
        // from it, change with the tab.
        ui.PreviewPictures->setTitle(GetLocalString(shared::txt::StereoOutput));
        ui.Animation->setAccessibleName(ui.PreviewPictures->title());
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui.StereoLeftCfgFrame, ui.StereoRightCfgFrame, ui.PreviewPictures})
            w->show();
        break;
    case 2:
        // One replay is enough here, since a mono word is drawn on both sides.
        replaySelected(*ui.MonoCfgFrame);
        for (QWidget *w :
             std::initializer_list<QWidget *>{ui.WorkFolderFrame, ui.WhenEndedFrame, ui.AdvancedSettingsFrame,
                                              ui.StereoLeftCfgFrame, ui.StereoRightCfgFrame})
            w->hide();
        QApplication::processEvents();
        ui.PreviewPictures->setTitle(GetLocalString(shared::txt::MonoOutput));
        ui.Animation->setAccessibleName(ui.PreviewPictures->title());
        for (QWidget *w : std::initializer_list<QWidget *>{ui.MonoCfgFrame, ui.PreviewPictures})
            w->show();
        break;
    default: break;
    }
    m_updatingControls = false;
}

bool Configuration::eventFilter(QObject *watched, QEvent *event)
{
    // TabStrip_MouseUp: the tab strip clicks when the left button is
    // released on it; a tab changed from the keyboard is silent.
    if (watched == m_ui.TabStrip && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        shared::PlaySoundFile();
    // The release is passed on after the sound, so the tab strip still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void Configuration::Timing_Timer()
{
    ++m_animationFrame;
    // After icon 108 the count reaches 109, one past the end, and goes back to 101 before the
    // picture is fetched.
    if (m_animationFrame >= kAnimationEnd)
        m_animationFrame = kAnimationFirst;
    m_ui.Animation->setPixmap(shared::resourceIcon(m_animationFrame));
}

// ---------------------------------------------------------------- channel options

void Configuration::Option_Click(ChannelGroup &group, int index)
{
    // Selections made by code arrive by the same signal as a user's click; the flag is what tells
    // them apart.
    if (!m_updatingControls)
        shared::PlaySoundFile();
    // fitCaptions() may have given the caption a second line, so it is made one line again before
    // it names the pictures.
    m_pictures->draw(group.side(), group.word(index), shared::oneLineCaption(group.option(index)->text()));
}

void Configuration::replaySelected(ChannelGroup &group)
{
    // Repeats the handler for the option that is already on, because selecting it again would send
    // no signal. With no option selected the pictures stay as they are.
    const int index = group.selectedIndex();
    if (index >= 0)
        Option_Click(group, index);
}

bool Configuration::channelChecksPass()
{
    // Tests what the controls show, not the running settings, so a refused choice has not been
    // stored anywhere yet. The mono word needs no check.
    return ChannelChecksPass(this, m_ui.StereoLeftCfgFrame->selectedWord(), m_ui.StereoRightCfgFrame->selectedWord());
}

void Configuration::redrawShownTab()
{
    // The earlier value is put back at the end, so a caller that has already silenced the clicks
    // stays silent.
    const bool updating = m_updatingControls;
    m_updatingControls = true;
    switch (m_ui.TabStrip->currentIndex()) {
    // SetControlsSettings() selects the mono word last. If that changes the selection, the mono
    // pictures are drawn over both sides even while the stereo tab is shown; these two replays
    // bring the stereo ones back.
    case 1:
        replaySelected(*m_ui.StereoLeftCfgFrame);
        replaySelected(*m_ui.StereoRightCfgFrame);
        break;
    case 2: replaySelected(*m_ui.MonoCfgFrame); break;
    default: break;
    }
    m_updatingControls = updating;
}

// ---------------------------------------------------------------- settings and controls

void Configuration::GetControlsSettings()
{
    auto &d = shared::declare();
    const QString left = m_ui.StereoLeftCfgFrame->selectedWord();
    const QString right = m_ui.StereoRightCfgFrame->selectedWord();
    const QString mono = m_ui.MonoCfgFrame->selectedWord();
    // An empty word means that no option is selected. The running word is then kept, so an empty
    // one never gets into the settings.
    if (!left.isEmpty())
        d.LChannel = left;
    if (!right.isEmpty())
        d.RChannel = right;
    if (!mono.isEmpty())
        d.MChannel = mono;
    d.WorkFolder = m_ui.OutFolderName->text();
    d.AutoLoad = m_ui.AutoLoadBox->isChecked();
    d.AutoDelete = m_ui.AutoDeleteBox->isChecked();
}

void Configuration::SetControlsSettings()
{
    const auto &d = shared::declare();
    m_ui.OutFolderName->setText(d.WorkFolder);
    m_ui.AutoLoadBox->setChecked(d.AutoLoad);
    m_ui.AutoDeleteBox->setChecked(d.AutoDelete);
    // The three selections below can each send optionSelected(), which must not sound like a
    // click.
    m_updatingControls = true;
    // A word that matches no option changes nothing: the group keeps its present selection, which
    // is Karaoke right after construction.
    m_ui.StereoLeftCfgFrame->selectWord(d.LChannel);
    m_ui.StereoRightCfgFrame->selectWord(d.RChannel);
    m_ui.MonoCfgFrame->selectWord(d.MChannel);
    m_updatingControls = false;
}

void Configuration::setControlsEnabled(bool enabled)
{
    // Takes direct children only, since disabling a frame disables what is in it. Windows are left
    // out because the advanced dialog is itself a child of this one and would otherwise be
    // disabled too.
    QList<QWidget *> controls;
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            controls << w;
    // Held while the advanced settings are open; their button gets the
    // focus back when they close.
    m_focus.beforeSwitch(enabled ? QList<QWidget *>() : controls);
    for (QWidget *w : controls)
        w->setEnabled(enabled);
    m_focus.afterSwitch(!enabled);
    // The advanced settings closed: the keyboard comes back here.
    if (enabled && isVisible())
        activateWindow();
}

// ---------------------------------------------------------------- folder

void Configuration::OutFolderName_Change()
{
    // The box may be too narrow for a long path; the tool tip shows the whole of it.
    m_ui.OutFolderName->setToolTip(m_ui.OutFolderName->text());
}

void Configuration::Browse_Click()
{
    // A folder whose drive does not answer sends the user back to the
    // chooser, as a new click on Browse would (click sound included).
    for (;;) {
        shared::PlaySoundFile();
        const QString chosen = platform::getExistingFolder(this, GetLocalString(shared::txt::SelectDestination),
                                                           m_ui.OutFolderName->text());
        // An empty answer means that nothing was chosen, so the tests are skipped and the folder
        // in the box stays.
        if (!chosen.isEmpty()) {
            // The root keeps its one separator.
            const QString folder = platform::folderPrefix(chosen);
            // The box shows the new folder before it is tested. Each refusal below therefore has
            // to take it out again.
            m_ui.OutFolderName->setText(folder);
            if (shared::ProbeChosenFolder(this, folder) == shared::FolderProbeResult::ChooseAgain) {
                // The next chooser opens at the box's text, so the running folder goes back first;
                // otherwise it would open at the folder that has just failed to answer.
                m_ui.OutFolderName->setText(shared::declare().WorkFolder);
                continue;
            }
            if (!IsFolderWritable(folder)) {
                platform::MessageBox(this, GetLocalString(shared::txt::ReadOnlyDenied), platform::mb::Exclamation,
                                     GetLocalString(shared::txt::Warning));
                // Emptying the box marks the refusal: the test after this block sees the empty
                // text and puts the running work folder in.
                m_ui.OutFolderName->clear();
            }
        }
        // A refused folder gives way to the running work folder, never to
        // one browsed before.
        if (m_ui.OutFolderName->text().isEmpty())
            m_ui.OutFolderName->setText(shared::declare().WorkFolder);
        // Only a folder that does not answer goes round the loop again. An accepted, refused or
        // cancelled choice ends here.
        return;
    }
}

// ---------------------------------------------------------------- buttons

void Configuration::Adv_Cfg_Click()
{
    shared::PlaySoundFile();
    // The advanced dialog calls this function with false while it is constructed and with true
    // when it closes. It lives only inside this method, so the window it points to outlasts it.
    Advanced_Cfg advanced(this, [this](bool enabled) { setControlsEnabled(enabled); });
    platform::execDialog(advanced);
}

void Configuration::LoadSettings_Click()
{
    shared::PlaySoundFile();
    // Replaces the running settings at once, not just the controls. The snapshot is left alone, so
    // Cancel still returns to the state at opening.
    shared::LoadIniSettings();
    SetControlsSettings();
    // Needed because words equal to the current selection send no signal, and the order of the
    // selections can leave the hidden tab's pictures in the boxes.
    redrawShownTab();
}

void Configuration::SaveSettings_Click()
{
    shared::PlaySoundFile();
    // Comes before the first write, so a refused pair of channels leaves the settings file as it
    // was.
    if (!channelChecksPass())
        return;
    // Read-only access on purpose: saving goes from the controls to the file and leaves the
    // running settings to CloseConfig_Click().
    const auto &d = shared::declare();
    // The settings file keeps one value a line: a folder whose name holds a
    // line break cannot be written there. Nothing is written, and the folder
    // still serves this session once the window closes.
    const QString folder = m_ui.OutFolderName->text();
    if (!platform::profileCanHoldValue(folder)) {
        platform::MessageBox(this, GetLocalString(shared::txt::FolderNotSavable) + QStringLiteral("\r\n\r\n") + folder,
                             platform::mb::Exclamation, GetLocalString(shared::txt::Warning));
        return;
    }
    // Fixed English words, whatever the window's language, so the file does not depend on it.
    const auto yesNo = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // The entries in the settings table's order: six from the controls, the
    // three advanced ones from the running settings.
    const std::array<QString, shared::kSettingCount> values = {
        folder,
        yesNo(m_ui.AutoLoadBox->isChecked()),
        yesNo(m_ui.AutoDeleteBox->isChecked()),
        m_ui.StereoLeftCfgFrame->selectedWord(),
        m_ui.StereoRightCfgFrame->selectedWord(),
        m_ui.MonoCfgFrame->selectedWord(),
        QStringLiteral(" %1").arg(int(d.NamingOption)),
        yesNo(d.HideNonSupported),
        yesNo(d.HighQuality),
    };
    // values[i] belongs to kSettings[i], so a new setting must take the same position in both.
    // Entry 6, for example, is the naming option, and option 2 is written as a space followed by
    // 2.
    for (size_t i = 0; i < shared::kSettings.size(); ++i) {
        const shared::SettingDef &def = shared::kSettings[i];
        const platform::Status written =
            shared::WriteIni(d.IniFile, QString::fromLatin1(def.section), QString::fromLatin1(def.key), values[i]);
        if (!written) {
            // One report per save: the entries after a failed one are not
            // tried, the window stays open and no running setting changes.
            shared::ReportError(QStringLiteral("SaveSettings_Click"), written.error,
                                GetLocalString(shared::txt::Configuration), platform::mb::Stop);
            return;
        }
    }
}

void Configuration::Cancel_Click()
{
    shared::PlaySoundFile();
    // Also undoes what the advanced dialog and LoadSettings put into the running settings while
    // this window was open.
    m_snapshot.restore();
    // Calls the base class directly, since the method's own reject() would restore the snapshot a
    // second time.
    QDialog::reject();
}

void Configuration::reject()
{
    // Qt brings Escape and the title bar's close button here, so they restore the same state as
    // Cancel but without the click sound.
    m_snapshot.restore();
    QDialog::reject();
}

void Configuration::CloseConfig_Click()
{
    shared::PlaySoundFile();
    if (!channelChecksPass())
        return;
    // Runs only after the check has passed, so a refused pair never reaches the running settings
    // and the window stays open for another choice.
    GetControlsSettings();
    auto &d = shared::declare();
    // Compares with the value at opening, so it notices a change made by the advanced dialog or by
    // LoadSettings. A filter ticked and then unticked again equals the snapshot and asks for no
    // refresh.
    if (d.HideNonSupported != m_snapshot.value(&shared::Declare::HideNonSupported))
        d.RefreshAfterConfig = true;
    // Gives the Accepted result that ShowConfiguration() reports as applied. The settings file is
    // not written here; that is left to SaveSettings_Click().
    accept();
}

} // namespace settings
