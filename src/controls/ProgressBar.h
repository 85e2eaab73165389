#pragma once
// The program's progress bar: a horizontal or vertical bar that shows where
// `Value` lies between `Min` and `Max`, filled from the left (or from the
// bottom) in the fore colour, with the percentage centred on the bar. The
// text takes the back colour over the filled part and the fore colour over
// the rest, so it changes colour exactly at the edge of the fill.
//
// The bar draws itself in pixels inside its frame (BorderStyle 1: a single
// line; 0: none). Every setter except Orientation and BorderStyle repaints
// before it returns (repaint(), not update()), so a caller that sets Value in
// a long loop sees the bar without letting events run. Every setter ends by
// emitting PropertyChanged with the persisted name of its property.
//
// Hosts create and place it in code; its stored form is a PropertyBag
// (ReadProperties / WriteProperties). UI thread only.

#include "controls/PropertyBag.h"
#include "platform/WinColor.h"
#include "platform/core/ErrorCode.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace controls {

class ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE BackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE ForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE Font)
    Q_PROPERTY(float Value READ Value WRITE Value)
    Q_PROPERTY(float Min READ Min WRITE Min)
    Q_PROPERTY(float Max READ Max WRITE Max)
    Q_PROPERTY(int Orientation READ Orientation WRITE Orientation)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE BorderStyle)

public:
    static constexpr platform::WinColor DefaultBackColor = platform::syscolor::ButtonFace;
    static constexpr platform::WinColor DefaultForeColor = 0x00FF0000u; // blue
    static constexpr float DefaultValue = 0.5f;
    static constexpr float DefaultMin = 0.0f;
    static constexpr float DefaultMax = 1.0f;
    static constexpr int DefaultOrientation = 0;
    static constexpr int DefaultBorderStyle = 1;

    explicit ProgressBar(QWidget *parent = nullptr);

    // Colour numbers (0x00BBGGRR or a system colour).
    platform::WinColor BackColor() const { return m_backColor; }
    void BackColor(platform::WinColor New_BackColor);
    platform::WinColor ForeColor() const { return m_foreColor; }
    void ForeColor(platform::WinColor New_ForeColor);

    // The font of the text; the host's font until one is set.
    QFont Font() const { return font(); }
    void Font(const QFont &New_Font);

    // Stored as given, never checked against the bounds.
    float Value() const { return m_value; }
    void Value(float New_Value);

    // Error 380 (nothing changes) when New_Min is above Max, or New_Max below
    // Min. Equal bounds are accepted: the bar then shows its back colour only.
    float Min() const { return m_min; }
    platform::Status Min(float New_Min);
    float Max() const { return m_max; }
    platform::Status Max(float New_Max);

    // 0 = horizontal, anything else = vertical (filled from the bottom). Every
    // assignment swaps the control's width and height, whatever the values.
    int Orientation() const { return m_orientation; }
    void Orientation(int New_Orientation);

    // 0 = no frame, 1 = a single line. Outside 16 bits: error 6; another
    // 16-bit value: error 380. Nothing changes on an error.
    int BorderStyle() const { return m_borderStyle; }
    platform::Status BorderStyle(int New_BorderStyle);

    // Repaints now; the bar is drawn when it returns.
    void Refresh();

    // The stored form, in the order BackColor, ForeColor, Font, Value, Min,
    // Max, Orientation, BorderStyle, OLEDragMode, OLEDropMode. Loading sets
    // the values directly: no setter runs, no signal, no width/height swap (a
    // vertical bar is stored with its vertical shape). An unusable stored
    // value is skipped and its error number returned (the first one).
    platform::Status ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // What one paint draws on a surface of `innerSize` pixels. `blank` means
    // the whole surface in the back colour without text (equal bounds, or a
    // fraction that is no finite 32-bit float).
    struct Picture {
        bool blank = false;
        float frac = 0.0f;
        QString text;
        QRect filled; // fore colour, text in the back colour
        QRect rest;   // back colour, text in the fore colour
    };
    static Picture layout(float value, float min, float max, int orientation, QSize innerSize);

    // The "#0%" text of a fraction: frac x 100 rounded halves away from zero.
    static QString percentText(float frac);

    // The drawing surface inside the frame, in the control's pixels.
    QRect innerRect() const;

signals:
    void PropertyChanged(const QString &name);
    // The surface's input, in Qt terms (positions in the surface's pixels).
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyPress(const QString &text);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed(const char *name);
    void notifyValueChanged();

    platform::WinColor m_backColor = DefaultBackColor;
    platform::WinColor m_foreColor = DefaultForeColor;
    int m_orientation = DefaultOrientation;
    float m_value = DefaultValue;
    float m_min = DefaultMin;
    float m_max = DefaultMax;
    int m_borderStyle = DefaultBorderStyle;
    // Carried between the stored form and the surface; they do nothing.
    int m_oleDragMode = 0;
    int m_oleDropMode = 0;
};

} // namespace controls
