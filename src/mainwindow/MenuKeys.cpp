#include "mainwindow/MenuKeys.h"

#include "mainwindow/core/MainTexts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace mainwindow {

namespace {

// The application's style, with keyboard navigation of the bar by Alt and
// the access letters underlined only when MenuKeys says so.
class BarStyle : public QProxyStyle {
public:
    BarStyle(const MenuKeys &keys, QObject *parent)
        : QProxyStyle(QApplication::style()->name())
        , m_keys(keys)
    {
        setParent(parent);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        if (hint == SH_UnderlineShortcut)
            return m_keys.lettersShown() ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The entry that Enter or Down would open is drawn as an open one is:
    // many styles highlight a title only while its menu is open, and the
    // bar in keyboard mode would show nothing but its underlines.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && m_keys.keyboardMode() && (option->state & State_Selected)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem highlighted = *item;
                highlighted.state |= State_Sunken;
                QProxyStyle::drawControl(element, &highlighted, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    const MenuKeys &m_keys;
};

} // namespace

MenuKeys::MenuKeys(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_bar(window.menuBar())
{
    m_bar->setStyle(new BarStyle(*this, m_bar));
    connect(m_bar, &QObject::destroyed, this, [this] { m_bar = nullptr; });
    connect(qApp, &QApplication::focusChanged, this, &MenuKeys::focusChanged);
    // Before any widget of the window: a list would take F10 and Alt for its own.
    qApp->installEventFilter(this);
}

MenuKeys::~MenuKeys()
{
    qApp->removeEventFilter(this);
    // The bar's style asks this object; a bar that outlives it (it does not
    // in the window) goes back to the application's style.
    if (m_bar)
        m_bar->setStyle(nullptr);
}

void MenuKeys::setTitles(const QList<QMenu *> &menus, const QStringList &titles)
{
    const QStringList marked = withAccessLetters(titles);
    for (qsizetype i = 0; i < menus.size() && i < marked.size(); ++i)
        menus[i]->menuAction()->setText(marked[i]);
}

bool MenuKeys::lettersShown() const
{
    return m_altHeld || m_keyboardMode || m_bar->hasFocus();
}

bool MenuKeys::inWindow(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && (widget == &m_window || m_window.isAncestorOf(widget));
}

void MenuKeys::focusChanged(QWidget *old, QWidget *now)
{
    if (!m_bar)
        return;
    if (now && now != m_bar && inWindow(now))
        m_lastFocus = now;
    // The bar took the focus by the keyboard without this object: Escape
    // from a menu opened with Alt and a letter leaves the bar highlighted.
    // It is keyboard mode all the same, and Escape leaves it.
    if (now == m_bar && !m_keyboardMode && m_bar->activeAction()) {
        m_keyboardMode = true;
        m_focusBefore = old && old != m_bar && inWindow(old) ? old : m_lastFocus.data();
        m_bar->update();
    }
    // The keyboard went to a menu or another window: an Alt held now was
    // pressed for it, and its release may never come here.
    if (!now || !inWindow(now))
        altReleased();
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_bar)
        return false;
    const QEvent::Type type = event->type();
    if (watched == m_bar && type == QEvent::FocusOut && m_keyboardMode
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        m_keyboardMode = false;
        m_bar->update();
        return false;
    }
    if (type == QEvent::Hide && m_keyboardMode && qobject_cast<QMenu *>(watched)) {
        // A menu closed: by Escape (the bar keeps its highlight) or by a
        // command (the bar lets go); the bar's state is known once the
        // closing is over.
        QMetaObject::invokeMethod(this, &MenuKeys::settle, Qt::QueuedConnection);
        return false;
    }
    if (watched == &m_window && type == QEvent::WindowDeactivate) {
        altReleased();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any key event tells whether Alt is up: its release, or another key
    // without the Alt modifier, wherever it goes in the program.
    if (key->key() == Qt::Key_Alt ? type == QEvent::KeyRelease && !inWindow(watched)
                                  : !(key->modifiers() & Qt::AltModifier))
        altReleased();
    if (!inWindow(watched))
        return false;
    // Alt alone is ours: the bar's own watch of Alt (where its style allows
    // it) would toggle keyboard mode a second time.
    if (key->key() == Qt::Key_Alt) {
        if (type == QEvent::KeyPress) {
            if (!key->isAutoRepeat())
                m_altAlone = !m_altHeld || m_altAlone;
            setAltHeld(true);
        } else if (type == QEvent::KeyRelease) {
            const bool alone = m_altHeld && m_altAlone;
            altReleased();
            if (alone)
                toggleKeyboardMode();
        }
        return true;
    }
    if (type == QEvent::ShortcutOverride) {
        m_altAlone = false; // Alt+letter goes to a menu's access letter
        return false;
    }
    if (type == QEvent::KeyPress)
        m_altAlone = false;
    if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            toggleKeyboardMode();
        return true;
    }
    if (key->key() == Qt::Key_Escape && type == QEvent::KeyPress && watched == m_bar && m_keyboardMode) {
        leaveKeyboardMode();
        return true;
    }
    return false;
}

void MenuKeys::altReleased()
{
    m_altAlone = false;
    setAltHeld(false);
}

void MenuKeys::setAltHeld(bool held)
{
    if (held == m_altHeld)
        return;
    m_altHeld = held;
    m_bar->update();
}

void MenuKeys::toggleKeyboardMode()
{
    if (m_keyboardMode)
        leaveKeyboardMode();
    else
        enterKeyboardMode();
}

void MenuKeys::enterKeyboardMode()
{
    if (!m_bar->isVisible())
        return;
    QAction *first = nullptr;
    for (QAction *action : m_bar->actions())
        if (!first && action->isVisible() && action->isEnabled() && !action->isSeparator())
            first = action;
    if (!first)
        return; // every menu is off (a window that locks them is open)
    QWidget *focus = QApplication::focusWidget();
    m_focusBefore = focus != m_bar ? focus : m_lastFocus.data();
    m_keyboardMode = true;
    m_bar->setFocus(Qt::MenuBarFocusReason);
    // The bar highlights an entry without opening it only as the pointer
    // passes over it: the bar has no other way to be told.
    const QPoint at = m_bar->actionGeometry(first).center();
    QMouseEvent move(QEvent::MouseMove, at, m_bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_bar, &move);
    m_bar->update();
}

void MenuKeys::leaveKeyboardMode()
{
    m_keyboardMode = false;
    // The bar drops its highlight as it loses the focus.
    if (m_bar->hasFocus()) {
        if (m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
            m_focusBefore->setFocus(Qt::MenuBarFocusReason);
        else
            m_bar->clearFocus();
    }
    m_focusBefore = nullptr;
    m_bar->update();
}

void MenuKeys::settle()
{
    if (m_keyboardMode && !QApplication::activePopupWidget() && !m_bar->activeAction())
        leaveKeyboardMode();
}

} // namespace mainwindow
