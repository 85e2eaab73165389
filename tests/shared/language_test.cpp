/*
 * Checks where the program's texts come from: a server library in the program folder, or else the
 * built-in English table. SetLanguage releases the current server, tries to load the one for the
 * given code and records the result in declare(), from which GetLocalString then answers. The
 * fixture points the program at an empty temporary folder, a test installs the servers it needs
 * there, and a hook notes each load attempt. Further tests cover codes that must be refused before
 * loading, the choice of language from the user's locale, and the button texts of Qt.
 */
#include "platform/Modal.h"
#include "platform/core/Locale.h"
#include "platform/core/PluginLibrary.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/WaveOut.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundErrorTexts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

using shared::declare;
using shared::GetLocalString;

namespace {

// SONVARIK_BINARY_DIR is a string literal set by the build and is joined to the next literal by
// the compiler. The test servers and the French one have to be built before these tests run.
const QString kServers = QStringLiteral(SONVARIK_BINARY_DIR "/tests/servers/");
const QString kFrenchServer = QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so");

// Counts plain blanks only, not tabs or no-break spaces. " Retry ?" gives 1, and an empty text
// gives 0 because the size is tested before the character is read.
int leadingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return n;
}

// The same count from the far end: " - [Step " gives 1. A text of blanks alone gives its full
// length here and in leadingBlanks.
int trailingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == QLatin1Char(' '))
        ++n;
    return n;
}

// A temporary program folder that starts without any server, with every load
// attempt of the plugin loader recorded.
class LanguageTest : public testing::Test {
protected:
    // The folder is set and the hook installed before any test code asks for a language, so each
    // load is seen from the first one on.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program));
        platform::setProgramFolder(program);
        // Returning true lets the load go ahead, so the hook only watches. It holds a pointer to
        // the fixture and therefore has to be taken out again in TearDown.
        platform::setPluginLoadHook([this](const QString &path) {
            loads << path;
            return true;
        });
    }

    // The overrides are global to the process and would leak into later tests. The server is
    // released first, while the folder it was loaded from still exists; root is deleted only after
    // TearDown.
    void TearDown() override
    {
        shared::SetLanguage(QString()); // releases any server, loads nothing
        platform::setPluginLoadHook({});
        platform::setUserDefaultLcidOverride(std::nullopt);
        platform::setUserLocaleNameOverride(QString());
        platform::setProgramFolder(QString());
    }

    // Copies a built server into the program folder under the name of `code`.
    void install(const QString &builtFile, const QString &code)
    {
        // The target name comes from textServerFileName, so the copy lands where the loader will
        // look, for example YRN_FR.clsResources.so for "FR". QFile::copy does not overwrite, so a
        // code can be installed once per test.
        const QString target = program + QStringLiteral("/") + shared::textServerFileName(code);
        ASSERT_TRUE(QFile::copy(builtFile, target)) << builtFile.toStdString();
    }
    void installFrench() { install(kFrenchServer, QStringLiteral("FR")); }

    QTemporaryDir root;
    QString program;
    // Paths given to the loader, in order. Tests clear the list to look only at the loads that
    // follow.
    QStringList loads;
};

} // namespace

// ---- the built-in English table ---------------------------------------------

// The last number of the table: the design's texts end at 345, the
// program's own follow (349 and 361-369 are not used).
constexpr int LastText = 385;

// Runs from below the first number, 101, to past the last one, so that both ends and the gaps
// between are checked.
TEST(StringTable, HoldsExactlyTheNumbersOfTheTable)
{
    for (int n = 90; n <= LastText + 12; ++n) {
        const bool expected = n >= 101 && n <= LastText && n != 253 && n != 340 && n != 349 && (n < 361 || n > 369);
        EXPECT_EQ(shared::builtInString(n) != QStringLiteral("[X]"), expected) << n;
    }
    // The extreme values make sure that a lookup which does arithmetic on the number, such as
    // taking off 101, does not overflow.
    for (int n : {-1, 0, 999, INT32_MIN, INT32_MAX})
        EXPECT_EQ(shared::builtInString(n), QStringLiteral("[X]")) << n;
}

