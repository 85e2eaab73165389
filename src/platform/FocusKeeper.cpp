#include "platform/FocusKeeper.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QWidget>

namespace platform {

namespace {

bool inside(const QWidget *w, const QList<QWidget *> &containers)
{
    for (const QWidget *c : containers)
        if (c && (c == w || c->isAncestorOf(w)))
            return true;
    return false;
}

} // namespace

void selectRow(QAbstractItemView &view, int row)
{
    QItemSelectionModel *selection = view.selectionModel();
    const QModelIndex index = view.model()->index(row, 0, view.rootIndex());
    if (!selection || !index.isValid())
        return;
    constexpr auto Select = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (view.hasFocus()) {
        selection->setCurrentIndex(index, Select);
        return;
    }
    {
        // The view's own change of current row reports the focus on it.
        const QSignalBlocker quiet(selection);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    selection->select(index, Select);
    view.viewport()->update();
}

FocusKeeper::FocusKeeper(QWidget &window)
    : m_window(window)
{}

bool FocusKeeper::takesTabFocus(const QWidget *w) const
{
    return w && w->window() == &m_window && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
        && w->isVisibleTo(&m_window);
}

QWidget *FocusKeeper::nextStop(QWidget *from, const QList<QWidget *> &leaving) const
{
    if (!from)
        return nullptr;
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (takesTabFocus(w) && !inside(w, leaving))
            return w;
    return nullptr;
}

void FocusKeeper::beforeSwitch(const QList<QWidget *> &leaving)
{
    QWidget *focus = m_window.focusWidget();
    // While the window is held, the place to come back to stays the one it
    // had when the hold began.
    if (!m_held && focus && focus->isEnabled())
        m_kept = focus;
    if (!focus || !inside(focus, leaving))
        return;
    if (QWidget *next = nextStop(focus, leaving))
        // Not as by Tab: a text box taking it must not select its text,
        // which the next key typed would replace.
        next->setFocus(Qt::OtherFocusReason);
    else
        // Nowhere to go: it leaves now, while its control is still on, not
        // from inside the switch, which would announce a control that is off.
        focus->clearFocus();
}

void FocusKeeper::afterSwitch(bool held)
{
    const bool released = m_held && !held;
    m_held = held;
    if (held || !m_kept)
        return;
    QWidget *focus = m_window.focusWidget();
    const bool lost = !focus || !focus->isEnabled();
    if (!released && !lost)
        return;
    QWidget *target = takesTabFocus(m_kept) ? m_kept.data() : nextStop(m_kept, {});
    if (target && target != focus)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
