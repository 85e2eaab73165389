/*
 * Shows a modal window with an animated picture, a tune and a web link, and releases what it
 * started once, whichever way it is left. The constructor builds and fills the controls, then
 * starts the timer and the tune; the timer steps the picture until the tune reports its end. OK,
 * Escape, the close box, a click on the link and the destructor all reach unload(), which
 * m_unloaded lets run a single time. The link label passes its mouse events to the window through
 * two callbacks.
 */
#include "settings/AboutBox.h"

#include "Version.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/MediaControl.h"
#include "settings/DialogDesign.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/Resources.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <mutex>

namespace settings {

using shared::GetLocalString;

namespace {

// ---------------------------------------------------------------- the link's accessibility

// The link reports the link role, named by its address; a label reports
// static text.
class SiteWebAccessible final : public QAccessibleWidget {
public:
    explicit SiteWebAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Link)
    {}
};

// Qt calls this with an object's class name. The comparison includes the namespace, so renaming or
// moving SiteWebLabel means changing the string too. A null answer leaves the object to other
// factories and Qt's own interfaces.
QAccessibleInterface *siteWebFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("settings::SiteWebLabel") && object && object->isWidgetType())
        return new SiteWebAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

void installAccessibleFactoryOnce()
{
    // Each about box asks for the factory, but it serves the whole process, so it is registered at
    // the first one only.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(&siteWebFactory); });
}

} // namespace

void ShowAboutBox(shared::MainWindowHost &main)
{
    // The box lives on the stack, so its destructor runs as soon as this function ends.
    AboutBox box(main.widget());
    platform::execDialog(box);
}

// ---------------------------------------------------------------- the link label

void SiteWebLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (onMouseMove)
        onMouseMove();
    event->accept();
}

void SiteWebLabel::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes back here.
    event->accept();
}

void SiteWebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The position handed on is in the label's own coordinates, the ones SiteWeb_MouseUp()
    // compares with the label's rectangle.
    event->accept();
    if (onMouseUp)
        onMouseUp(event->button(), event->position().toPoint());
}

// ---------------------------------------------------------------- load

QString AboutBox::webAddress()
{
    return QString::fromUtf8(version::WebAddress);
}

AboutBox::AboutBox(QWidget *owner)
    : QDialog(owner)
{
    // Comes before the controls exist, so that the factory is in place when the link's interface
    // is first asked for.
    installAccessibleFactoryOnce();
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(372, 184);
    // Without tracking, the window would get moves only while a button is held, and the link's
    // hand and underline would stay after the pointer left it.
    setMouseTracking(true);
    applyDesignFont(this);
    buildControls();

    // The load, in its order.
    shared::ApplyFallbackFont(this);
    m_ui.Icone->setPixmap(shared::programIcon().pixmap(32, 32));
    // Timer1_Timer() moves the counter on before it draws, so the first picture is the one after
    // 122, or FirstFrame if that falls outside the range.
    m_animFrame = 122;
    m_ui.Timer1->start();
    const shared::Declare &d = shared::declare();
    setWindowTitle(QStringLiteral(" ") + GetLocalString(shared::txt::About) + d.AppShortName + QStringLiteral(" - [")
                   + d.AppTitle + QStringLiteral("]"));
    // The description in the language in force now, which the Language
    // menu may have changed since the start.
    m_ui.Comment->setText(GetLocalString(shared::txt::ProductDescription));
    m_ui.SiteWeb->setToolTip(GetLocalString(shared::txt::GoToWebSite));
    m_ui.lbl3DTitle->setText(d.AppShortName + QStringLiteral(" - ") + d.AppVersion);
    m_ui.lbl3DVersion->setText(d.AppLegalNotice);

    // A screen reader names the pictures by the window, and the link by its
    // address, with the tool tip as its description.
    const QString caption = windowTitle().trimmed();
    m_ui.Icone->setAccessibleName(caption);
    m_ui.Animation->setAccessibleName(caption);
    m_ui.SiteWeb->setAccessibleName(webAddress());
    m_ui.SiteWeb->setAccessibleDescription(m_ui.SiteWeb->toolTip());

    // The notification brings the tune's end back to MCI_Done(), which stops the animation;
    // buildControls() has connected it already, before Play.
    m_ui.MCI->setNotify(true);
    m_ui.MCI->setWait(false);
    m_ui.MCI->setDeviceType(QStringLiteral("Sequencer"));
    m_ui.MCI->setFileName(d.AboutMidiFile);
    // A tune that cannot play is silent: the control's errors go unreported.
    m_ui.MCI->command(QStringLiteral("Open"));
    m_ui.MCI->command(QStringLiteral("Play"));
}

AboutBox::~AboutBox()
{
    // Covers a box destroyed without passing through done() or closeEvent(); after either of them
    // this call does nothing.
    unload();
}