// Samples whose exact form matters: blanks at the ends, quotes, guillemets that span two texts
// (344 and 345), and file filters with their "|".
TEST(StringTable, ReadsBackExactly)
{
    const std::pair<int, const char *> cases[] = {
        {121, " Retry ?"},
        {181, " - [Step "},
        {240, "An error has occured in "},
        {326, "Warning is re-actived on each program load"},
        {147, "File header corrupted : \"RIFF\" string not found."},
        {148, "File header corrupted : \"WAVE\" string not found."},
        {269, "This file doesn't exist any more and will be removed from the \"Waveform input\" list :"},
        {344, "Click on « "},
        {345, " » button to proceed"},
        {291, "Sonvarik Files (*.yrn)|*.yrn"},
        {297, "All Files (*.*)|*.*"},
        {332, "THIS SOFTWARE IS INTENDED FOR PRIVATE USE ONLY, WITH RECORDINGS YOU LEGALLY OWN."},
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(shared::builtInString(n), QString::fromUtf8(text)) << n;
}

// Checks both directions: a listed text that loses its blanks fails, and so does an unlisted one
// that gains some. The numbers without a text pass as well, since "[X]" has no blanks.
TEST(StringTable, BlanksAtTheEndsBelongToExactlyTheseTexts)
{
    const QList<int> withBlanks{113, 115, 116, 118, 121, 124, 125, 141, 156, 169, 173, 181, 226, 237, 238,
                                240, 285, 286, 288, 294, 306, 319, 320, 327, 328, 339, 344, 345, 346};
    for (int n = 101; n <= LastText; ++n) {
        const QString s = shared::builtInString(n);
        EXPECT_EQ(s != s.trimmed(), withBlanks.contains(n)) << n;
    }
}

TEST_F(LanguageTest, WithoutServerTheBuiltInTableServes)
{
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
    EXPECT_EQ(GetLocalString(999), QStringLiteral("[X]"));
    EXPECT_EQ(GetLocalString(-1), QStringLiteral("[X]"));
}

// ---- the French server --------------------------------------------------------

TEST_F(LanguageTest, FrenchServerAnswersEveryNumberWithTheSameBlanks)
{
    installFrench();
    // Asks the server object directly and not through GetLocalString, so a number without a text
    // shows as an empty optional and not as "[X]".
    const auto server = shared::TextServer::create(QStringLiteral("FR"));
    ASSERT_NE(server, nullptr);
    for (int n = 101; n <= LastText; ++n) {
        const QString english = shared::builtInString(n);
        const std::optional<QString> french = server->text(n);
        // The two tables must have the same gaps: what English does not have, French must not have
        // either.
        if (english == QStringLiteral("[X]")) {
            EXPECT_FALSE(french.has_value()) << n;
            continue;
        }
        ASSERT_TRUE(french.has_value()) << n;
        EXPECT_FALSE(french->trimmed().isEmpty()) << n;
        // Blanks at the ends must be equal in number, so a text that is joined to others keeps its
        // spacing in both languages.
        EXPECT_EQ(leadingBlanks(*french), leadingBlanks(english)) << n;
        EXPECT_EQ(trailingBlanks(*french), trailingBlanks(english)) << n;
        // 0xAB and 0xBB are the guillemets « and ». Their counts must match because a pair may be
        // split over two texts, as in 344 and 345.
        EXPECT_EQ(french->count(QChar(0xAB)), english.count(QChar(0xAB))) << n;
        EXPECT_EQ(french->count(QChar(0xBB)), english.count(QChar(0xBB))) << n;
    }
    // Only the label before the first "|" may be translated. The rest, "*.yrn" for 291 and "*.*"
    // for 297, is the pattern itself and must stay the same.
    for (int n : {291, 297})
        EXPECT_EQ(server->text(n)->section(QLatin1Char('|'), 1), shared::builtInString(n).section(QLatin1Char('|'), 1));
    for (int n : {253, 340, 349, 999, 100, LastText + 1, 0, -5})
        EXPECT_FALSE(server->text(n).has_value()) << n;
}

// With the server loaded, numbers it does not know still give "[X]".
TEST_F(LanguageTest, FrenchServerPresentGivesFrenchTexts)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    EXPECT_EQ(declare().Language, QStringLiteral("FR"));
    EXPECT_NE(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Liste de lecture"));
    EXPECT_EQ(GetLocalString(121), QStringLiteral(" Réessayer ?"));
    EXPECT_EQ(GetLocalString(253), QStringLiteral("[X]"));
    EXPECT_EQ(GetLocalString(340), QStringLiteral("[X]"));
    EXPECT_EQ(GetLocalString(999), QStringLiteral("[X]"));
    // One SetLanguage means one load; the GetLocalString calls after it reuse the server held in
    // declare().
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0], program + QStringLiteral("/YRN_FR.clsResources.so"));
}

