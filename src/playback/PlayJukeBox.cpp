/*
 * Builds the juke-box window and joins its widgets and media control to a JukeBoxRun, which
 * decides what is played. A click passes through its handler, with the click sound, to the run;
 * the run answers through Face, which reads the options and drives widgets, timer and media
 * control. The media control's notices and the timer's ticks arrive as signals. open() constructs
 * a new window and loads it before showing it, and the first close event unloads it, which closes
 * the device and unlocks the main window. m_silentCall lets code use the click handlers without
 * their sound.
 */
#include "playback/PlayJukeBox.h"

#include "controls/Hosting.h"
#include "controls/ProgressBar.h"
#include "platform/FocusKeeper.h"
#include "platform/Modal.h"
#include "platform/WindowPlacement.h"
#include "platform/core/MediaControl.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Twips.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/Resources.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/FlagScope.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundErrorTexts.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace playback {

namespace {

namespace txt = shared::txt;

// One turn of the run's eight frames, 101 to 108, takes 8 x 125 = 1000 ms.
constexpr int AnimationMs = 125;

enum class Glyph { Rewind, Play, Stop, Previous, Next };

// The transport pictures, drawn here: a bar and triangles in the button
// text colour, grey when the button is disabled.
QIcon transportIcon(Glyph glyph)
{
    QIcon icon;
    // A picture given for the disabled mode keeps QIcon from having the style derive one from the
    // normal picture.
    for (const auto &[mode, colour] :
         {std::pair{QIcon::Normal, QColor(0x20, 0x20, 0x20)}, std::pair{QIcon::Disabled, QColor(0xA0, 0xA0, 0xA0)}}) {
        QPixmap picture(16, 16);
        // A new QPixmap holds undefined pixels, so it is cleared before the shapes go on.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // `x` is the left edge whichever way the triangle points; it is 6 wide and 10 high.
        // Rewind's pair covers 4 to 10 and 9 to 15, so the two overlap by one pixel.
        const auto triangle = [&p](qreal x, bool right) {
            QPainterPath path;
            if (right) {
                path.moveTo(x, 3);
                path.lineTo(x + 6, 8);
                path.lineTo(x, 13);
            } else {
                path.moveTo(x + 6, 3);
                path.lineTo(x, 8);
                path.lineTo(x + 6, 13);
            }
            path.closeSubpath();
            p.drawPath(path);
        };
        switch (glyph) {
        case Glyph::Rewind:
            p.drawRect(QRectF(2, 3, 2, 10));
            triangle(4, false);
            triangle(9, false);
            break;
        case Glyph::Play: triangle(5, true); break;
        case Glyph::Stop: p.drawRect(QRectF(4, 4, 8, 8)); break;
        case Glyph::Previous:
            p.drawRect(QRectF(3, 3, 2, 10));
            triangle(6, false);
            break;
        case Glyph::Next:
            triangle(4, true);
            p.drawRect(QRectF(11, 3, 2, 10));
            break;
        }
        // The painter must let go of the pixmap before the icon takes it, as a pixmap should not
        // be copied while it is being painted on.
        p.end();
        icon.addPixmap(picture, mode);
    }
    return icon;
}

// `left` is in twips inside the frame. The five callers step by 585, so buttons 540 wide stand 45
// apart, and the last ends at 2430 + 540 = 2970 of the frame's 3060.
QPushButton *makeTransport(QWidget *parent, const char *name, int tag, Glyph glyph, int left)
{
    auto *button = shared::makeControl<QPushButton>(parent, name);
    shared::setTextTag(button, tag);
    button->setProperty(shared::kPictureButtonProperty, true);
    button->setIcon(transportIcon(glyph));
    button->setAutoDefault(false);
    shared::placeTwips(button, left, 240, 540, 420);
    return button;
}

QComboBox *makeCounts(QWidget *parent, const char *name)
{
    auto *list = shared::makeControl<QComboBox>(parent, name);
    list->setEditable(false);
    // Index i holds the number i + 1, so load() selects index 0 for "1". The entries stay plain
    // numbers because the chosen count is parsed back from the text.
    for (int i = 1; i <= 10; ++i)
        list->addItem(QString::number(i));
    return list;
}

} // namespace