void AboutBox::buildControls()
{
    auto &ui = m_ui;
    ui.Icone = shared::makeControl<QLabel>(this, "Icone");
    ui.Icone->setGeometry(16, 16, 32, 32);
    ui.Animation = shared::makeControl<QLabel>(this, "Animation");
    ui.Animation->setGeometry(8, 72, 48, 48);

    ui.lbl3DTitle = shared::makeControl<QLabel>(this, "lbl3DTitle");
    QFont title = ui.lbl3DTitle->font();
    title.setBold(true);
    // Scales the font the label already has, in fractions of a point: 9 becomes 13.5.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    ui.lbl3DTitle->setFont(title);
    ui.lbl3DTitle->setGeometry(72, 12, 288, 26);
    ui.lbl3DVersion = shared::makeControl<QLabel>(this, "lbl3DVersion");
    ui.lbl3DVersion->setGeometry(72, 42, 288, 18);
    ui.Comment = shared::makeControl<QLabel>(this, "Comment");
    ui.Comment->setWordWrap(true);
    ui.Comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.Comment->setGeometry(72, 64, 288, 40);

    ui.Label1 = shared::makeControl<QLabel>(this, "Label1");
    ui.Label1->setText(QStringLiteral("Web :"));
    ui.Label1->setGeometry(72, 112, 40, 18);
    ui.SiteWeb = shared::makeControl<SiteWebLabel>(this, "SiteWeb");
    ui.SiteWeb->setText(webAddress());
    // Keeps QLabel from guessing whether the address is rich text.
    ui.SiteWeb->setTextFormat(Qt::PlainText);
    ui.SiteWeb->setMouseTracking(true);
    QPalette link = ui.SiteWeb->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    ui.SiteWeb->setPalette(link);
    // The whole 248 by 18 rectangle reacts to the pointer, not just the letters.
    ui.SiteWeb->setGeometry(112, 112, 248, 18);
    // Capturing this is sound because the label is a child of the window and goes with it.
    ui.SiteWeb->onMouseMove = [this] { SiteWeb_MouseMove(); };
    ui.SiteWeb->onMouseUp = [this](Qt::MouseButton button, const QPoint &at) { SiteWeb_MouseUp(button, at); };

    ui.cmdOK = shared::makeControl<QPushButton>(this, "cmdOK");
    ui.cmdOK->setText(QStringLiteral("OK"));
    ui.cmdOK->setDefault(true);
    ui.cmdOK->setAutoDefault(true);
    ui.cmdOK->setGeometry(272, 146, 88, 28);
    connect(ui.cmdOK, &QPushButton::clicked, this, &AboutBox::cmdOK_Click);

    ui.MCI = new platform::MediaControl(nullptr, this);
    ui.MCI->setObjectName(QStringLiteral("MCI"));
    connect(ui.MCI, &platform::MediaControl::done, this, &AboutBox::MCI_Done);

    ui.Timer1 = new QTimer(this);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setInterval(TickMs);
    connect(ui.Timer1, &QTimer::timeout, this, &AboutBox::Timer1_Timer);
}

// ---------------------------------------------------------------- animation

void AboutBox::Timer1_Timer()
{
    m_animFrame = m_animFrame == LastFrame ? FirstFrame : m_animFrame + 1;
    // Catches a counter that started outside the range, which the wrap above would not bring back.
    if (m_animFrame < FirstFrame || m_animFrame > LastFrame)
        m_animFrame = FirstFrame;
    m_ui.Animation->setPixmap(shared::resourceBitmap(m_animFrame));
}

void AboutBox::MCI_Done(int code)
{
    // Only the tune's end stops the animation, on the picture shown last.
    if (m_unloaded || code != platform::mci::NotifySuccessful)
        return;
    m_ui.Timer1->stop();
}

// ---------------------------------------------------------------- the link

void AboutBox::setUnderline(bool on)
{
    QFont font = m_ui.SiteWeb->font();
    // Mouse moves come in a stream; the font is set only when the underline really changes.
    if (font.underline() == on)
        return;
    font.setUnderline(on);
    m_ui.SiteWeb->setFont(font);
}

void AboutBox::SiteWeb_MouseMove()
{
    // Once the hand is set, further moves skip loading the picture again.
    if (platform::pointerState() != platform::PointerState::Custom) {
        const QPixmap hand = QPixmap(QStringLiteral(":/about/hand.png"));
        // The finger's tip is the hot spot.
        platform::setCustomPointer(hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 11, 1));
    }
    setUnderline(true);
}

void AboutBox::Form_MouseMove()
{
    platform::setDefaultPointer();
    setUnderline(false);
}

void AboutBox::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over a control that does not track the mouse come here too: only
    // the window's own background counts.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

void AboutBox::SiteWeb_MouseUp(Qt::MouseButton button, const QPoint &position)
{
    // The label took the press, so the release arrives even from outside it; dragging off the link
    // before letting go cancels the click.
    if (button != Qt::LeftButton || !m_ui.SiteWeb->rect().contains(position))
        return;
    // Hidden first, so the box is off the screen while the address is opened.
    hide();
    platform::openUrl(QUrl(webAddress()));
    platform::setDefaultPointer();
    setUnderline(false);
    // Calls the base class directly: this class's done() would unload before setting the result,
    // whereas here unload() follows.
    QDialog::done(QDialog::Accepted);
    unload();
}

// ---------------------------------------------------------------- ways out

void AboutBox::cmdOK_Click()
{
    shared::PlaySoundFile();
    done(QDialog::Accepted);
}

void AboutBox::reject()
{
    // Escape presses cmdOK, the cancel button.
    cmdOK_Click();
}

void AboutBox::done(int result)
{
    // Tune and timer stop before the base class hides the dialog and ends its modal loop.
    unload();
    QDialog::done(result);
}

void AboutBox::closeEvent(QCloseEvent *event)
{
    // The close box: no sound, straight to the unload.
    unload();
    // The base closeEvent() is not called, since it would go through reject() and so play the OK
    // button's sound. The result is therefore set by hand.
    setResult(QDialog::Rejected);
    event->accept();
}

void AboutBox::unload()
{
    if (m_unloaded)
        return;
    // Set before the commands below, so that a notification raised by Close finds it in MCI_Done()
    // and is ignored.
    m_unloaded = true;
    m_ui.Timer1->stop();
    m_ui.MCI->command(QStringLiteral("Close"));
    // The control lives on as a child of the window; cutting its signals keeps a late one from
    // reaching a box already unloaded.
    disconnect(m_ui.MCI, nullptr, this, nullptr);
    // The hand may still be showing if the box was closed by key while the pointer was over the
    // link.
    platform::setDefaultPointer();
}

} // namespace settings