// The wave-out layer's results read as distinct texts in both languages,
// the unknown-error text for any number the layer does not use.
TEST_F(LanguageTest, EveryWaveOutResultHasItsOwnTextInBothLanguages)
{
    using platform::WaveResult;
    // Listed by hand, so a result added to WaveResult has to be added here as well.
    const WaveResult results[] = {WaveResult::NoError,      WaveResult::Error,         WaveResult::NoDevice,
                                  WaveResult::Busy,         WaveResult::InvalidHandle, WaveResult::NoMemory,
                                  WaveResult::InvalidParam, WaveResult::DeviceLost,    WaveResult::BadFormat,
                                  WaveResult::StillPlaying, WaveResult::Unprepared};
    installFrench();
    QStringList english;
    // US has to come first: its texts are kept in english and the French pass is compared with
    // them.
    for (const QString &language : {QStringLiteral("US"), QStringLiteral("FR")}) {
        shared::SetLanguage(language);
        // Stops if French fell back to US; the comparison with the English texts would otherwise
        // fail once for each result.
        ASSERT_EQ(declare().Language, language);
        QStringList texts;
        for (const WaveResult r : results) {
            const QString t = shared::waveOutErrorText(int32_t(r));
            EXPECT_FALSE(t.isEmpty());
            EXPECT_NE(t, QStringLiteral("[X]"));
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
            EXPECT_FALSE(english.contains(t)) << t.toStdString(); // French differs from English
            texts << t;
        }
        const QString unknown = shared::waveOutErrorText(12345);
        EXPECT_FALSE(texts.contains(unknown));
        EXPECT_EQ(shared::waveOutErrorText(-1), unknown);
        // True only in the first pass. It adds the unknown-error text to the list, so no French
        // text may equal that one either.
        if (english.isEmpty())
            english = texts << unknown;
    }
}

// Language records what is in force and not what was asked for: "FR" without its library ends as
// "US".
TEST_F(LanguageTest, ServerAbsentGivesUS)
{
    shared::SetLanguage(QStringLiteral("FR"));
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
}

// A server that is loaded answers alone. 150 exists in the English table but not in this server,
// and GetLocalString gives "[X]" instead of mixing in the English text. An empty answer counts as
// a text and stays empty.
TEST_F(LanguageTest, ServerWithoutOneTextGivesXForThatNumberOnly)
{
    install(kServers + QStringLiteral("YRN_TS.clsResources.so"), QStringLiteral("TS"));
    shared::SetLanguage(QStringLiteral("TS"));
    EXPECT_EQ(declare().Language, QStringLiteral("TS"));
    EXPECT_EQ(GetLocalString(150), QStringLiteral("[X]"));
    EXPECT_EQ(GetLocalString(149), QStringLiteral("TS 149"));
    EXPECT_EQ(GetLocalString(151), QStringLiteral("TS 151"));
    EXPECT_EQ(GetLocalString(160), QString()) << "a server's empty text stays empty";
    // 777 lies beyond the built-in table, so the number goes to the server unchecked against that
    // range. All 1500 characters must come back, not just what a first buffer holds.
    EXPECT_EQ(GetLocalString(777), QString(1500, QChar(0xE9))) << "a text longer than the first buffer";
    EXPECT_EQ(GetLocalString(-3), QStringLiteral("[X]"));
}

