#pragma once
// The recent-playlist list of the main window and its entries in the
// Playlist > Reopen menu.
//
// The menu lists the entries "RecentList(1)" to "RecentList(MRUSize)", a
// separator and "Clear this list"; its hidden design entry "RecentList(0)"
// is a child of the menu, never listed (a screen reader would read it).
// The entries are ten actions made once and put into the menu or taken out
// of it, never destroyed: choosing an entry may rebuild the menu while that
// entry's own signal runs. Each shows "i - " and the shortened path (the
// recent list's shortening), with "&" shown as it is; the Reopen menu is
// disabled while the list is empty.
//
// MRUSize and MaxMRUSize of the program-wide state are the list's count and
// capacity. The menu must outlive the object. UI thread only.

#include "mainwindow/core/RecentList.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace mainwindow {

class RecentMenu : public QObject {
public:
    // `menu` is MenuRecent; the entries go before its first separator.
    RecentMenu(QMenu *menu, QObject *parent = nullptr);

    // Puts `path` at the top of the list and rebuilds the menu (the load
    // adds the stored entries oldest first).
    void AddToRecentList(const QString &path);
    // The valid entries (slots 1 to MRUSize), most recent first.
    QStringList entries() const;
    // Takes the entries out of the menu, disables Reopen, MRUSize = 0; the
    // slots keep their texts.
    void EffacerMenuMRU();

    // Creates the menu entries 1 to MRUSize with their captions.
    void BuildRecentMenu();

    // Slot `i` (1 to 10), counted or not.
    QString slot(int i) const;
    // The menu entry `i` (1 to 10), in the menu or not.
    QAction *entry(int i) const;

    // Runs when the user chooses entry `i` (1 to MRUSize).
    std::function<void(int i)> chosen = [](int) {};

private:
    QMenu *m_menu;
    RecentSlots m_slots;
    std::array<QAction *, RecentSlotCount> m_entries{};
};

} // namespace mainwindow
