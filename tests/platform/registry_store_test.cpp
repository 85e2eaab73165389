// The per-user store: where it lives, exact texts, plain-digit numbers and
// the reader of stored numbers.

#include "platform/core/PathCodec.h"
#include "platform/core/RegistryStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using platform::RegistryStore;
using platform::storeNumber;

namespace {

// Saves values through the store's static functions and checks them twice over: read back through
// its getters, and as raw text in the file on disk. The store is one file per user, so this
// fixture deletes it before and after each test; otherwise a value left by one test would answer
// another's read. The text cases reuse the fixture with a parameter added, while the number table
// calls the parser directly and touches no file. Both locale tests run the same digit check and
// must put the process-wide locale back.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(RegistryStore::filePath()); }
    void TearDown() override { QFile::remove(RegistryStore::filePath()); }
};

TEST_F(RegistryStoreTest, LivesInTheConfigurationFolderUnderTheProductName)
{
    // The path is built from the environment, so the test needs XDG_CONFIG_HOME set to the folder
    // the store uses.
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Sonvarik/Sonvarik.conf");
    EXPECT_EQ(RegistryStore::filePath(), expected);
    RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"), QStringLiteral("0"));
    ASSERT_TRUE(QFile::exists(expected));
    const QByteArray text = testsupport::readFile(expected);
    EXPECT_TRUE(text.contains("[Custom]")) << text.toStdString();
    EXPECT_TRUE(text.contains("HideWarning=0")) << text.toStdString();
}

TEST_F(RegistryStoreTest, MissingValuesReadEmptyOrTheDefault)
{
    EXPECT_EQ(RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("Language")), QString());
    EXPECT_EQ(RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("Language"), QStringLiteral("x")),
              QStringLiteral("x"));
    // A missing number reads as 0, so a caller cannot tell it from a stored 0.
    EXPECT_EQ(RegistryStore::GetNumber(QStringLiteral("WindowsPos"), QStringLiteral("MainTop")), 0);
}