// The file has the right name, and the single recorded load shows that it was tried. As it does
// not offer the expected function, it is dropped and English serves.
TEST_F(LanguageTest, LibraryWithoutTheFunctionIsNoServer)
{
    install(kServers + QStringLiteral("YRN_NS.clsResources.so"), QStringLiteral("FR"));
    shared::SetLanguage(QStringLiteral("FR"));
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(275), QStringLiteral("Settings"));
}

TEST_F(LanguageTest, FrenchThenUSLeavesNoServer)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    // Kept across the change of language to prove that the string owns its characters and does not
    // point into the library that is about to be released.
    const QString french = GetLocalString(275);
    ASSERT_EQ(declare().ResServer != nullptr, true);
    shared::SetLanguage(QStringLiteral("US"));
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(275), QStringLiteral("Settings"));
    EXPECT_EQ(french, QStringLiteral("Réglages")) << "a text outlives its server";
}

// US is not a special case for SetLanguage: a library for it replaces the built-in table.
// DetectLanguage behaves differently and does not look for one.
TEST_F(LanguageTest, USServerIsUsedWhenPresent)
{
    install(kServers + QStringLiteral("YRN_US.clsResources.so"), QStringLiteral("US"));
    shared::SetLanguage(QStringLiteral("US"));
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_NE(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(121), QStringLiteral("US 121"));
}

// A failed change does not keep the old language. French is released before DE is tried, so the
// result is the built-in English and not French.
TEST_F(LanguageTest, SetLanguageReleasesTheServerFirst)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_NE(declare().ResServer, nullptr);
    shared::SetLanguage(QStringLiteral("DE")); // no such server
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
}

// Resetting the shared state is enough to leave the French server; no call of SetLanguage is
// needed.
TEST_F(LanguageTest, ResetStateFallsBackToTheBuiltInTable)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    shared::resetDeclare();
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
}

// ---- bad codes never reach the loader -----------------------------------------

namespace {
// code goes to the functions under test. name is separate because googletest allows only letters,
// digits and underscores in a test's name.
struct BadCode {
    const char *code; // UTF-8
    const char *name; // for the test's name
};
void PrintTo(const BadCode &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

// Reuses the folder and the load recording of LanguageTest for each refused code.
class BadCodeTest : public LanguageTest, public testing::WithParamInterface<BadCode> {};

// Starts with French in force, so that a bad code is also seen to release the server before it.
TEST_P(BadCodeTest, GivesUSWithoutLoadingAnything)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_EQ(loads.size(), 1);
    // Forgets the French load, so that a filled list below can only come from the bad code.
    loads.clear();

    const QString code = QString::fromUtf8(GetParam().code);
    EXPECT_FALSE(shared::isLanguageCode(code));
    shared::SetLanguage(code);
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_TRUE(loads.isEmpty()) << loads.join(QLatin1Char(' ')).toStdString();
    // create must refuse the code by itself too, as it can be called without SetLanguage.
    EXPECT_EQ(shared::TextServer::create(code), nullptr);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
}

// "É1", "F1", "Fr" and "F/" have the right length and fail on their characters alone. "FR\n" would
// slip through a pattern that ends in "$", which also matches before a final line feed.
INSTANTIATE_TEST_SUITE_P(Codes, BadCodeTest,
                         testing::Values(BadCode{"fr", "LowerCase"}, BadCode{"F", "OneLetter"},
                                         BadCode{"FRA", "ThreeLetters"}, BadCode{"", "Empty"}, BadCode{"F1", "Digit"},
                                         BadCode{"É1", "NonAscii"}, BadCode{"../x", "ParentFolder"},
                                         BadCode{"a/../../x", "Traversal"}, BadCode{"Fr", "MixedCase"},
                                         BadCode{"F ", "Blank"}, BadCode{"FR\n", "LineFeed"}, BadCode{"F/", "Slash"}),
                         [](const testing::TestParamInfo<BadCode> &info) { return std::string(info.param.name); });

TEST_F(LanguageTest, CodeCannotLeaveTheProgramFolder)
{
    // An unchecked code "a/../../x" would name <program>/YRN_a/../../x.clsResources.so,
    // which is a loadable server outside the program folder.
    ASSERT_TRUE(QDir(program).mkdir(QStringLiteral("YRN_a")));
    // From <root>/program/YRN_a the two ".." lead back to <root>, which is where this copy lies.
    // The folder YRN_a must exist, because the system walks through it to resolve the path.
    const QString outside = root.filePath(QStringLiteral("x.clsResources.so"));
    ASSERT_TRUE(QFile::copy(kServers + QStringLiteral("YRN_TS.clsResources.so"), outside));
    const QString unchecked = program + QStringLiteral("/YRN_a/../../x.clsResources.so");
    {
        // Proves that the trap works: if this library could not be loaded anyway, the checks below
        // would pass without showing anything. The braces let go of it before the real test.
        const auto reachable = platform::PluginLibrary::load(unchecked);
        ASSERT_NE(reachable, nullptr) << "the fixture must be loadable through the unchecked name";
        EXPECT_NE(reachable->resolve("GetResourceString"), nullptr);
    }
    // Drops what the direct load above recorded, so that only SetLanguage can fill the list.
    loads.clear();

    shared::SetLanguage(QStringLiteral("a/../../x"));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    // The library outside would answer "TS 149" here.
    EXPECT_EQ(GetLocalString(149), shared::builtInString(149));
}

TEST(LanguageCode, AcceptsTwoUpperCaseAsciiLetters)
{
    for (const char *good : {"FR", "US", "AZ", "ZA"})
        EXPECT_TRUE(shared::isLanguageCode(QString::fromLatin1(good))) << good;
    // É and the full-width letters are upper-case letters in Unicode, so a test by character class
    // would accept them. Only A to Z may pass.
    EXPECT_FALSE(shared::isLanguageCode(QStringLiteral("ÉT")));
    EXPECT_FALSE(shared::isLanguageCode(QString::fromUtf16(u"\uFF26\uFF32"))); // full-width "FR"
}

// ---- choosing the language from the locale ------------------------------------

namespace {
struct LocaleCase {
    uint32_t lcid;
    const char *language;
};
// Prints the id in hexadecimal, so 0x040C reads "40c FR" in a failure.
void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << std::hex << c.lcid << ' ' << c.language;
}
} // namespace

