#pragma once
// The keyboard focus of a window whose controls one rule switches on and
// off, as desktop programs keep it:
// - a control that goes off hands the focus straight to the next control
//   in Tab order that stays on (not along every control going off with it,
//   which a screen reader would announce one by one);
// - whatever holds the window for a moment (a run, a window opened over
//   it, a command working behind the wait box) gives the focus back, once
//   the hold ends, to the control that had it when the hold began: the one
//   that opened the window the user has just closed. When that control is
//   off by then, the focus goes to the next one in Tab order.
// - a switch that leaves the focused control on moves nothing.
//
// The window's rule calls beforeSwitch() and afterSwitch() around every
// switch; nothing else of the window moves the focus when controls switch.
// The focus kept is the window's own (QWidget::focusWidget()), also while
// another window is active.
//
// UI thread only; the window must outlive the keeper.

#include <QList>
#include <QPointer>

class QAbstractItemView;
class QWidget;

namespace platform {

// Selects row `row` of `view` for the program (a tick, a run or a
// juke-box walking the playlist, a folder list refilled). Only a list that
// has the focus moves its current row as a user's arrow would, which a
// screen reader hears as the focus moving; a list without the focus has
// its selection moved, which it hears as a selection, and its current row
// follows silently.
void selectRow(QAbstractItemView &view, int row);

class FocusKeeper {
public:
    explicit FocusKeeper(QWidget &window);

    // `leaving` are the controls (or containers) about to go off.
    void beforeSwitch(const QList<QWidget *> &leaving);
    // `held`: the window stays held after this switch.
    void afterSwitch(bool held);

    // The control that gets the focus back when the hold ends.
    QWidget *kept() const { return m_kept; }

private:
    bool takesTabFocus(const QWidget *w) const;
    // The next control after `from` in Tab order that takes the focus and
    // is not inside `leaving`, or null.
    QWidget *nextStop(QWidget *from, const QList<QWidget *> &leaving) const;

    QWidget &m_window;
    QPointer<QWidget> m_kept;
    bool m_held = false;
};

} // namespace platform
