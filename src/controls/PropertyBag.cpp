#include "controls/PropertyBag.h"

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
    for (const Entry &e : entries_) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e.value;
    }
    return nullptr;
}

} // namespace controls
