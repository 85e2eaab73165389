/*
 * Looks names up by a linear, case-blind scan, so a name never gets a second entry.
 */
#include "controls/PropertyBag.h"

#include <algorithm>

namespace controls {

void PropertyBag::writeAlways(const QString &name, const QVariant &value)
{
    for (Entry &e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    m_entries.push_back({name, value});
}

const QVariant *PropertyBag::find(const QString &name) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&name](const Entry &e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
    // Points into m_entries: a later write that appends, or clear(), can leave it dangling.
    return it == m_entries.end() ? nullptr : &it->value;
}

} // namespace controls
