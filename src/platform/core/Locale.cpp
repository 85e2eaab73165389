/*
 * Maps a locale name to its Windows id by a linear search of a fixed table, and decides which
 * locale counts as the user's. The decision reads one process-wide override record, written by the
 * two setters: a set id wins, then a non-empty set name, then the system locale. Nothing caches
 * the result, so a change of override shows at the next call.
 */
#include "platform/core/Locale.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {

struct LocaleId {
    std::string_view name;
    uint32_t lcid;
};

// Windows locale ids of the locales a user of this program is likely to run.
constexpr std::array<LocaleId, 41> kLocaleIds{{
    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"fr_MC", 0x180C},
    {"fr_RE", 0x200C}, {"fr_CD", 0x240C}, {"fr_SN", 0x280C}, {"fr_CM", 0x2C0C}, {"fr_CI", 0x300C}, {"fr_ML", 0x340C},
    {"fr_MA", 0x380C}, {"fr_HT", 0x3C0C}, {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009},
    {"en_NZ", 0x1409}, {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_JM", 0x2009}, {"en_BZ", 0x2809}, {"en_TT", 0x2C09},
    {"en_ZW", 0x3009}, {"en_PH", 0x3409}, {"en_IN", 0x4009}, {"en_MY", 0x4409}, {"en_SG", 0x4809}, {"de_DE", 0x0407},
    {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"it_IT", 0x0410}, {"it_CH", 0x0810},
    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"ca_ES", 0x0403},
}};

struct Override {
    std::optional<uint32_t> lcid;
    QString name;
};

Override &m_override()
{
    static Override o;
    return o;
}

} // namespace

uint32_t lcidForLocaleName(const QString &name)
{
    // "fr-BE" becomes "fr_BE" and gives 0x080C. The comparison is exact, so "fr_be" gives
    // kLocaleUnspecified.
    QString key = name;
    key.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QByteArray latin = key.toLatin1();
    // A view into `latin`, which must therefore stay alive until the search is done.
    const std::string_view wanted(latin.constData(), size_t(latin.size()));
    const auto it =
        std::find_if(kLocaleIds.begin(), kLocaleIds.end(), [&](const LocaleId &id) { return id.name == wanted; });
    return it == kLocaleIds.end() ? kLocaleUnspecified : it->lcid;
}

uint32_t userDefaultLcid()
{
    const Override &o = m_override();
    // Tests for presence, not value: an override id of 0 is still returned.
    if (o.lcid)
        return *o.lcid;
    if (!o.name.isEmpty())
        return lcidForLocaleName(o.name);
    return lcidForLocaleName(QLocale::system().name());
}

void setUserDefaultLcidOverride(std::optional<uint32_t> lcid)
{
    // Leaves the name alone: once the id is cleared, a name set earlier applies again.
    m_override().lcid = lcid;
}

void setUserLocaleNameOverride(const QString &name)
{
    m_override().name = name;
}

} // namespace platform