// ---------------------------------------------------------------- the face

class PlayJukeBox::Face : public JukeBoxFace {
public:
    explicit Face(PlayJukeBox &w)
        : m_w(w)
    {}

    RepeatMode selectedMode() const override
    {
        if (m_w.m_ui.RepeatSong->isChecked())
            return RepeatMode::OneTrack;
        if (m_w.m_ui.RepeatAll->isChecked())
            return RepeatMode::AllTracks;
        // Loop is also the answer when no option is checked, so the run gets a valid mode in each
        // case.
        return RepeatMode::Loop;
    }
    int chosenCount(RepeatMode mode) const override
    {
        // Any mode but OneTrack reads the all-tracks list; play() does not ask for a count in Loop
        // mode.
        const QComboBox *list = mode == RepeatMode::OneTrack ? m_w.m_ui.RepeatSong_Value : m_w.m_ui.RepeatAll_Value;
        return list->currentText().toInt();
    }
    void enableControl(JukeControl control, bool enabled) override { widget(control)->setEnabled(enabled); }
    void controlsSwitching(const std::vector<JukeControl> &leaving) override
    {
        QList<QWidget *> widgets;
        for (const JukeControl c : leaving)
            widgets << widget(c);
        // This has to come before the widgets are disabled: Qt moves the focus off a widget as it
        // goes disabled, and then it could no longer be seen which one had it. Starting a run, for
        // instance, switches off the Play button just clicked.
        m_focus.beforeSwitch(widgets);
    }
    void controlsSwitched() override { m_focus.afterSwitch(false); }
    void setTimerRunning(bool running) override
    {
        if (running)
            m_w.m_ui.Timing->start();
        else
            m_w.m_ui.Timing->stop();
    }
    void showIcon(int number) override { m_w.m_ui.Animation->setPixmap(shared::resourceIcon(number)); }
    void setMediaFile(const QString &path) override
    {
        m_w.m_media->setFileName(path);
        // Each track change passes through here, so the bar's accessible name follows the loaded
        // file.
        m_w.m_ui.ProgressBar->setAccessibleName(path);
    }
    int sendMedia(const QString &command) override { return m_w.m_media->command(command); }
    // A failure notice can come with error() at 0, which elsewhere means success; Hardware stands
    // in so that the run and its message get a real error number.
    int mediaFailure() const override { return m_w.m_media->error() ? m_w.m_media->error() : platform::mci::Hardware; }
    bool mediaHeardAny() const override { return m_w.m_media->heardAny(); }
    int64_t mediaLengthMs() const override { return m_w.m_media->length(); }
    void tellUnplayable(const QString &path, int error) override
    {
        // The run has already gone idle when it calls this, so an end notice that arrives while
        // the box is open is ignored by its done().
        platform::MessageBox(&m_w, shared::mediaErrorText(error) + QStringLiteral("\r\n\r\n") + path,
                             platform::mb::Exclamation, shared::declare().AppTitle);
    }

private:
    QWidget *widget(JukeControl control) const
    {
        const Controls &ui = m_w.m_ui;
        switch (control) {
        case JukeControl::BTN_REW: return ui.BTN_REW;
        case JukeControl::BTN_PLAY: return ui.BTN_PLAY;
        case JukeControl::BTN_PREV: return ui.BTN_PREV;
        case JukeControl::BTN_NEXT: return ui.BTN_NEXT;
        case JukeControl::RepeatLoop: return ui.RepeatLoop;
        case JukeControl::RepeatAll: return ui.RepeatAll;
        case JukeControl::RepeatSong: return ui.RepeatSong;
        case JukeControl::RepeatAll_Value: return ui.RepeatAll_Value;
        case JukeControl::RepeatSong_Value: return ui.RepeatSong_Value;
        }
        // Reached only by a value outside the enumeration; the callers use the result unchecked,
        // so it is a widget and not null. Stop has no enumerator, which is why the run never
        // switches it off.
        return ui.BTN_STOP;
    }

