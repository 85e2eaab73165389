#pragma once
// The stored form of a control instance: named values in the order they were
// written.
//
// A control writes its persisted properties into a bag when its host saves
// its design and reads them back when the host builds the instance. Names are
// compared without regard to case; a value equal to its default is not
// written, and a missing name reads as its default. Writing a name that is
// already present (in any case) replaces its value in place.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace controls {

class PropertyBag {
public:
    struct Entry {
        QString name;
        QVariant value;
    };

    // Stores `value` under `name` unless it equals `defaultValue`.
    template <typename T>
    void write(const QString &name, const T &value, const T &defaultValue)
    {
        if (!(value == defaultValue))
            writeAlways(name, QVariant::fromValue(value));
    }

    // Stores `value` under `name` whatever it is.
    void writeAlways(const QString &name, const QVariant &value);

    // The value stored under `name` converted to T, or `defaultValue` when the
    // name is missing or its value cannot be converted.
    template <typename T>
    T read(const QString &name, const T &defaultValue) const
    {
        const QVariant *v = find(name);
        if (!v)
            return defaultValue;
        if (v->metaType() == QMetaType::fromType<T>())
            return v->value<T>();
        QVariant converted = *v;
        if (!converted.convert(QMetaType::fromType<T>()))
            return defaultValue;
        return converted.value<T>();
    }

    // The stored value, or null when the name is missing.
    const QVariant *find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }

    // The entries in the order they were first written.
    const std::vector<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace controls
