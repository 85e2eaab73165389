#pragma once
// A slider that also shows a selection on its groove and tells a user's
// moves from the program's.
//
// Selection: SelStart and SelLength (in the slider's units) are kept as
// set, also when they reach beyond a Max set later; the selection is
// painted on the groove (clipped to the range) while SelectRange is true.
//
// TickFrequency: the spacing of the tick marks; 0 shows none (Qt would
// otherwise choose its own spacing). The marks go where TickMarks says.
//
// Events of a user's move (drag, keys, a click on the groove, the wheel):
// - Scroll, each time the user's move has put a new value in place;
// - Change, once at the end of the move: when a mouse press ends (also back
//   at the value it started from, and also when the value never changed),
//   and after a key or wheel move that changed the value.
// A value set by the program (setValue) raises neither; one set through the
// accessible value interface is a user's move. valueChanged is
// QSlider's own and is raised for every change.
//
// UI thread only.

#include <QSlider>

namespace controls {

class SelectionSlider : public QSlider {
    Q_OBJECT
public:
    explicit SelectionSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    int SelStart() const { return m_selStart; }
    void SelStart(int start);
    int SelLength() const { return m_selLength; }
    void SelLength(int length);
    bool SelectRange() const { return m_selectRange; }
    void SelectRange(bool shown);

    int TickFrequency() const { return m_tickFrequency; }
    void TickFrequency(int frequency);
    // Where the ticks go while TickFrequency is above 0.
    QSlider::TickPosition TickMarks() const { return m_tickMarks; }
    void TickMarks(QSlider::TickPosition where);

    // A move to `value` made for the user (by a screen reader's value
    // interface): Scroll and Change as a key move raises them, nothing when
    // the value stays.
    void moveAsUser(int value);

    // The user is holding the mouse on the slider.
    bool mouseMoveUnderWay() const { return m_mouseDown; }

    // The point of the groove where `value` lies: the handle's centre when
    // the slider stands at that value.
    QPoint pointOfValue(int value) const;

signals:
    void Scroll();
    void Change();
    // SelStart, SelLength or SelectRange was set to another value.
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Position of `value` along the groove, in pixels from the widget's edge.
    int pixelOfValue(int value) const;
    // Runs a base handler as a user's move: a value it puts in place raises Scroll.
    template <typename F>
    void asUserMove(F &&baseHandler);
    void applyTicks();

    int m_selStart = 0;
    int m_selLength = 0;
    bool m_selectRange = false;
    int m_tickFrequency = 0;
    QSlider::TickPosition m_tickMarks = QSlider::TicksBelow;
    bool m_userMove = false;
    bool m_mouseDown = false;
};

} // namespace controls