    PlayJukeBox &m_w;
    // Initialised from m_w, so it must stay declared after it.
    platform::FocusKeeper m_focus{m_w};
};

// ---------------------------------------------------------------- the window

PlayJukeBox *PlayJukeBox::open(shared::MainWindowHost &main, const MediaMaker &makeMedia)
{
    // The window is looked up by object name among the main window's direct children, so the name
    // set in the constructor must match. One already open is only brought forward and keeps its
    // run. main.widget() must not be null.
    QWidget *owner = main.widget();
    auto *window = owner->findChild<PlayJukeBox *>(QStringLiteral("PlayJukeBox"), Qt::FindDirectChildrenOnly);
    if (!window) {
        // Before the window exists, so that a screen reader meets it as a window.
        controls::installControlAccessibility();
        window = new PlayJukeBox(main, makeMedia);
        // Loaded before it is shown, so that it first appears with its texts and control states in
        // place.
        window->load();
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Opened at the end of a run, it is the window the user works in next:
    // once the run's own windows have gone (which hand the activation back
    // to the main window), it takes the keyboard again.
    QTimer::singleShot(0, window, [window] {
        // The window is the timer's context object, so the call is dropped if the window has been
        // deleted by then; one that was merely closed or hidden is not raised again.
        if (window->isVisible() && QApplication::activeWindow() != window) {
            window->raise();
            window->activateWindow();
        }
    });
    return window;
}

PlayJukeBox::PlayJukeBox(shared::MainWindowHost &main, const MediaMaker &makeMedia)
    : QWidget(main.widget(), Qt::Window)
    , m_main(main)
{
    setObjectName(QStringLiteral("PlayJukeBox"));
    shared::setTextTag(this, txt::JukeBox);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    // An empty maker gives the real media control. One supplied by the caller must be non-null and
    // made with new, because as a child of this window it is deleted with it.
    m_media = makeMedia ? makeMedia() : new platform::MediaControl();
    m_media->setParent(this);
    // Comes before anything can use the face, whose methods read m_ui unchecked. The controls are
    // left enabled, because the run starts from the assumption that all are on and switches only
    // differences.
    buildControls();
    m_face = std::make_unique<Face>(*this);
    // The run keeps a reference to the face, so the face is made first and has to outlive it.
    m_run = std::make_unique<JukeBoxRun>(main, *m_face);

    // Connected last, since the handlers use m_run and the progress bar.
    connect(m_media, &platform::MediaControl::done, this, &PlayJukeBox::MCI_Done);
    connect(m_media, &platform::MediaControl::statusUpdate, this, &PlayJukeBox::MCI_StatusUpdate);
}

// Destroyed with its owner, the window leaves the main window alone: the
// main window is going too.
PlayJukeBox::~PlayJukeBox() = default;

void PlayJukeBox::buildControls()
{
    Controls &ui = m_ui;
    // There is no layout; positions are twips within each parent, so the size is fixed. It leaves
    // a margin of 120: the bar is 120 + 4680 + 120 = 4920 across, and the options end at 1320 +
    // 1500 = 2820 of 2940.
    setFixedSize(platform::twipsSizeToPixels(4920, 2940));

    ui.Frame = shared::makeControl<QGroupBox>(this, "Frame");
    shared::placeTwips(ui.Frame, 120, 60, 3060, 780);
    ui.BTN_REW = makeTransport(ui.Frame, "BTN_REW", txt::FastRewind, Glyph::Rewind, 90);
    ui.BTN_PLAY = makeTransport(ui.Frame, "BTN_PLAY", txt::Play, Glyph::Play, 675);
    ui.BTN_STOP = makeTransport(ui.Frame, "BTN_STOP", txt::StopPlaying, Glyph::Stop, 1260);
    ui.BTN_PREV = makeTransport(ui.Frame, "BTN_PREV", txt::PreviousTrack, Glyph::Previous, 1845);
    ui.BTN_NEXT = makeTransport(ui.Frame, "BTN_NEXT", txt::NextTrack, Glyph::Next, 2430);

    ui.Animation = shared::makeControl<QLabel>(this, "Animation");
    ui.Animation->setAlignment(Qt::AlignCenter);
    shared::placeTwips(ui.Animation, 3660, 180, 600, 600);

    ui.ProgressBar = shared::makeControl<controls::ProgressBar>(this, "ProgressBar");
    shared::placeTwips(ui.ProgressBar, 120, 960, 4680, 255);

    ui.FrameOptions = shared::makeControl<QGroupBox>(this, "FrameOptions");
    shared::setTextTag(ui.FrameOptions, txt::PlayMode);
    shared::placeTwips(ui.FrameOptions, 120, 1320, 4680, 1500);

    ui.RepeatLoop = shared::makeControl<QRadioButton>(ui.FrameOptions, "RepeatLoop");
    shared::setTextTag(ui.RepeatLoop, txt::ContinuousLoop);
    shared::placeTwips(ui.RepeatLoop, 180, 300, 2400, 300);

    // An option with a count on one row at `top` twips: the option, "X",
    // the count list (which the "X" labels for screen readers) and "time(s)".
    struct CountedRow {
        // References to the pointers in m_ui, so that makeCountedRow fills the window's own
        // members and not copies.
        QRadioButton *&option;
        const char *optionName;
        int optionText;
        QLabel *&x;
        const char *xName;
        QComboBox *&count;
        const char *countName;
        QLabel *&times;
        const char *timesName;
    };
    // Labels sit 30 twips below `top` and the list 30 above it: for 690 that is 720 and 660. The
    // list ends at 660 + 315 = 975, clear of the next row's list at 1050.
    const auto makeCountedRow = [&ui](const CountedRow &row, int top) {
        row.option = shared::makeControl<QRadioButton>(ui.FrameOptions, row.optionName);
        shared::setTextTag(row.option, row.optionText);
        shared::placeTwips(row.option, 180, top, 2160, 300);
        row.x = shared::makeControl<QLabel>(ui.FrameOptions, row.xName);
        row.x->setText(QStringLiteral("X"));
        shared::placeTwips(row.x, 2400, top + 30, 180, 255);
        row.count = makeCounts(ui.FrameOptions, row.countName);
        row.x->setBuddy(row.count);
        shared::placeTwips(row.count, 2580, top - 30, 780, 315);
        row.times = shared::makeControl<QLabel>(ui.FrameOptions, row.timesName);
        shared::setTextTag(row.times, txt::Loop);
        shared::placeTwips(row.times, 3450, top + 30, 1140, 255);
    };
    // The numbers in the names do not pair up: the all-tracks row has X2 with LblFois1, the
    // one-track row X1 with LblFois2.
    makeCountedRow({ui.RepeatAll, "RepeatAll", txt::PlayAllTracks, ui.X2, "X2", ui.RepeatAll_Value, "RepeatAll_Value",
                    ui.LblFois1, "LblFois1"},
                   690);
    makeCountedRow({ui.RepeatSong, "RepeatSong", txt::PlayTrack, ui.X1, "X1", ui.RepeatSong_Value, "RepeatSong_Value",
                    ui.LblFois2, "LblFois2"},
                   1080);

    ui.RepeatAll->setChecked(true);

    ui.Timing = new QTimer(this);
    ui.Timing->setObjectName(QStringLiteral("Timing"));
    ui.Timing->setInterval(AnimationMs);

    // Only a user's click runs a handler; code that selects calls it itself.
    connect(ui.BTN_REW, &QPushButton::clicked, this, &PlayJukeBox::BTN_REW_Click);
    connect(ui.BTN_PLAY, &QPushButton::clicked, this, &PlayJukeBox::BTN_PLAY_Click);
    connect(ui.BTN_STOP, &QPushButton::clicked, this, &PlayJukeBox::BTN_STOP_Click);
    connect(ui.BTN_PREV, &QPushButton::clicked, this, &PlayJukeBox::BTN_PREV_Click);
    connect(ui.BTN_NEXT, &QPushButton::clicked, this, &PlayJukeBox::BTN_NEXT_Click);
    connect(ui.RepeatLoop, &QRadioButton::clicked, this, &PlayJukeBox::RepeatLoop_Click);
    connect(ui.RepeatAll, &QRadioButton::clicked, this, &PlayJukeBox::RepeatAll_Click);
    connect(ui.RepeatSong, &QRadioButton::clicked, this, &PlayJukeBox::RepeatSong_Click);
    // activated: the user's choice, even of the count already shown.
    connect(ui.RepeatAll_Value, &QComboBox::activated, this, &PlayJukeBox::RepeatAll_Value_Click);
    connect(ui.RepeatSong_Value, &QComboBox::activated, this, &PlayJukeBox::RepeatSong_Value_Click);
    connect(ui.Timing, &QTimer::timeout, this, &PlayJukeBox::Timing_Timer);
}

// The order matters: the media control is set up before the run sends "Open", the file is loaded
// before the count handlers send "Prev", and the main window is locked before a run can start.
void PlayJukeBox::load()
{
    shared::Declare &d = shared::declare();
    shared::ApplyFallbackFont(this);
    const bool placed =
        platform::placeWindow(*this, platform::isPositionSet(d.JukeLeft, d.JukeTop), d.JukeLeft, d.JukeTop);

    // The run learns of a track's end from the done notice. A command that waited for the end
    // instead would block the UI thread for the whole track.
    m_media->setNotify(true);
    m_media->setWait(false);
    m_media->setDeviceType(QStringLiteral("WaveAudio"));
    m_run->load();

    // Both counts to "1", each through its choice's handler; the choice
    // clears SilentCall, so it is set again for the second.
    m_silentCall = true;
    m_ui.RepeatSong_Value->setCurrentIndex(0);
    RepeatSong_Value_Click();
    m_silentCall = true;
    // Each handler also checks its own option, so the list handled last decides the opening mode:
    // this order leaves RepeatAll selected.
    m_ui.RepeatAll_Value->setCurrentIndex(0);
    RepeatAll_Value_Click();
    m_silentCall = false;

    // The texts go in first, because the accessible names below are copies of tool tips and
    // captions; if those change later, the names have to be set again.
    shared::ApplyWindowTexts(this);
    // Screen readers name the buttons by their tool tips, the count lists by
    // their options and the bar by the loaded file.
    for (QPushButton *b : {m_ui.BTN_REW, m_ui.BTN_PLAY, m_ui.BTN_STOP, m_ui.BTN_PREV, m_ui.BTN_NEXT})
        b->setAccessibleName(b->toolTip());
    m_ui.RepeatAll_Value->setAccessibleName(m_ui.RepeatAll->text());
    m_ui.RepeatSong_Value->setAccessibleName(m_ui.RepeatSong->text());
    // On Linux a drop-down list's name is its value and a label beside it
    // names it: the "X" before each count is that label, read as its
    // option's caption.
    m_ui.X2->setAccessibleName(m_ui.RepeatAll->text());
    m_ui.X1->setAccessibleName(m_ui.RepeatSong->text());
    m_ui.Animation->setAccessibleName(windowTitle().trimmed());

    // Comes before the automatic start below: it shows the idle icon and resets the frame, which
    // would disturb an animation already running.
    m_run->lockAndRest();

    if (d.PostProcessRefresh) {
        // Starts the run as a click on Play would, but silently; the scope holds the flag for this
        // block.
        const shared::FlagScope silent(m_silentCall, true);
        BTN_PLAY_Click();
    }
    m_silentCall = false;

    // Without a usable saved place the window is centred when the event loop next runs, which is
    // after open() has shown it.
    if (!placed)
        QTimer::singleShot(0, this, [this] { platform::centreOnPrimaryScreen(*this); });
}

void PlayJukeBox::unload()
{
    // Set before the device is closed, so that a done notice raised by closing no longer reaches
    // the run.
    m_unloaded = true;
    m_run->unload();
    // Its frame's place, in twips, for the next opening.
    shared::Declare &d = shared::declare();
    const QPoint frame = frameGeometry().topLeft();
    // load() reads the place from Declare and not from the store, so the fields are updated as
    // well as saved.
    d.JukeTop = platform::pixelsToTwips(frame.y());
    d.JukeLeft = platform::pixelsToTwips(frame.x());
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("JukeTop"), d.JukeTop);
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("JukeLeft"), d.JukeLeft);
    // Called directly and not through clickSound(), so m_silentCall has no say in it.
    shared::PlaySoundFile();
}

