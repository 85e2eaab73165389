/*
 * Keeps text values in an INI file through a QSettings opened for one operation, and turns stored
 * text into whole numbers. Writers join section and key with keyOf(), pass the value through
 * storedForm() and sync before the Store goes; GetSetting() reverses that form. The number getters
 * read through GetSetting() and hand the text to storeValue(), whose two callers differ in what
 * they do with a number out of range.
 */
#include "platform/core/RegistryStore.h"

#include "platform/core/PathCodec.h"

#include "Version.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform {

QString RegistryStore::filePath()
{
    const QString product = QString::fromLatin1(version::ProductName);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + product
        + QLatin1Char('/') + product + QStringLiteral(".conf");
}

namespace {
QString keyOf(const QString &section, const QString &key)
{
    // QSettings takes the part before the first slash as the INI section.
    return section + QLatin1Char('/') + key;
}

// A text holding a lone surrogate: a name's byte that is not UTF-8 (see
// PathCodec.h). The INI writer would write it as U+FFFD, so such a text is
// stored as its bytes instead ("@ByteArray(...)", each byte kept).
bool holdsEscapedByte(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is an ordinary character, so both units are
        // skipped: D83D DE00 passes, while DC80 alone returns true.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QVariant storedForm(const QString &value)
{
    // The variant's type is the mark: GetSetting() decodes a byte array with pathFromBytes() and
    // takes other types as text.
    return holdsEscapedByte(value) ? QVariant(pathBytes(value)) : QVariant(value);
}

// One QSettings per operation: nothing is cached between calls, so another
// instance's writes are seen and every change reaches the disk at once.
struct Store {
    QSettings s{RegistryStore::filePath(), QSettings::IniFormat};
    Store() { s.setFallbacksEnabled(false); }
};
} // namespace

QString RegistryStore::GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    Store st;
    const QVariant v = st.s.value(keyOf(section, key));
    // Only an absent value is invalid; a stored empty text is valid and comes back empty, not as
    // the default.
    if (!v.isValid())
        return defaultValue;
    // A hand-edited "a,b" comes back from the INI reader as a list; give the
    // text as it stood.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    if (v.typeId() == QMetaType::QByteArray)
        return pathFromBytes(v.toByteArray());
    return v.toString();
}

void RegistryStore::SaveSetting(const QString &section, const QString &key, const QString &value)
{
    Store st;
    st.s.setValue(keyOf(section, key), storedForm(value));
    st.s.sync();
}

void RegistryStore::SaveSettings(const QString &section, const QList<QPair<QString, QString>> &values)
{
    Store st;
    for (const auto &[key, value] : values)
        st.s.setValue(keyOf(section, key), storedForm(value));
    st.s.sync();
}

void RegistryStore::DeleteSetting(const QString &section, const QString &key)
{
    Store st;
    st.s.remove(keyOf(section, key));
    st.s.sync();
}

bool RegistryStore::canBeWritten()
{
    Store st;
    return st.s.isWritable();
}

void RegistryChanges::save(const QString &section, const QString &key, const QString &value)
{
    m_changes.push_back({section, key, value});
}

void RegistryChanges::saveNumber(const QString &section, const QString &key, int64_t value)
{
    save(section, key, QString::number(value));
}

void RegistryChanges::remove(const QString &section, const QString &key)
{
    m_changes.push_back({section, key, std::nullopt});
}

void RegistryStore::Apply(const RegistryChanges &changes)
{
    if (changes.m_changes.empty())
        return;
    Store st;
    // Order matters when a key occurs twice: a save followed by a remove leaves it absent, the
    // reverse leaves it saved.
    for (const RegistryChanges::Change &c : changes.m_changes) {
        if (c.value)
            st.s.setValue(keyOf(c.section, c.key), storedForm(*c.value));
        else
            st.s.remove(keyOf(c.section, c.key));
    }
    st.s.sync();
}

int32_t RegistryStore::GetNumber(const QString &section, const QString &key)
{
    return storeNumber(GetSetting(section, key));
}

int64_t RegistryStore::GetLimitedNumber(const QString &section, const QString &key, int64_t low, int64_t high)
{
    return storeNumberLimited(GetSetting(section, key), low, high);
}

void RegistryStore::SaveNumber(const QString &section, const QString &key, int64_t value)
{
    SaveSetting(section, key, QString::number(value));
}

// Copies the leading number into plain ASCII and lets std::from_chars convert it, which ignores
// the locale. The copy stops at the first character that doesn't fit, so "1e5" gives 1.
static std::optional<double> storeValue(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        // A plus sign is skipped but not copied, because std::from_chars refuses one.
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    const auto isDigit = [&](int k) { return text[k].unicode() >= '0' && text[k].unicode() <= '9'; };
    bool digits = false;
    while (i < n && isDigit(i)) {
        number += char(text[i].unicode());
        digits = true;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (i < n && isDigit(i)) {
            number += char(text[i].unicode());
            digits = true;
            ++i;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." are numbers, "-" and "." are
    // not.
    if (!digits)
        return std::nullopt;
    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc() && res.ec != std::errc::result_out_of_range)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range)
        value = number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return std::nearbyint(value); // halves to even
}

int32_t storeNumber(const QString &text)
{
    const std::optional<double> value = storeValue(text);
    // The limits apply to the rounded value: 2147483647.4 rounds down and is kept, 2147483647.5
    // rounds to 2147483648 and gives 0. The test must precede the cast, which is undefined outside
    // the 32-bit range.
    if (!value || *value < double(std::numeric_limits<int32_t>::min())
        || *value > double(std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(*value);
}

int64_t storeNumberLimited(const QString &text, int64_t low, int64_t high)
{
    const std::optional<double> value = storeValue(text);
    // No number counts as 0, so with 5..10 an absent value gives 5. std::clamp needs low to be no
    // greater than high.
    if (!value)
        return std::clamp<int64_t>(0, low, high);
    if (*value <= double(low))
        return low;
    // Equality belongs here: the highest 64-bit integer becomes 2^63 as a double, and a value of
    // 2^63 must return high rather than reach the cast, where it wouldn't fit.
    if (*value >= double(high))
        return high;
    return int64_t(*value);
}

} // namespace platform
