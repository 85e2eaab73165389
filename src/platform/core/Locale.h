#pragma once
// The user's locale as a Windows locale id (LCID), which is what the language
// choice is written against.
//
// The POSIX locale (QLocale::system()) is mapped through a fixed table of
// language_TERRITORY names; a locale missing from the table gives
// kLocaleUnspecified (0x1000), as Windows does for a locale without an id.
//
// UI thread only.

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

inline constexpr uint32_t kLocaleUnspecified = 0x1000;

// The id of a locale name such as "fr_BE" (or "fr-BE"); kLocaleUnspecified
// when the table has no such name.
uint32_t lcidForLocaleName(const QString &name);

// The user's default locale id (the system locale, unless a test set one).
uint32_t userDefaultLcid();

// Tests: makes userDefaultLcid() return `lcid`; std::nullopt restores the
// system locale.
void setUserDefaultLcidOverride(std::optional<uint32_t> lcid);

// Tests: makes userDefaultLcid() map the locale name `name` instead of the
// system locale; an empty name restores the system locale.
void setUserLocaleNameOverride(const QString &name);

} // namespace platform
