#pragma once
// Accessible interfaces of the controls (internal to the controls).
//
// ProgressBar reports a progress bar with its value and bounds; Label3D a
// static text named by its caption, without its two inner copies; the inner
// button of GraphicButton a push button named by the tool tip (the caption
// when there is none, else the accessible name the host window gave the
// GraphicButton) whose Press action completes a press (Click);
// SelectionSlider a slider whose value set through the value interface is a
// user's move (Scroll, then Change). A top-level window built on a plain
// QWidget reports a window (Qt would report a client area).

#include <QPushButton>

class QAccessibleInterface;

namespace controls::detail {

// GraphicButton's inner button; its own class only so that the accessible
// factory can tell it from other push buttons.
class BoutonButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

QAccessibleInterface *controlAccessibleFactory(const QString &className, QObject *object);

} // namespace controls::detail
