/*
 * Implements a push button with a picture for a face: a real Qt push button takes focus, keys and
 * mouse, and a label lying over it shows one of three pictures. An event filter on the inner
 * button turns its events into presses, tracked by two flags; a press shifts the face, its end
 * shifts it back, and a completed one raises Click. Face positions are kept in twips and become
 * pixels only when the label is placed. The shifts are relative, so each one down needs exactly
 * one back.
 */
#include "controls/GraphicButton.h"

#include "controls/ControlAccessibility.h"
#include "controls/Hosting.h"
#include "platform/core/Twips.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>
#include <limits>

namespace controls {

using platform::nearestIntClamped;
using platform::pixelsToTwips;

namespace {

// A picture that is absent or of another type gives a null pixmap, which clears the label when
// shown and is left out by WriteProperties.
QPixmap readPicture(const PropertyBag &bag, const QString &name)
{
    const QVariant *v = bag.find(name);
    if (!v)
        return {};
    if (v->canConvert<QPixmap>())
        return v->value<QPixmap>();
    if (v->canConvert<QImage>())
        return QPixmap::fromImage(v->value<QImage>());
    return {};
}

} // namespace

GraphicButton::GraphicButton(QWidget *parent)
    : QWidget(parent)
{
    installControlAccessibility();
    m_bouton = new detail::BoutonButton(this);
    m_bouton->setObjectName(QStringLiteral("Bouton"));
    // Enter in a dialog must not reach this button: it plays no part in a press.
    m_bouton->setAutoDefault(false);
    m_bouton->setDefault(false);
    // Every press is seen through this filter; the control itself handles no key or mouse event.
    m_bouton->installEventFilter(this);
    // Focus given to the control lands on the inner button, where the space bar is handled.
    setFocusProxy(m_bouton);

    // Created after Bouton, so it lies over it. It lets the mouse through
    // instead of being disabled, which would grey its picture.
    m_picBouton = new QLabel(this);
    m_picBouton->setObjectName(QStringLiteral("PicBouton"));
    m_picBouton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picBouton->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picBouton->setAutoFillBackground(false);

    // Remembers the left position the control starts with; it is the default for ImageLeft when
    // properties are read and written.
    m_initialImageLeft = int(m_faceLeft);
    placeFace();
    applyColor();
}

void GraphicButton::changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

// --- face ---------------------------------------------------------------

void GraphicButton::placeFace()
{
    m_picBouton->setGeometry(
        platform::twipsRectToPixels(double(m_faceLeft), double(m_faceTop), FaceSizeTwips, FaceSizeTwips));
}

void GraphicButton::showRestPicture()
{
    // Asks for the effective state, so the disabled picture also shows when the host has disabled
    // the whole control or a window around it.
    m_picBouton->setPixmap(m_bouton->isEnabled() ? m_activePicture[0] : m_activePicture[2]);
}

// Adds to the current position instead of computing it afresh. The left edge is never recomputed
// elsewhere, so an unpaired call would leave the face displaced for good.
void GraphicButton::moveFace(int dxTwips, int dyTwips)
{
    m_faceLeft += dxTwips;
    m_faceTop += dyTwips;
    placeFace();
}

void GraphicButton::SetPictureDown()
{
    m_picBouton->setPixmap(m_activePicture[1]);
    moveFace(PressShiftTwips, PressShiftTwips);
}

void GraphicButton::SetPictureUp()
{
    showRestPicture();
    moveFace(-PressShiftTwips, -PressShiftTwips);
}

void GraphicButton::SetPictureDisabled()
{
    m_picBouton->setPixmap(m_activePicture[2]);
    moveFace(-PressShiftTwips, -PressShiftTwips);
}

void GraphicButton::resizeStep()
{
    m_bouton->setGeometry(rect());
    const double heightTwips = pixelsToTwips(m_bouton->height());
    // Centres the face vertically: a control 120 twips taller than the face gets a top of 60. In
    // one lower than the face the top is negative, and the face is cut evenly above and below.
    m_imageTop = nearestIntClamped((heightTwips - FaceSizeTwips) / 2.0);
    // Sets the top outright but leaves the left edge alone, because that is a property the host
    // chooses through ImageLeft.
    m_faceTop = m_imageTop;
    placeFace();
}

// Runs where the control's own surface is exposed (show, resize, enabled
// change), not on every repaint: Qt repaints the parent whenever Bouton
// repaints during a press, which would wipe the down picture.
void GraphicButton::paintStep()
{
    resizeStep();
    showRestPicture();
}

void GraphicButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    paintStep();
}

void GraphicButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    paintStep();
}

void GraphicButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Must come before paintStep: the press is undone by a relative move, and if the top had
        // already been centred again, that move would leave it one shift off.
        if (!isEnabled())
            abandonPress();
        // Also needed on enabling, since the rest picture depends on the enabled state.
        paintStep();
    } else if (event->type() == QEvent::PaletteChange && platform::isSystemColor(m_color)) {
        // Only a system colour depends on the palette; a fixed colour stays as it is. The new
        // palette goes to the inner button, so this does not trigger itself again.
        applyColor();
    }
    QWidget::changeEvent(event);
}

// --- presses ------------------------------------------------------------

// A press whose release can no longer come: put the face back where it was
// and forget the press, so the next press starts clean and the face does not
// drift.
void GraphicButton::abandonPress()
{
    // Several events can end the same press, such as a loss of focus followed by hiding. Only the
    // first finds a flag set; without this test each further one would shift the face again.
    if (!m_keyPressed && !m_mousePressed)
        return;
    m_keyPressed = false;
    m_mousePressed = false;
    SetPictureUp();
}

// A whole press in one step: there is no down phase, so neither the flags nor the face change. It
// is refused during a real press, which will raise its own Click on release.
void GraphicButton::pressFromAccessibility()
{
    if (!m_bouton->isEnabled() || m_keyPressed || m_mousePressed)
        return;
    emit Click();
}

bool GraphicButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bouton)
        return handleBoutonEvent(event);
    return QWidget::eventFilter(watched, event);
}

