/*
 * Keeps recent paths in slots and shows them as menu entries. A new path goes into the slots
 * first, then the whole menu section is taken out and put back, with MRUSize of the program-wide
 * state deciding how many slots count. Slots and entries are numbered from 1 but stored from 0.
 */
#include "mainwindow/RecentMenu.h"

#include "shared/core/Declare.h"

#include <QAction>
#include <QMenu>

namespace mainwindow {

RecentMenu::RecentMenu(QMenu *menu, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    for (int i = 1; i <= RecentSlotCount; ++i) {
        auto *action = new QAction(this);
        action->setObjectName(QStringLiteral("RecentList(%1)").arg(i));
        // The limit and the handler are both read when the entry fires, so a handler assigned
        // after construction is the one that runs.
        connect(action, &QAction::triggered, this, [this, i] {
            if (i <= shared::declare().MRUSize)
                chosen(i);
        });
        m_entries[size_t(i - 1)] = action;
    }
}

void RecentMenu::AddToRecentList(const QString &path)
{
    auto &d = shared::declare();
    // The path goes first, once; the menu is rebuilt from the new list.
    const int count = addRecentPath(m_slots, d.MRUSize, d.MaxMRUSize, path);
    // This sets MRUSize to 0, so the new count is stored only afterwards; the other way round
    // BuildRecentMenu would insert nothing.
    EffacerMenuMRU();
    d.MRUSize = uint8_t(count);
    if (count > 0)
        m_menu->menuAction()->setEnabled(true);
    BuildRecentMenu();
}

QStringList RecentMenu::entries() const
{
    const int count = std::min<int>(shared::declare().MRUSize, RecentSlotCount);
    return QStringList(m_slots.begin(), m_slots.begin() + count);
}

void RecentMenu::EffacerMenuMRU()
{
    for (QAction *action : m_entries)
        m_menu->removeAction(action);
    m_menu->menuAction()->setEnabled(false);
    shared::declare().MRUSize = 0;
}

void RecentMenu::BuildRecentMenu()
{
    // The entries go first, before the separator above Clear this list.
    const QList<QAction *> actions = m_menu->actions();
    // Stays null when the menu has no separator, and insertAction then appends.
    QAction *before = nullptr;
    for (qsizetype k = 0; k < actions.size() && !before; ++k)
        if (actions[k]->isSeparator())
            before = actions[k];
    const int count = std::min<int>(shared::declare().MRUSize, RecentSlotCount);
    for (int i = 1; i <= count; ++i) {
        QAction *action = m_entries[size_t(i - 1)];
        action->setText(recentMenuText(i, m_slots[size_t(i - 1)]));
        // Each goes before the same separator, so entries 1, 2, 3 end up in that order.
        m_menu->insertAction(before, action);
        action->setVisible(true);
    }
}

QString RecentMenu::slot(int i) const
{
    return i >= 1 && i <= RecentSlotCount ? m_slots[size_t(i - 1)] : QString();
}

QAction *RecentMenu::entry(int i) const
{
    return i >= 1 && i <= RecentSlotCount ? m_entries[size_t(i - 1)] : nullptr;
}

} // namespace mainwindow