class DetectLanguageTest : public LanguageTest, public testing::WithParamInterface<LocaleCase> {};

// Sets the locale id, lets DetectLanguage choose, and expects either the French server or plain
// English with no load attempt at all.
TEST_P(DetectLanguageTest, ServerPresent)
{
    installFrench();
    platform::setUserDefaultLcidOverride(GetParam().lcid);
    shared::DetectLanguage();
    const QString expected = QString::fromLatin1(GetParam().language);
    EXPECT_EQ(declare().Language, expected);
    if (expected == QStringLiteral("FR")) {
        EXPECT_NE(declare().ResServer, nullptr);
        EXPECT_EQ(GetLocalString(275), QStringLiteral("Réglages"));
    } else {
        EXPECT_EQ(declare().ResServer, nullptr);
        EXPECT_TRUE(loads.isEmpty());
        EXPECT_EQ(GetLocalString(275), QStringLiteral("Settings"));
    }
}

// The whole id is compared, not a part of it. 0x3C0C and 0x000C share their low ten bits, the
// primary language, with 0x040C, and 0x1040C shares its low sixteen; all three still give US.
INSTANTIATE_TEST_SUITE_P(Ids, DetectLanguageTest,
                         testing::Values(LocaleCase{0x040C, "FR"}, LocaleCase{0x080C, "FR"}, LocaleCase{0x0C0C, "FR"},
                                         LocaleCase{0x100C, "FR"}, LocaleCase{0x140C, "FR"}, LocaleCase{0x180C, "FR"},
                                         LocaleCase{0x3C0C, "US"}, LocaleCase{0x000C, "US"}, LocaleCase{0x1000, "US"},
                                         LocaleCase{0x0409, "US"}, LocaleCase{0x0000, "US"}, LocaleCase{0x1040C, "US"}),
                         [](const testing::TestParamInfo<LocaleCase> &info) {
                             // Turns 0x040C into "Lcid40C". Leading zeros are lost, but the ids
                             // differ as numbers, so the names stay unique.
                             return "Lcid" + QString::number(info.param.lcid, 16).toUpper().toStdString();
                         });

