#include "mainwindow/core/RecentList.h"

#include "shared/core/OneLineName.h"

#include <QList>

#include <algorithm>

namespace mainwindow {

namespace {

constexpr int WholeUpTo = 33;   // a path this long or shorter is shown whole
constexpr int LongestTail = 30; // the longest tail kept after a "/"

// Characters are counted as code points, so that a character outside the
// basic plane is never cut in two.
QString fromCodePoints(const QList<uint> &points, qsizetype from, qsizetype count)
{
    const QList<uint> part = points.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
}

} // namespace

int addRecentPath(RecentSlots &paths, int count, int capacity, const QString &path)
{
    count = std::clamp(count, 0, RecentSlotCount);
    capacity = std::clamp(capacity, 0, RecentSlotCount);
    const auto valid = paths.begin() + count;
    auto found = std::find(paths.begin(), valid, path);
    if (found == valid) {
        // A new entry: the last one falls off a full list.
        count = std::min(count + 1, capacity);
        found = paths.begin() + std::max(count - 1, 0);
    }
    std::move_backward(paths.begin(), found, found + 1);
    paths[0] = path;
    return count;
}

QString recentDisplayText(const QString &path)
{
    const QList<uint> p = path.toUcs4();
    const qsizetype length = p.size();
    if (length <= WholeUpTo)
        return path;

    // Positions are 1-based as in the menu's rule: the character at k is p[k - 1].
    QString tail;
    for (qsizetype k = length; k >= 4; --k) {
        if (p[k - 1] != uint('/'))
            continue;
        if (length - k > LongestTail)
            break;
        tail = fromCodePoints(p, k, length - k);
    }
    const QString head = fromCodePoints(p, 0, 3);
    if (tail.isEmpty())
        return head + QStringLiteral("...") + fromCodePoints(p, length - LongestTail, LongestTail);
    return head + QStringLiteral(".../") + tail;
}

QString recentEntryName(int i, const QString &path)
{
    return QString::number(i) + QStringLiteral(" - ") + recentDisplayText(shared::oneLineName(path));
}

QString recentMenuText(int i, const QString &path)
{
    QString text = recentEntryName(i, path);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace mainwindow
