/*
 * Checks how locale names become Windows language ids, and which source decides the user's id: a
 * set id first, then a set name, then the system locale. The overrides outlive the calls that set
 * them, so the second test clears both before it ends.
 */
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

#include <utility>

TEST(Locale, NamesMapToWindowsIds)
{
    // Either "_" or "-" may separate the parts, but case counts: "FR_fr" gets 0x1000, like an
    // unknown name.
    const std::pair<const char *, uint32_t> cases[] = {
        {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
        {"fr_MC", 0x180C}, {"fr_HT", 0x3C0C}, {"en_US", 0x0409}, {"en_GB", 0x0809}, {"fr-BE", 0x080C},
        {"xx_YY", 0x1000}, {"C", 0x1000},     {"", 0x1000},      {"fr", 0x1000},    {"FR_fr", 0x1000},
    };
    for (const auto &[name, lcid] : cases)
        EXPECT_EQ(platform::lcidForLocaleName(QString::fromLatin1(name)), lcid) << name;
}

TEST(Locale, OverridesTakeTurns)
{
    platform::setUserLocaleNameOverride(QStringLiteral("fr_CH"));
    EXPECT_EQ(platform::userDefaultLcid(), 0x100Cu);
    platform::setUserDefaultLcidOverride(0x0409);
    EXPECT_EQ(platform::userDefaultLcid(), 0x0409u) << "a set id wins over a set name";
    platform::setUserDefaultLcidOverride(std::nullopt);
    EXPECT_EQ(platform::userDefaultLcid(), 0x100Cu);
    platform::setUserLocaleNameOverride(QString());
    // Back to the system locale, which the suite fixes at C: no id.
    EXPECT_EQ(platform::userDefaultLcid(), platform::kLocaleUnspecified);
}