// Sets the locale by name instead of by id. The cases run one after another in the same state, so
// fr_HT also shows that the French of fr_CA before it is given up.
TEST_F(LanguageTest, DetectByLocaleName)
{
    installFrench();
    const std::pair<const char *, const char *> cases[] = {{"fr_BE", "FR"}, {"fr_FR", "FR"}, {"fr_CA", "FR"},
                                                           {"fr_HT", "US"}, {"en_US", "US"}, {"de_DE", "US"}};
    for (const auto &[name, language] : cases) {
        platform::setUserLocaleNameOverride(QString::fromLatin1(name));
        shared::DetectLanguage();
        EXPECT_EQ(declare().Language, QString::fromLatin1(language)) << name;
    }
}

// The locale asks for French but the folder is empty, so the fallback of SetLanguage applies here
// too.
TEST_F(LanguageTest, FrenchLocaleWithoutServerGivesEnglish)
{
    platform::setUserDefaultLcidOverride(0x0C0C);
    shared::DetectLanguage();
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_EQ(GetLocalString(270), QStringLiteral("Playlist"));
    EXPECT_EQ(GetLocalString(275), QStringLiteral("Settings"));
}

// The US library is installed and would load, yet DetectLanguage must leave it alone and use the
// built-in table.
TEST_F(LanguageTest, DetectLanguageDoesNotTryAUSServer)
{
    install(kServers + QStringLiteral("YRN_US.clsResources.so"), QStringLiteral("US"));
    platform::setUserDefaultLcidOverride(0x0409);
    shared::DetectLanguage();
    EXPECT_EQ(declare().Language, QStringLiteral("US"));
    EXPECT_EQ(declare().ResServer, nullptr);
    EXPECT_TRUE(loads.isEmpty());
}

// ---- Qt's own texts follow the interface language ---------------------------

// The buttons a Yes/No/Cancel question box shows, left to right, without
// their mnemonic marks.
QStringList questionButtons()
{
    // Filled by the callback below while the box is open. Capturing it by reference works because
    // MessageBox returns only after the box has closed.
    QStringList texts;
    platform::ModalScript::begin();
    platform::ModalStep step;
    // The box has to be closed by some answer; Cancel does so, and the texts have been collected
    // by then.
    step.answer = platform::answer::Cancel;
    step.act = [&texts](QDialog &box) {
        for (QAbstractButton *button : box.findChildren<QAbstractButton *>())
            texts << button->text().remove(QLatin1Char('&'));
    };
    platform::ModalScript::push(step);
    platform::MessageBox(nullptr, QStringLiteral("?"), platform::mb::YesNoCancel, QStringLiteral("t"));
    platform::ModalScript::end();
    // Sorting makes the result independent of the button order, which varies with the desktop
    // style. Expected lists therefore have to be in alphabetical order.
    texts.sort();
    return texts;
}

// Switches to French, to English and back to French, so both putting Qt's translation in force and
// taking it away are covered.
TEST_F(LanguageTest, QuestionBoxButtonsSpeakTheLanguageInForceAndChangeWithIt)
{
    installFrench();
    shared::SetLanguage(QStringLiteral("FR"));
    EXPECT_EQ(questionButtons(),
              (QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}));
    shared::SetLanguage(QStringLiteral("US"));
    EXPECT_EQ(questionButtons(), (QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}));
    // A language found from the user's locale is followed as well.
    platform::setUserDefaultLcidOverride(0x040C);
    shared::DetectLanguage();
    EXPECT_EQ(questionButtons(),
              (QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}));
}

// English needs no file because Qt's own texts are English. A malformed code gives an empty name
// too, so it never becomes part of a file name.
TEST(ToolkitTranslation, NamesQtsFileForEachLanguageButEnglish)
{
    EXPECT_EQ(shared::toolkitTranslationFile(QStringLiteral("FR")), QStringLiteral("qtbase_fr"));
    EXPECT_EQ(shared::toolkitTranslationFile(QStringLiteral("US")), QString());
    EXPECT_EQ(shared::toolkitTranslationFile(QStringLiteral("../x")), QString());
}
