#pragma once
// What the main window keeps in the per-user store: its geometry in section
// "WindowsPos" and the recent-playlist list in section "History". The
// unload gathers both into one change of the store (platform::RegistryChanges).
//
// Geometry is kept in twips: the frame's top-left position and
// the size inside the frame, so that a window restored from the values and
// saved again writes the same numbers.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {
class RegistryChanges;
}

namespace mainwindow {

// The four main-window values, in twips.
struct MainGeometryTwips {
    int64_t top = 0;
    int64_t left = 0;
    int64_t height = 0;
    int64_t width = 0;

    // The store holds a position when the four values do not add up to 0
    // (summed without overflow).
    bool isSet() const { return top + left + height + width != 0; }
};

// Saves "MainTop", "MainLeft", "MainHeight", "MainWidth" as plain digits,
// among `changes`.
void saveMainGeometry(platform::RegistryChanges &changes, const MainGeometryTwips &geometry);

// The most entries the recent list can hold ("a" to "j").
inline constexpr int RecentKeyCount = 10;

// The value name of recent entry `i` (1 to 10): "a" to "j".
QString recentKey(int i);

// The recent list as the store holds it for the main window's load.
struct StoredRecentList {
    int count = 0;    // "MRUSize", limited to 0..10
    int capacity = 0; // "MaxMRUSize", limited to 0..10
    // The stored paths in the order they are added back, the oldest
    // ("MRUSize"'s key) first and "a" last; empty values are left out.
    QStringList oldestFirst;
};

StoredRecentList readRecentList();

// Saves "MRUSize" = paths.size() (at most 10 are written), "a".. for the
// paths in order (most recent first), and removes every later key up to
// "j", present or not, among `changes`.
void writeRecentList(platform::RegistryChanges &changes, const QStringList &mostRecentFirst);

// Stores "MaxMRUSize".
void saveRecentCapacity(int capacity);

} // namespace mainwindow
