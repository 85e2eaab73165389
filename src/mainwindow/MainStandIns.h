#pragma once
// The minimal objects the main window uses for its pieces that do not exist
// yet (MainParts). Each does the least that keeps the program's data right:
// the recent list keeps its entries so that the unload writes them back.

#include "mainwindow/MainParts.h"

namespace mainwindow {

// Fills every empty member of `parts` with its stand-in.
void completeWithStandIns(MainParts &parts);

// Keeps the entries in the order the recent list does (MaxMRUSize of the
// shared state is the capacity; MRUSize follows the count). Shows nothing.
class RecentEntriesOnly : public RecentPlaylists {
public:
    void AddToRecentList(const QString &path) override;
    QStringList entries() const override;

private:
    QStringList m_paths; // position 1 first; may hold one uncounted entry
};

} // namespace mainwindow
