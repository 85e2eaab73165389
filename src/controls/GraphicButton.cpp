#include "controls/GraphicButton.h"

#include "controls/ControlAccessibility.h"
#include "controls/Hosting.h"
#include "platform/Twips.h"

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
    Bouton = new detail::BoutonButton(this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    // Enter in a dialog must not reach this button: it plays no part in a press.
    Bouton->setAutoDefault(false);
    Bouton->setDefault(false);
    Bouton->installEventFilter(this);
    setFocusProxy(Bouton);

    // Created after Bouton, so it lies over it. It lets the mouse through
    // instead of being disabled, which would grey its picture.
    PicBouton = new QLabel(this);
    PicBouton->setObjectName(QStringLiteral("PicBouton"));
    PicBouton->setAttribute(Qt::WA_TransparentForMouseEvents);
    PicBouton->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicBouton->setAutoFillBackground(false);

    InitialImageLeft = int(m_faceLeft);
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
    PicBouton->setGeometry(platform::twipsRectToPixels(double(m_faceLeft), double(m_faceTop),
                                                       FaceSizeTwips, FaceSizeTwips));
}

void GraphicButton::showRestPicture()
{
    PicBouton->setPixmap(Bouton->isEnabled() ? ActivePicture[0] : ActivePicture[2]);
}

void GraphicButton::moveFace(int dxTwips, int dyTwips)
{
    m_faceLeft += dxTwips;
    m_faceTop += dyTwips;
    placeFace();
}

void GraphicButton::SetPictureDown()
{
    PicBouton->setPixmap(ActivePicture[1]);
    moveFace(PressShiftTwips, PressShiftTwips);
}

void GraphicButton::SetPictureUp()
{
    showRestPicture();
    moveFace(-PressShiftTwips, -PressShiftTwips);
}

void GraphicButton::SetPictureDisabled()
{
    PicBouton->setPixmap(ActivePicture[2]);
    moveFace(-PressShiftTwips, -PressShiftTwips);
}

void GraphicButton::resizeStep()
{
    Bouton->setGeometry(rect());
    const double heightTwips = pixelsToTwips(Bouton->height());
    ImageTop = nearestIntClamped((heightTwips - FaceSizeTwips) / 2.0);
    m_faceTop = ImageTop;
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
        if (!isEnabled())
            abandonPress();
        paintStep();
    } else if (event->type() == QEvent::PaletteChange && platform::isSystemColor(m_color)) {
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
    if (!KeyPressed && !MousePressed)
        return;
    KeyPressed = false;
    MousePressed = false;
    SetPictureUp();
}

void GraphicButton::pressFromAccessibility()
{
    if (!Bouton->isEnabled() || KeyPressed || MousePressed)
        return;
    emit Click();
}

bool GraphicButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Bouton)
        return handleBoutonEvent(event);
    return QWidget::eventFilter(watched, event);
}

// Returns true only when a Click handler destroyed the button, so that Qt
// stops delivering the event to it.
bool GraphicButton::handleBoutonEvent(QEvent *event)
{
    auto raiseClick = [this] {
        const QPointer<QWidget> alive(Bouton);
        emit Click();
        return alive.isNull();
    };

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            break; // a held space is one press
        if (key->key() == Qt::Key_Space && !KeyPressed && !MousePressed) {
            SetPictureDown();
            KeyPressed = true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            break;
        if (key->key() == Qt::Key_Space && KeyPressed && !MousePressed) {
            KeyPressed = false;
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
        if (mouse->button() == Qt::LeftButton && !KeyPressed) {
            SetPictureDown();
            MousePressed = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && MousePressed && !KeyPressed) {
            MousePressed = false;
            SetPictureUp();
            // Both edges count: a release at x = width is inside.
            const double x = mouse->position().x() * platform::TwipsPerPixel;
            const double y = mouse->position().y() * platform::TwipsPerPixel;
            const double w = pixelsToTwips(Bouton->width());
            const double h = pixelsToTwips(Bouton->height());
            if (x >= 0 && x <= w && y >= 0 && y <= h)
                return raiseClick();
        }
        break;
    }
    case QEvent::FocusOut:
    case QEvent::Hide:
        abandonPress();
        break;
    case QEvent::EnabledChange:
        if (!Bouton->isEnabled())
            abandonPress();
        break;
    default:
        break;
    }
    return false;
}

// --- properties ---------------------------------------------------------

bool GraphicButton::Enabled() const
{
    return Bouton->isEnabledTo(this);
}

void GraphicButton::Enabled(bool New_Enabled)
{
    Bouton->setEnabled(New_Enabled);
    changed("Enabled");
    showRestPicture();
}

QFont GraphicButton::Font() const
{
    return Bouton->font();
}

void GraphicButton::setBoutonFont(const QFont &font)
{
    // An unchanged font stays inherited from the host.
    if (!(font == Bouton->font()) || Bouton->testAttribute(Qt::WA_SetFont))
        Bouton->setFont(font);
}

void GraphicButton::Font(const QFont &New_Font)
{
    Bouton->setFont(New_Font);
    changed("Font");
}

void GraphicButton::applyColor()
{
    QPalette pal = Bouton->palette();
    QColor colour = platform::fromWinColor(m_color, palette());
    if (!colour.isValid())
        colour = palette().color(QPalette::Button);
    pal.setColor(QPalette::Button, colour);
    Bouton->setPalette(pal);
}

void GraphicButton::Color(platform::WinColor New_Color)
{
    m_color = New_Color;
    applyColor();
    changed("Color");
}

bool GraphicButton::FontBold() const
{
    return Bouton->font().bold();
}

