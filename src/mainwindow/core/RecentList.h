#pragma once
// The recent-playlist list as plain values: its ten paths, how a path enters
// it and how an entry is captioned in the Reopen menu.
//
// Slot 1 (index 0) is the most recent. `count` paths are valid; the paths
// past it keep their texts but are not counted. `capacity` is the most the
// list holds (0 to 10). Paths are compared exactly: two spellings of one path
// are two entries.

#include <QString>

#include <array>

namespace mainwindow {

inline constexpr int RecentSlotCount = 10;

using RecentSlots = std::array<QString, RecentSlotCount>;

// Puts `path` at the top and returns the new count. A path found among the
// valid paths moves up from where it was, the count unchanged; a new path
// pushes the others down one place, the last one falling off a full list.
// With a capacity of 0 the path still takes slot 1, uncounted.
int addRecentPath(RecentSlots &paths, int count, int capacity, const QString &path);

// The shortened path the menu shows: a path of at most 33 characters whole;
// otherwise its first three characters, ".../" and the longest tail after a
// "/" (at position 4 or later) of at most 30 characters, the search stopping
// at the first tail of 31 or more; with no such tail, the first three
// characters, "..." and the last 30.
QString recentDisplayText(const QString &path);

// "i - " and the display text, its control characters and escaped bytes
// shown as the file list shows them (shared::oneLineName): the entry's name
// as read aloud.
QString recentEntryName(int i, const QString &path);

// The same as a menu text: "&" doubled so that it shows as it is instead of
// marking a shortcut letter.
QString recentMenuText(int i, const QString &path);

} // namespace mainwindow
