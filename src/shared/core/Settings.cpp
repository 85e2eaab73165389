/*
 * Reads the program's settings from the ini file into the variables of declare(), repairs what is
 * not valid and words the notice about it. LoadIniSettings reads all texts, ValidateSettings
 * converts them one by one through assign, and a refused text is replaced by its default in the
 * file and in the variable. The resulting SettingsRepairs goes to settingsNotice, which builds the
 * user's message. Everything is driven by the table kSettings, whose positions also index the
 * texts, the snapshots, the repairs and the display names.
 */
#include "shared/core/Settings.h"

#include "platform/core/FolderList.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/Rounding.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>
#include <type_traits>

namespace shared {

// A new or moved row needs the same change in the names of settingDisplayName, which match by
// position. The kind must also fit the variable's type, since assign picks the member pointer by
// kind and std::get throws on another type. A null default stands for the program's folder.
const std::array<SettingDef, kSettingCount> kSettings = {{
    {"General Settings", "WorkFolder", SettingKind::Folder, nullptr, &Declare::WorkFolder},
    {"General Settings", "AutoLoad", SettingKind::Boolean, "True", &Declare::AutoLoad},
    {"General Settings", "AutoDelete", SettingKind::Boolean, "False", &Declare::AutoDelete},
    {"Stereo Settings", "LChannel", SettingKind::Channel, "Karaoke", &Declare::LChannel},
    {"Stereo Settings", "RChannel", SettingKind::Channel, "Karaoke", &Declare::RChannel},
    {"Mono Settings", "MChannel", SettingKind::MonoChannel, "Karaoke", &Declare::MChannel},
    {"Advanced Settings", "NamingOption", SettingKind::Naming, "1", &Declare::NamingOption},
    {"Advanced Settings", "HideNonSupported", SettingKind::Boolean, "True", &Declare::HideNonSupported},
    {"Advanced Settings", "HighQuality", SettingKind::Boolean, "True", &Declare::HighQuality},
}};

SettingsSnapshot SettingsSnapshot::take()
{
    const Declare &d = declare();
    SettingsSnapshot s;
    for (size_t i = 0; i < kSettingCount; ++i)
        std::visit([&](auto member) { s.m_values[i] = d.*member; }, kSettings[i].variable);
    return s;
}

void SettingsSnapshot::restore() const
{
    Declare &d = declare();
    for (size_t i = 0; i < kSettingCount; ++i)
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(d.*member)>;
                // The value must have the type of its variable; take() stores it so, by the same
                // table order. Another type would make std::get throw.
                d.*member = std::get<T>(m_values[i]);
            },
            kSettings[i].variable);
}

namespace {

// Values are read whole: a work folder of any length that Browse accepted
// and Save wrote must come back as written, not cut and then "repaired".
constexpr int kReadBufferSize = std::numeric_limits<int>::max();

QString trimmedAscii(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = trimmedAscii(text);
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble is always the C locale
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The comparison is exact, in case and in blanks. ModeMute is valid for the two stereo channels,
// not for the mono one.
bool isChannelWord(const QString &text, bool allowMute)
{
    return text == ModeKaraoke || text == ModeMix || text == ModeLeft || text == ModeRight
        || (allowMute && text == ModeMute);
}

// Converts `text` into the setting's variable. With `check`, a text that is
// not a valid value leaves the variable alone and gives false.
bool assign(Declare &d, const SettingDef &def, const QString &text, bool check)
{
    // Without `check`, folder and channel texts are taken as they are, which suits defaults.
    // Boolean and naming texts must still parse, or the variable keeps its value.
    switch (def.kind) {
    case SettingKind::Folder:
        if (check && (text.isEmpty() || !FolderExists(text)))
            return false;
        // Outputs are named folder + file name: a hand-written
        // "WorkFolder=/music/out" must not put them beside the folder as
        // "/music/outsong_YRN.wav". The file keeps the text as written.
        d.*std::get<QString Declare::*>(def.variable) = platform::withTrailingSeparator(text);
        return true;
    case SettingKind::Channel:
    case SettingKind::MonoChannel:
        if (check && !isChannelWord(text, def.kind == SettingKind::Channel))
            return false;
        d.*std::get<QString Declare::*>(def.variable) = text;
        return true;
    case SettingKind::Boolean: {
        const auto b = parseBooleanSetting(text);
        if (!b)
            return false;
        d.*std::get<bool Declare::*>(def.variable) = *b;
        return true;
    }
    case SettingKind::Naming: {
        const auto n = parseNamingNumber(text);
        // Without `check`, 0 to 255 is let through, which parseNamingNumber guarantees, so the
        // cast to uint8_t loses nothing.
        if (!n || (check && (*n < 1 || *n > 3)))
            return false;
        d.*std::get<uint8_t Declare::*>(def.variable) = uint8_t(*n);
        return true;
    }
    }
    return false;
}

} // namespace

QString defaultSettingText(const SettingDef &def)
{
    return def.defaultText ? QString::fromLatin1(def.defaultText) : declare().AppPath;
}

// Takes true and false in any case, or a number, where everything but zero is true: "-1" gives
// true, "0.0" gives false. Other texts, the empty one included, give no value.
std::optional<bool> parseBooleanSetting(const QString &text)
{
    const QString t = trimmedAscii(text);
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto v = parseNumber(t))
        return *v != 0.0;
    return std::nullopt;
}