// Returns true only when a Click handler destroyed the button, so that Qt
// stops delivering the event to it.
bool GraphicButton::handleBoutonEvent(QEvent *event)
{
    auto raiseClick = [this] {
        // The handler may delete this control, and the inner button with it. The guarded pointer
        // lives on the stack, so it can be tested afterwards without touching any member.
        const QPointer<QWidget> alive(m_bouton);
        emit Click();
        return alive.isNull();
    };

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            break; // a held space is one press
        // Together with the mouse test below, this keeps at most one flag set: a press begun by
        // key ignores the mouse button, and the other way round. The face is thus shifted once at
        // a time.
        if (key->key() == Qt::Key_Space && !m_keyPressed && !m_mousePressed) {
            SetPictureDown();
            m_keyPressed = true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            break;
        if (key->key() == Qt::Key_Space && m_keyPressed && !m_mousePressed) {
            // The press is closed completely before Click is raised. A handler that opens a dialog
            // takes the focus away, and the FocusOut must then find no press to undo; a handler
            // that deletes the control leaves nothing to do after it.
            m_keyPressed = false;
            SetPictureUp();
            return raiseClick();
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Qt turns the second press of a double click into the double-click
        // event; it is a press like any other.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !m_keyPressed) {
            SetPictureDown();
            m_mousePressed = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The flag is tested so that a release without a press seen here, for instance after the
        // press was abandoned, raises no Click.
        if (mouse->button() == Qt::LeftButton && m_mousePressed && !m_keyPressed) {
            m_mousePressed = false;
            SetPictureUp();
            // Both edges count: a release at x = width is inside.
            const double x = mouse->position().x() * platform::TwipsPerPixel;
            const double y = mouse->position().y() * platform::TwipsPerPixel;
            const double w = pixelsToTwips(m_bouton->width());
            const double h = pixelsToTwips(m_bouton->height());
            // Qt keeps sending mouse events to the pressed widget even outside it, so the place
            // must be tested. A release elsewhere puts the face back but raises no Click, which
            // lets the user change their mind.
            if (x >= 0 && x <= w && y >= 0 && y <= h)
                return raiseClick();
        }
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide: abandonPress(); break;
    case QEvent::EnabledChange:
        // Enabling needs nothing here; only a button that becomes disabled can lose its release.
        if (!m_bouton->isEnabled())
            abandonPress();
        break;
    default: break;
    }
    // The event goes on to the push button, which still does its own handling of focus and keys.
    return false;
}

// --- properties ---------------------------------------------------------

bool GraphicButton::Enabled() const
{
    // Reports the button's own setting, not the effective state: it stays true while only the host
    // or the control around it is disabled. WriteProperties therefore does not store a passing
    // state of the window.
    return m_bouton->isEnabledTo(this);
}

void GraphicButton::Enabled(bool New_Enabled)
{
    m_bouton->setEnabled(New_Enabled);
    changed("Enabled");
    showRestPicture();
}

QFont GraphicButton::Font() const
{
    return m_bouton->font();
}

// Used when stored properties are read. Setting even an equal font would mark it as the button's
// own, and later font changes of the host would no longer reach it.
void GraphicButton::setBoutonFont(const QFont &font)
{
    // An unchanged font stays inherited from the host.
    if (!(font == m_bouton->font()) || m_bouton->testAttribute(Qt::WA_SetFont))
        m_bouton->setFont(font);
}

void GraphicButton::Font(const QFont &New_Font)
{
    m_bouton->setFont(New_Font);
    changed("Font");
}

void GraphicButton::applyColor()
{
    QPalette pal = m_bouton->palette();
    QColor colour = platform::fromWinColor(m_color, palette());
    // A colour that cannot be resolved falls back to the button colour of the control's palette.
    if (!colour.isValid())
        colour = palette().color(QPalette::Button);
    pal.setColor(QPalette::Button, colour);
    m_bouton->setPalette(pal);
}

void GraphicButton::Color(platform::WinColor New_Color)
{
    m_color = New_Color;
    applyColor();
    changed("Color");
}

bool GraphicButton::FontBold() const
{
    return m_bouton->font().bold();
}

void GraphicButton::FontBold(bool New_FontBold)
{
    // The single-attribute setters work on a copy of the whole font, so the other attributes keep
    // their values.
    QFont f = m_bouton->font();
    f.setBold(New_FontBold);
    m_bouton->setFont(f);
    changed("FontBold");
}

bool GraphicButton::FontItalic() const
{
    return m_bouton->font().italic();
}

void GraphicButton::FontItalic(bool New_FontItalic)
{
    QFont f = m_bouton->font();
    f.setItalic(New_FontItalic);
    m_bouton->setFont(f);
    changed("FontItalic");
}

QString GraphicButton::FontName() const
{
    return m_bouton->font().family();
}

void GraphicButton::FontName(const QString &New_FontName)
{
    // An empty name keeps the present family, yet the change is still announced.
    if (!New_FontName.isEmpty()) {
        QFont f = m_bouton->font();
        f.setFamily(New_FontName);
        m_bouton->setFont(f);
    }
    changed("FontName");
}

float GraphicButton::FontSize() const
{
    return float(m_bouton->font().pointSizeF());
}

void GraphicButton::FontSize(float New_FontSize)
{
    // Zero, negative, infinite and NaN sizes are ignored, because Qt accepts only point sizes
    // above zero; PropertyChanged is emitted all the same.
    if (std::isfinite(New_FontSize) && New_FontSize > 0) {
        QFont f = m_bouton->font();
        f.setPointSizeF(New_FontSize);
        m_bouton->setFont(f);
    }
    changed("FontSize");
}

bool GraphicButton::FontStrikethru() const
{
    return m_bouton->font().strikeOut();
}

void GraphicButton::FontStrikethru(bool New_FontStrikethru)
{
    QFont f = m_bouton->font();
    f.setStrikeOut(New_FontStrikethru);
    m_bouton->setFont(f);
    changed("FontStrikethru");
}

QString GraphicButton::ToolTip() const
{
    return m_bouton->toolTip();
}

void GraphicButton::ToolTip(const QString &vNewValue)
{
    m_bouton->setToolTip(vNewValue);
    // The accessible name is taken from the tool tip first, so a new tip is a new name. The event
    // is built only when an assistive tool is listening.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(m_bouton, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    changed("ToolTip");
}

void GraphicButton::PictureUp(const QPixmap &vNewPicUp)
{
    m_activePicture[0] = vNewPicUp;
    // Shows the new picture but also shifts the face as at the end of a press, though none took
    // place.
    SetPictureUp();
    changed("PictureUp");
    // Takes back the horizontal part of that shift: a left edge of 100 and a shift of 15 give 85,
    // then 100 again. The setter also announces ImageLeft. The top is centred again by the next
    // resizeStep.
    ImageLeft(nearestIntClamped(double(m_faceLeft) + PressShiftTwips));
}

void GraphicButton::PictureDown(const QPixmap &vNewPicDown)
{
    m_activePicture[1] = vNewPicDown;
    // The label is not touched; the picture appears with the next press.
    changed("PictureDown");
}

void GraphicButton::PictureDisabled(const QPixmap &vNewPicDisabled)
{
    m_activePicture[2] = vNewPicDisabled;
    changed("PictureDisabled");
    showRestPicture();
}

QString GraphicButton::Caption() const
{
    return m_bouton->text();
}

void GraphicButton::Caption(const QString &New_Caption)
{
    m_bouton->setText(New_Caption);
    changed("Caption");
}

int GraphicButton::ImageLeft()
{
    // Reading has a side effect: the button is fitted to the control and the face centred again.
    // Hence this getter is not const.
    resizeStep();
    return nearestIntClamped(double(m_faceLeft));
}

void GraphicButton::ImageLeft(int NewLeft)
{
    m_faceLeft = NewLeft;
    placeFace();
    changed("ImageLeft");
}

// --- stored form --------------------------------------------------------

void GraphicButton::InitProperties()
{
    Caption(objectName());
}

void GraphicButton::ReadProperties(const PropertyBag &bag)
{
    // Set directly on the button, so no PropertyChanged is emitted for it, unlike the values below
    // that go through their setters.
    m_bouton->setEnabled(bag.read<bool>(QStringLiteral("Enabled"), true));
    if (const QVariant *f = bag.find(QStringLiteral("Font")); f && f->canConvert<QFont>())
        Font(f->value<QFont>());
    m_color = bag.read<uint>(QStringLiteral("Color"), DefaultColor);
    applyColor();

    // The single attributes come after "Font" and override it.
    QFont font = m_bouton->font();
    // A missing key counts as false: a bold "Font" without a "FontBold" entry ends up not bold.
    // Family and size differ, as their missing values leave the font alone.
    font.setBold(bag.read<bool>(QStringLiteral("FontBold"), false));
    font.setItalic(bag.read<bool>(QStringLiteral("FontItalic"), false));
    const QString name = bag.read<QString>(QStringLiteral("FontName"), QString());
    if (!name.isEmpty())
        font.setFamily(name);
    const double size = bag.read<double>(QStringLiteral("FontSize"), 0.0);
    // The upper bound is there because FontSize hands the size out as a float, where a larger
    // value would not fit.
    if (std::isfinite(size) && size > 0 && size <= double(std::numeric_limits<float>::max()))
        font.setPointSizeF(size);
    font.setStrikeOut(bag.read<bool>(QStringLiteral("FontStrikethru"), false));
    setBoutonFont(font);

    m_bouton->setToolTip(bag.read<QString>(QStringLiteral("ToolTip"), QString()));
    PictureUp(readPicture(bag, QStringLiteral("PictureUp")));
    PictureDown(readPicture(bag, QStringLiteral("PictureDown")));
    PictureDisabled(readPicture(bag, QStringLiteral("PictureDisabled")));
    // Without a stored caption the object name is shown, the same default that WriteProperties
    // compares with.
    Caption(bag.read<QString>(QStringLiteral("Caption"), objectName()));
    // Comes after PictureUp, which moves the face, so that the stored position has the last word.
    ImageLeft(bag.read<int>(QStringLiteral("ImageLeft"), m_initialImageLeft));
}

void GraphicButton::WriteProperties(PropertyBag &bag)
{
    bag.write<bool>(QStringLiteral("Enabled"), Enabled(), true);
    // The font is written only when fontToStore yields one.
    if (const auto f = fontToStore(*this, *m_bouton))
        bag.writeAlways(QStringLiteral("Font"), *f);
    bag.write<uint>(QStringLiteral("Color"), m_color, DefaultColor);
    bag.write<bool>(QStringLiteral("FontBold"), FontBold(), false);
    bag.write<bool>(QStringLiteral("FontItalic"), FontItalic(), false);
    bag.write<QString>(QStringLiteral("FontName"), FontName(), QString());
    bag.write<float>(QStringLiteral("FontSize"), FontSize(), 0.0f);
    bag.write<bool>(QStringLiteral("FontStrikethru"), FontStrikethru(), false);
    bag.write<QString>(QStringLiteral("ToolTip"), ToolTip(), QString());
    // The order must follow the indexes of m_activePicture: 0 up, 1 down, 2 disabled.
    const QString pictureNames[] = {QStringLiteral("PictureUp"), QStringLiteral("PictureDown"),
                                    QStringLiteral("PictureDisabled")};
    for (int i = 0; i < 3; ++i) {
        if (!m_activePicture[i].isNull())
            bag.writeAlways(pictureNames[i], m_activePicture[i]);
    }
    bag.write<QString>(QStringLiteral("Caption"), Caption(), objectName());
    bag.write<int>(QStringLiteral("ImageLeft"), ImageLeft(), m_initialImageLeft);
}

} // namespace controls