void GraphicButton::FontBold(bool New_FontBold)
{
    QFont f = Bouton->font();
    f.setBold(New_FontBold);
    Bouton->setFont(f);
    changed("FontBold");
}

bool GraphicButton::FontItalic() const
{
    return Bouton->font().italic();
}

void GraphicButton::FontItalic(bool New_FontItalic)
{
    QFont f = Bouton->font();
    f.setItalic(New_FontItalic);
    Bouton->setFont(f);
    changed("FontItalic");
}

QString GraphicButton::FontName() const
{
    return Bouton->font().family();
}

void GraphicButton::FontName(const QString &New_FontName)
{
    if (!New_FontName.isEmpty()) {
        QFont f = Bouton->font();
        f.setFamily(New_FontName);
        Bouton->setFont(f);
    }
    changed("FontName");
}

float GraphicButton::FontSize() const
{
    return float(Bouton->font().pointSizeF());
}

void GraphicButton::FontSize(float New_FontSize)
{
    if (std::isfinite(New_FontSize) && New_FontSize > 0) {
        QFont f = Bouton->font();
        f.setPointSizeF(New_FontSize);
        Bouton->setFont(f);
    }
    changed("FontSize");
}

bool GraphicButton::FontStrikethru() const
{
    return Bouton->font().strikeOut();
}

void GraphicButton::FontStrikethru(bool New_FontStrikethru)
{
    QFont f = Bouton->font();
    f.setStrikeOut(New_FontStrikethru);
    Bouton->setFont(f);
    changed("FontStrikethru");
}

QString GraphicButton::ToolTip() const
{
    return Bouton->toolTip();
}

void GraphicButton::ToolTip(const QString &vNewValue)
{
    Bouton->setToolTip(vNewValue);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(Bouton, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    changed("ToolTip");
}

void GraphicButton::PictureUp(const QPixmap &vNewPicUp)
{
    ActivePicture[0] = vNewPicUp;
    SetPictureUp();
    changed("PictureUp");
    ImageLeft(nearestIntClamped(double(m_faceLeft) + PressShiftTwips));
}

void GraphicButton::PictureDown(const QPixmap &vNewPicDown)
{
    ActivePicture[1] = vNewPicDown;
    changed("PictureDown");
}

void GraphicButton::PictureDisabled(const QPixmap &vNewPicDisabled)
{
    ActivePicture[2] = vNewPicDisabled;
    changed("PictureDisabled");
    showRestPicture();
}

QString GraphicButton::Caption() const
{
    return Bouton->text();
}

void GraphicButton::Caption(const QString &New_Caption)
{
    Bouton->setText(New_Caption);
    changed("Caption");
}

int GraphicButton::ImageLeft()
{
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
    Bouton->setEnabled(bag.read<bool>(QStringLiteral("Enabled"), true));
    if (const QVariant *f = bag.find(QStringLiteral("Font")); f && f->canConvert<QFont>())
        Font(f->value<QFont>());
    m_color = bag.read<uint>(QStringLiteral("Color"), DefaultColor);
    applyColor();

    // The single attributes come after "Font" and override it.
    QFont font = Bouton->font();
    font.setBold(bag.read<bool>(QStringLiteral("FontBold"), false));
    font.setItalic(bag.read<bool>(QStringLiteral("FontItalic"), false));
    const QString name = bag.read<QString>(QStringLiteral("FontName"), QString());
    if (!name.isEmpty())
        font.setFamily(name);
    const double size = bag.read<double>(QStringLiteral("FontSize"), 0.0);
    if (std::isfinite(size) && size > 0 && size <= double(std::numeric_limits<float>::max()))
        font.setPointSizeF(size);
    font.setStrikeOut(bag.read<bool>(QStringLiteral("FontStrikethru"), false));
    setBoutonFont(font);

    Bouton->setToolTip(bag.read<QString>(QStringLiteral("ToolTip"), QString()));
    PictureUp(readPicture(bag, QStringLiteral("PictureUp")));
    PictureDown(readPicture(bag, QStringLiteral("PictureDown")));
    PictureDisabled(readPicture(bag, QStringLiteral("PictureDisabled")));
    Caption(bag.read<QString>(QStringLiteral("Caption"), objectName()));
    ImageLeft(bag.read<int>(QStringLiteral("ImageLeft"), InitialImageLeft));
}

void GraphicButton::WriteProperties(PropertyBag &bag)
{
    bag.write<bool>(QStringLiteral("Enabled"), Enabled(), true);
    if (const auto f = fontToStore(*this, *Bouton))
        bag.writeAlways(QStringLiteral("Font"), *f);
    bag.write<uint>(QStringLiteral("Color"), m_color, DefaultColor);
    bag.write<bool>(QStringLiteral("FontBold"), FontBold(), false);
    bag.write<bool>(QStringLiteral("FontItalic"), FontItalic(), false);
    bag.write<QString>(QStringLiteral("FontName"), FontName(), QString());
    bag.write<float>(QStringLiteral("FontSize"), FontSize(), 0.0f);
    bag.write<bool>(QStringLiteral("FontStrikethru"), FontStrikethru(), false);
    bag.write<QString>(QStringLiteral("ToolTip"), ToolTip(), QString());
    const QString pictureNames[] = {QStringLiteral("PictureUp"), QStringLiteral("PictureDown"),
                                    QStringLiteral("PictureDisabled")};
    for (int i = 0; i < 3; ++i) {
        if (!ActivePicture[i].isNull())
            bag.writeAlways(pictureNames[i], ActivePicture[i]);
    }
    bag.write<QString>(QStringLiteral("Caption"), Caption(), objectName());
    bag.write<int>(QStringLiteral("ImageLeft"), ImageLeft(), InitialImageLeft);
}

} // namespace controls