std::optional<int> parseNamingNumber(const QString &text)
{
    const auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    // Halves go to the even neighbour: "2.5" gives 2, while "3.5" gives 4, which assign then
    // refuses under `check`. The range is tested before the conversion, as casting a double that
    // does not fit an int is undefined.
    const double r = platform::roundHalfEven(*v);
    if (r < 0.0 || r > 255.0)
        return std::nullopt;
    return int(r);
}

QString ReadIni(const QString &file, const QString &section, const QString &key)
{
    // The default handed over is an empty text, which ValidateSettings counts as no value given.
    return platform::ProfileFile(file).readString(section, key, QString(), kReadBufferSize);
}

platform::Status WriteIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return platform::ProfileFile(file).writeString(section, key, value);
}

namespace {

// The defaults, with whether every one of them was written.
bool writeDefaults()
{
    Declare &d = declare();
    const QString file = d.IniFile;
    bool written = true;
    // One failed write does not end the loop: the other keys are still tried, and the variables
    // are set below whatever the file did.
    for (const SettingDef &def : kSettings)
        if (!WriteIni(file, QString::fromLatin1(def.section), QString::fromLatin1(def.key), defaultSettingText(def)))
            written = false;
    for (const SettingDef &def : kSettings)
        assign(d, def, defaultSettingText(def), false);
    return written;
}

} // namespace

void WriteDefaultSettings()
{
    // A failed write (read-only folder) changes nothing here: the defaults
    // serve this run and are written again at the next start.
    (void)writeDefaults();
}

// Expects `texts` in table order. For example, "7" for NamingOption is refused: "1" is written to
// the file, the variable becomes 1 and index 6 joins `reset`. An accepted text is not written
// back, so "2.5" stays in the file while the variable holds 2.
SettingsRepairs ValidateSettings(const SettingTexts &texts, const QString &file)
{
    Declare &d = declare();
    SettingsRepairs repairs;
    for (size_t i = 0; i < kSettings.size(); ++i) {
        const SettingDef &def = kSettings[i];
        if (assign(d, def, texts[i], true))
            continue;
        const QString fallback = defaultSettingText(def);
        if (!WriteIni(file, QString::fromLatin1(def.section), QString::fromLatin1(def.key), fallback))
            repairs.notKept = true;
        assign(d, def, fallback, false);
        // A key the file leaves out only takes its default; a value that
        // was there and is gone is what the user is told of.
        if (!texts[i].isEmpty())
            repairs.reset.push_back(i);
    }
    return repairs;
}

SettingsRepairs LoadIniSettings()
{
    Declare &d = declare();
    QString file;
    // Without a file there is nothing of the user's to report as reset; the one thing worth
    // telling is that the defaults could not be written.
    if (!FileExists(d.IniFile, &file)) {
        SettingsRepairs repairs;
        repairs.notKept = !writeDefaults();
        return repairs;
    }
    // Must be asked before ValidateSettings, whose repairs write to this same file and would
    // change the answer.
    const bool readable = platform::ProfileFile(file).holdsText();
    SettingTexts texts;
    for (size_t i = 0; i < kSettings.size(); ++i)
        texts[i] = ReadIni(file, QString::fromLatin1(kSettings[i].section), QString::fromLatin1(kSettings[i].key));
    SettingsRepairs repairs = ValidateSettings(texts, file);
    // Counts as replaced only when every repair was written; otherwise notKept tells of it
    // instead.
    repairs.fileReplaced = !readable && !repairs.notKept;
    return repairs;
}

QString settingDisplayName(size_t index)
{
    // The captions of the settings dialogs, by the table's order.
    struct Name {
        int text;
        int part; // 0: none
    };
    static constexpr std::array<Name, kSettingCount> names{{
        {txt::SettingWorkFolder, 0},
        {txt::SettingAutoLoad, 0},
        {txt::SettingAutoDelete, 0},
        {txt::SettingStereo, txt::SettingLeft},
        {txt::SettingStereo, txt::SettingRight},
        {txt::SettingMono, 0},
        {txt::SettingNaming, 0},
        {txt::SettingHideNonSupported, 0},
        {txt::SettingHighQuality, 0},
    }};
    if (index >= names.size())
        return QString();
    const Name &n = names[index];
    QString name = GetLocalString(n.text);
    // Both stereo channels share one caption, so the side is added after " - " to tell them apart.
    if (n.part != 0)
        name += QStringLiteral(" - ") + GetLocalString(n.part);
    return name;
}

// Gives an empty text when there is nothing to tell. A replaced file hides the list of reset
// settings, since all of them would be on it or were absent; the other two paragraphs are added
// independently.
QString settingsNotice(const SettingsRepairs &repairs, const QString &iniFile, const QString &unwritableStore)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList paragraphs;
    if (repairs.fileReplaced) {
        paragraphs << GetLocalString(txt::SettingsFileReplaced) + crlf + iniFile;
    } else if (!repairs.reset.empty()) {
        QString p = GetLocalString(txt::SettingsReset);
        for (size_t i : repairs.reset)
            p += crlf + QStringLiteral("- ") + settingDisplayName(i);
        paragraphs << p;
    }
    if (repairs.notKept)
        paragraphs << GetLocalString(txt::SettingsNotKept) + crlf + iniFile;
    if (!unwritableStore.isEmpty())
        paragraphs << GetLocalString(txt::PositionsNotKept) + crlf + unwritableStore;
    return paragraphs.join(crlf + crlf);
}

} // namespace shared
