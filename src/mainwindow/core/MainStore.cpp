#include "mainwindow/core/MainStore.h"

#include "platform/core/RegistryStore.h"

#include <algorithm>

namespace mainwindow {

namespace {

const QString WindowsPos = QStringLiteral("WindowsPos");
const QString History = QStringLiteral("History");

// A byte-sized count of the store. Values beyond the ten keys "a" to "j" (or
// below 0), however large, are limited rather than refused: a damaged value
// must neither stop the program from starting nor empty the list.
int readCount(const QString &key)
{
    return int(platform::RegistryStore::GetLimitedNumber(History, key, 0, RecentKeyCount));
}

} // namespace

void saveMainGeometry(platform::RegistryChanges &changes, const MainGeometryTwips &g)
{
    changes.saveNumber(WindowsPos, QStringLiteral("MainTop"), g.top);
    changes.saveNumber(WindowsPos, QStringLiteral("MainLeft"), g.left);
    changes.saveNumber(WindowsPos, QStringLiteral("MainHeight"), g.height);
    changes.saveNumber(WindowsPos, QStringLiteral("MainWidth"), g.width);
}

QString recentKey(int i)
{
    return QString(QChar(96 + i));
}

StoredRecentList readRecentList()
{
    StoredRecentList list;
    list.count = readCount(QStringLiteral("MRUSize"));
    list.capacity = readCount(QStringLiteral("MaxMRUSize"));
    for (int i = list.count; i >= 1; --i) {
        const QString path = platform::RegistryStore::GetSetting(History, recentKey(i));
        // An empty value names no playlist.
        if (!path.isEmpty())
            list.oldestFirst << path;
    }
    return list;
}

void writeRecentList(platform::RegistryChanges &changes, const QStringList &mostRecentFirst)
{
    const int n = std::min<int>(mostRecentFirst.size(), RecentKeyCount);
    changes.saveNumber(History, QStringLiteral("MRUSize"), n);
    for (int i = 1; i <= n; ++i)
        changes.save(History, recentKey(i), mostRecentFirst.at(i - 1));
    for (int i = n + 1; i <= RecentKeyCount; ++i)
        changes.remove(History, recentKey(i));
}

void saveRecentCapacity(int capacity)
{
    platform::RegistryStore::SaveNumber(History, QStringLiteral("MaxMRUSize"), capacity);
}

} // namespace mainwindow