TEST_F(RegistryStoreTest, DeleteRemovesAValueAndIgnoresAMissingOne)
{
    RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("a"), QStringLiteral("/x.yrn"));
    RegistryStore::DeleteSetting(QStringLiteral("History"), QStringLiteral("a"));
    RegistryStore::DeleteSetting(QStringLiteral("History"), QStringLiteral("b"));
    // The default tells a removed value from an emptied one: an empty text left in the file would
    // come back as "" and not as "gone".
    EXPECT_EQ(RegistryStore::GetSetting(QStringLiteral("History"), QStringLiteral("a"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

class StoreTextTest : public RegistryStoreTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(StoreTextTest, TextComesBackExactly)
{
    const QString text = QString::fromUtf8(GetParam());
    RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"), text);
    EXPECT_EQ(RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath")), text);
}

// These texts hold what an INI file or QSettings gives a meaning to: list commas, quotes, comment
// signs, outer blanks, "=", a leading "@" and the backslash. Written raw, "1,2,3" could come back
// as a list of three.
INSTANTIATE_TEST_SUITE_P(Texts, StoreTextTest,
                         ::testing::Values("/music/a, b/", "/music/\"quoted\"/", "/music/a;b/", " leading blank",
                                           "trailing blank ", "/musique/été/", "a=b", "@Variant(x)", "back\\slash",
                                           "#hash", "", "1,2,3"));

// A recent playlist of an old collection: its name holds Latin-1 bytes,
// which must come back as the same bytes.
TEST_F(RegistryStoreTest, NamesThatAreNotUtf8ComeBackAsTheirBytes)
{
    // A plain UTF-8 decode would lose 0xfa, 0xe9 and 0xff here. A hex escape runs on while hex
    // digits follow, so the character after each one matters: "s", a blank and "." end them.
    const QByteArray bytes("/m\xfasica/caf\xe9 \xff.yrn");
    const QString name = platform::pathFromBytes(bytes);
    RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("File1"), name);
    RegistryStore::SaveSettings(QStringLiteral("History"), {{QStringLiteral("File2"), name}});
    for (const char *key : {"File1", "File2"})
        EXPECT_EQ(platform::pathBytes(RegistryStore::GetSetting(QStringLiteral("History"), QString::fromLatin1(key))),
                  bytes)
            << key;
}

// Writes three numbers and reads them back, whatever locale is in force.
void expectPlainDigits()
{
    // -150 tests the sign, 40000 does not fit a signed 16-bit number, and 1234567 is long enough
    // for a locale to put group separators in it.
    RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("MainLeft"), -150);
    RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("WizardLeft"), 40000);
    RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("MainWidth"), 1234567);
    const QByteArray text = testsupport::readFile(RegistryStore::filePath());
    EXPECT_TRUE(text.contains("MainLeft=-150\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("WizardLeft=40000\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("MainWidth=1234567\n")) << text.toStdString();
    EXPECT_EQ(RegistryStore::GetNumber(QStringLiteral("WindowsPos"), QStringLiteral("MainWidth")), 1234567);
    // The reader never takes the locale's decimal comma.
    EXPECT_EQ(storeNumber(QStringLiteral("2.5")), 2);
    // Taken as a decimal comma this would be 3.5, which rounds to 4; the 3 shows that reading
    // stopped at the comma.
    EXPECT_EQ(storeNumber(QStringLiteral("3,5")), 3);
}

TEST_F(RegistryStoreTest, NumbersArePlainDigitsUnderAFrenchQtLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    expectPlainDigits();
    // Reached even when a check fails, because expectPlainDigits uses EXPECT and not ASSERT; later
    // tests would otherwise run in French.
    QLocale::setDefault(saved);
}

TEST_F(RegistryStoreTest, NumbersArePlainDigitsUnderAFrenchCLocale)
{
    // A null name only asks for the current locale. The text is copied because a later setlocale
    // call may overwrite the returned string.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char *french = nullptr;
    // Systems spell the name differently. A refused name returns null and changes nothing, so the
    // skip below has nothing to restore.
    for (const char *name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"}) {
        if ((french = std::setlocale(LC_ALL, name)))
            break;
    }
    if (!french)
        GTEST_SKIP() << "no French C locale installed (fr_FR.UTF-8); on Debian: apt-get install locales, "
                        "then generate fr_FR.UTF-8 with locale-gen";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the French locale in force";
    expectPlainDigits();
    std::setlocale(LC_ALL, saved.c_str());
}

struct NumberCase {
    const char *text;
    int32_t value;
};
std::ostream &operator<<(std::ostream &os, const NumberCase &c)
{
    return os << '"' << c.text << '"';
}

class StoreNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoreNumberTest, ReadsTheLeadingNumberRoundedHalfToEven)
{
    EXPECT_EQ(storeNumber(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Reading stops at the
// first character that does not fit, so "1 2" gives 1. A value outside 32 bits gives 0 and is not
// clamped: 2147483647 is kept, 2147483648 becomes 0.
INSTANTIATE_TEST_SUITE_P(Table, StoreNumberTest,
                         ::testing::Values(NumberCase{" 12", 12}, NumberCase{"2.5", 2}, NumberCase{"3.5", 4},
                                           NumberCase{"1x", 1}, NumberCase{"x1", 0}, NumberCase{"", 0},
                                           NumberCase{"-150", -150}, NumberCase{"40000", 40000}, NumberCase{"\t7", 7},
                                           NumberCase{"+8", 8}, NumberCase{"0.5", 0}, NumberCase{"1.5", 2},
                                           NumberCase{"-2.5", -2}, NumberCase{".5", 0}, NumberCase{"-", 0},
                                           NumberCase{"1 2", 1}, NumberCase{"2147483647", 2147483647},
                                           NumberCase{"-2147483648", -2147483647 - 1}, NumberCase{"2147483648", 0},
                                           NumberCase{"-2147483649", 0}, NumberCase{"99999999999999999999", 0},
                                           NumberCase{"\xd9\xa3", 0})); // a non-ASCII digit is no number
} // namespace
