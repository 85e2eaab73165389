#pragma once
// Keyboard access to the main window's menu bar, as the program's users know
// it: F10, or Alt pressed and released alone, puts the bar in keyboard mode
// with its first menu highlighted; Left and Right move along the bar, Down,
// Enter or Return open the highlighted menu, whose entries the arrows and
// Enter reach; Escape closes a menu, then leaves the bar and gives the focus
// back, also when the bar came into keyboard mode by Escape from a menu
// opened with Alt and a letter. Alt with a title's access letter opens that
// menu. The letters are underlined only while Alt is held or the bar is in
// keyboard mode; the titles' words are those of the text tables. Whether Alt
// is held follows the key wherever its release goes (an open menu, another
// window of the program), and ends when the window loses the keyboard.
//
// Qt's menu bar moves, opens and chooses by keys once it has the focus and
// a highlighted entry, when its style allows keyboard navigation, which many
// styles (Fusion among them) do not: the bar gets a style of its own that
// does, and this object puts the bar in keyboard mode and takes it out.
// The object lives as long as the window (a child of it); UI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMainWindow;
class QMenuBar;
class QMenu;

namespace mainwindow {

class MenuKeys : public QObject {
public:
    explicit MenuKeys(QMainWindow &window);
    ~MenuKeys() override;

    // Sets the titles of `menus` (the bar's top menus, in order) to `titles`
    // with the access letters that withAccessLetters() chooses.
    void setTitles(const QList<QMenu *> &menus, const QStringList &titles);

    // Whether the bar underlines its access letters now.
    bool lettersShown() const;
    // Whether the bar is in keyboard mode: its highlighted entry is drawn
    // as the one that Enter or Down opens.
    bool keyboardMode() const { return m_keyboardMode; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleKeyboardMode();
    void enterKeyboardMode();
    void leaveKeyboardMode();
    void settle();
    void setAltHeld(bool held);
    void altReleased();
    void focusChanged(QWidget *old, QWidget *now);
    bool inWindow(QObject *object) const;

    QMainWindow &m_window;
    QMenuBar *m_bar; // null once the bar is gone
    bool m_altHeld = false;
    bool m_altAlone = false;     // Alt is held and no other key came since its press
    bool m_keyboardMode = false; // entered by F10 or Alt alone, until a command, Escape or a click elsewhere
    QPointer<QWidget> m_focusBefore; // where Escape gives the focus back
    QPointer<QWidget> m_lastFocus;   // the window's last focus outside the bar
};

} // namespace mainwindow
