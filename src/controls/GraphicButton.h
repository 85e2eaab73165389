#pragma once
// The program's picture push button.
//
// An inner push button `Bouton` fills the control and carries the caption,
// font, colour, tool tip, enabled state and keyboard focus. The face
// `PicBouton` (240 x 240 twips, its picture at its top left) lies over it and
// lets the mouse through. The face shows the up picture at rest, the down
// picture while the button is held (moved 15 twips right and down), and the
// disabled picture while the button is disabled.
//
// A press is made with the space key or the left mouse button; the two
// exclude each other. `Click` is emitted when a press completes: on the
// space key's release, or on the left button's release inside the button
// (both edges included). Auto-repeated keys are ignored; a double click
// counts as a second press. A press that loses its release (focus lost,
// button disabled or hidden) is abandoned: the face comes back up, no Click.
// QAbstractButton::clicked is not used; Enter does nothing.
//
// Face positions are kept in twips and become pixels (nearest) only where
// the face is placed. Every setter ends by emitting PropertyChanged with the
// persisted name. UI thread only.

#include "controls/PropertyBag.h"
#include "platform/WinColor.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace controls {

class GraphicButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE Enabled)
    Q_PROPERTY(QFont Font READ Font WRITE Font)
    Q_PROPERTY(uint Color READ Color WRITE Color)
    Q_PROPERTY(bool FontBold READ FontBold WRITE FontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE FontItalic)
    Q_PROPERTY(QString FontName READ FontName WRITE FontName)
    Q_PROPERTY(float FontSize READ FontSize WRITE FontSize)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE FontStrikethru)
    Q_PROPERTY(QString ToolTip READ ToolTip WRITE ToolTip)
    Q_PROPERTY(QPixmap PictureUp READ PictureUp WRITE PictureUp)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE PictureDown)
    Q_PROPERTY(QPixmap PictureDisabled READ PictureDisabled WRITE PictureDisabled)
    Q_PROPERTY(QString Caption READ Caption WRITE Caption)
    Q_PROPERTY(int ImageLeft READ ImageLeft WRITE ImageLeft)

public:
    static constexpr int FaceSizeTwips = 240;
    static constexpr int DesignFaceLeftTwips = 120;
    static constexpr int DesignFaceTopTwips = 240;
    static constexpr int PressShiftTwips = 15;
    static constexpr platform::WinColor DefaultColor = platform::syscolor::HighlightText;

    explicit GraphicButton(QWidget *parent = nullptr);

    // Bouton's own enabled state. The face shows the up picture while
    // Bouton is enabled (also through its host), else the disabled one.
    bool Enabled() const;
    void Enabled(bool New_Enabled);

    QFont Font() const;
    void Font(const QFont &New_Font);

    // Bouton's back colour, a colour number.
    platform::WinColor Color() const { return m_color; }
    void Color(platform::WinColor New_Color);

    // Single attributes of Bouton's font. An empty name or a size that is
    // not above 0 leaves the family or size as it is.
    bool FontBold() const;
    void FontBold(bool New_FontBold);
    bool FontItalic() const;
    void FontItalic(bool New_FontItalic);
    QString FontName() const;
    void FontName(const QString &New_FontName);
    float FontSize() const;
    void FontSize(float New_FontSize);
    bool FontStrikethru() const;
    void FontStrikethru(bool New_FontStrikethru);

    // Face moves: down shows the down picture and moves 15 twips right and
    // down; up shows the up (or disabled) picture and moves 15 twips left and
    // up; disabled shows the disabled picture and moves left and up.
    void SetPictureDown();
    void SetPictureUp();
    void SetPictureDisabled();

    QString ToolTip() const;
    void ToolTip(const QString &vNewValue);

    // The up picture's setter also shows it (SetPictureUp) and then sets
    // ImageLeft to the face's left + 15, so the face keeps its left and ends
    // 15 twips higher until the next resize or show.
    QPixmap PictureUp() const { return m_activePicture[0]; }
    void PictureUp(const QPixmap &vNewPicUp);
    QPixmap PictureDown() const { return m_activePicture[1]; }
    void PictureDown(const QPixmap &vNewPicDown);
    QPixmap PictureDisabled() const { return m_activePicture[2]; }
    void PictureDisabled(const QPixmap &vNewPicDisabled);

    QString Caption() const;
    void Caption(const QString &New_Caption);

    // The face's left in twips. Reading it also re-centres the face
    // vertically (the resize step).
    int ImageLeft();
    void ImageLeft(int NewLeft);

    // A new instance placed by a host: the caption becomes the instance name.
    void InitProperties();

    // The stored form, in the order Enabled, Font, Color, FontBold,
    // FontItalic, FontName, FontSize, FontStrikethru, ToolTip, PictureUp,
    // PictureDown, PictureDisabled, Caption, ImageLeft. "Enabled", "Color"
    // and the single font attributes (which override "Font") are applied to
    // Bouton directly; the rest through their setters. "Caption" defaults to
    // the instance name (objectName()), so picture-only buttons store "".
    void ReadProperties(const PropertyBag &bag);
    // Not const: it reads ImageLeft, which re-centres the face.
    void WriteProperties(PropertyBag &bag);

signals:
    void Click();
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class GraphicButtonAccessible;

    void changed(const char *name);
    void placeFace();
    void showRestPicture();
    void moveFace(int dxTwips, int dyTwips);
    void resizeStep();
    void paintStep();
    void abandonPress();
    void applyColor();
    void setBoutonFont(const QFont &font);
    void pressFromAccessibility();
    bool handleBoutonEvent(QEvent *event);

    QPushButton *m_bouton = nullptr;
    QLabel *m_picBouton = nullptr;
    // 0 = up, 1 = down, 2 = disabled.
    std::array<QPixmap, 3> m_activePicture;

    int m_initialImageLeft = DesignFaceLeftTwips;
    int m_imageTop = DesignFaceTopTwips;
    bool m_keyPressed = false;
    bool m_mousePressed = false;

    // Twips; 64-bit so that repeated 15-twip moves never overflow.
    std::int64_t m_faceLeft = DesignFaceLeftTwips;
    std::int64_t m_faceTop = DesignFaceTopTwips;
    platform::WinColor m_color = DefaultColor;
};

} // namespace controls