void PlayJukeBox::closeEvent(QCloseEvent *event)
{
    // A widget can receive more than one close event. A second unload would unlock the main window
    // again and put the old caption over whatever it shows by then.
    if (!m_unloaded)
        unload();
    event->accept(); // deleted later (WA_DeleteOnClose)
}

void PlayJukeBox::keyPressEvent(QKeyEvent *event)
{
    // Stop is the window's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() takes the same path as the mouse, sound included, and works at rest too because
        // Stop stays enabled. Escape with a modifier goes to the base class.
        m_ui.BTN_STOP->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayJukeBox::clickSound()
{
    if (!m_silentCall)
        shared::PlaySoundFile();
}

// ---------------------------------------------------------------- transport

void PlayJukeBox::BTN_PLAY_Click()
{
    clickSound();
    m_run->play();
}

void PlayJukeBox::BTN_STOP_Click()
{
    clickSound();
    // At rest this still sends "Stop" and makes the playlist's selected entry the current one.
    m_run->stop();
}

void PlayJukeBox::BTN_REW_Click()
{
    clickSound();
    m_run->rewind();
}

void PlayJukeBox::BTN_PREV_Click()
{
    clickSound();
    // Wrapping does not in itself end a run: with three entries, Previous on entry 0 loads entry 2
    // and plays on.
    m_run->previous();
}

void PlayJukeBox::BTN_NEXT_Click()
{
    clickSound();
    // In an all-tracks run this can end it: with three entries and a start on entry 0, Next on
    // entry 2 wraps to 0 and stops.
    m_run->next();
}

// ---------------------------------------------------------------- modes and counts

void PlayJukeBox::optionClick()
{
    clickSound();
    // Qt checks the radio button before it emits clicked, so the run reads the new mode from the
    // buttons and needs no argument.
    m_run->optionClicked();
}

void PlayJukeBox::RepeatLoop_Click()
{
    optionClick();
}

void PlayJukeBox::RepeatAll_Click()
{
    optionClick();
}

void PlayJukeBox::RepeatSong_Click()
{
    optionClick();
}

// One choice gives at most one sound: the first call may play it, then the flag silences the one
// inside optionClick(). setChecked() emits no clicked, hence the direct call, which also rewinds
// the loaded file. The flag ends up false whatever it was before, so a caller wanting silence sets
// it before each call.
void PlayJukeBox::countChosen(QComboBox *list, QRadioButton *option, QLabel *label)
{
    clickSound();
    m_silentCall = true;
    option->setChecked(true);
    optionClick();
    m_silentCall = false;
    // A count of 1 takes the Loop text, 2 to 10 take Loops.
    label->setText(shared::GetLocalString(list->currentText().toInt() > 1 ? txt::Loops : txt::Loop));
}

void PlayJukeBox::RepeatAll_Value_Click()
{
    countChosen(m_ui.RepeatAll_Value, m_ui.RepeatAll, m_ui.LblFois1);
}

void PlayJukeBox::RepeatSong_Value_Click()
{
    countChosen(m_ui.RepeatSong_Value, m_ui.RepeatSong, m_ui.LblFois2);
}

// ---------------------------------------------------------------- notices

void PlayJukeBox::MCI_Done(int notifyCode)
{
    if (!m_unloaded)
        m_run->done(notifyCode);
}

void PlayJukeBox::MCI_StatusUpdate()
{
    // Whatever the device reports, idle or running; a length of 0 leaves
    // the bar.
    const int64_t length = m_media->length();
    if (length <= 0)
        return;
    const int64_t position = m_media->position();
    // The bar takes a fraction: 30000 of 120000 ms gives 0.25. Dividing the integers themselves
    // would give 0 until the end.
    m_ui.ProgressBar->Value(float(double(position) / double(length)));
}

void PlayJukeBox::Timing_Timer()
{
    // Ticks come only during a run, which starts and stops Timing itself, so the idle icon stays
    // put at rest.
    m_run->tick();
}

} // namespace playback
