#include "controls/PropertyBag.h"

#include <algorithm>

namespace controls {

void PropertyBag::writeAlways(const QString &name, const QVariant &value)
{
    for (Entry &e : entries_) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    entries_.push_back({name, value});
}

const QVariant *PropertyBag::find(const QString &name) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&name](const Entry &e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == entries_.end() ? nullptr : &it->value;
}

} // namespace controls
