// FileExists, FolderExists and GetTempFolder as the windows call them.

#include "TestSupport.h"

#include "shared/core/FileUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace shared;
using testsupport::writeFile;

namespace {

// Gives each test its own folder with a few files and one subfolder, removed together with dir.
class FileUtils : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        T = QDir(dir.path()).absolutePath();
        // "song l.wav" is there as bait: read as wildcard patterns, "song [l].wav" and
        // "song?l.wav" would both match it. ".hidden.wav" is a name that a folder listing leaves
        // out by default.
        for (const char *name : {"song.wav", ".hidden.wav", "song [live].wav", "song l.wav"})
            ASSERT_TRUE(writeFile(T + '/' + QString::fromUtf8(name), "RIFF"));
        ASSERT_TRUE(QDir(T).mkdir(QStringLiteral("sub")));
    }
    QString t(const char *rest) const { return T + QString::fromUtf8(rest); }

    QTemporaryDir dir;
    QString T;
};

// Names are taken literally and matched without regard to case; folders, wildcards, a trailing
// slash and an empty path give false.
TEST_F(FileUtils, FileExistsTable)
{
    struct Case {
        QString path;
        bool exists;
        QString onDisk;
    };
    const Case cases[] = {
        {t("/song.wav"), true, t("/song.wav")},
        {t("/.hidden.wav"), true, t("/.hidden.wav")},
        {t("/song [live].wav"), true, t("/song [live].wav")},
        {t("/Song.WAV"), true, t("/song.wav")},
        {t("/.HIDDEN.wav"), true, t("/.hidden.wav")},
        {t("/song [l].wav"), false, {}},
        {t("/song?l.wav"), false, {}},
        {t("/*.wav"), false, {}},
        {t("/sub"), false, {}},
        {t("/SUB"), false, {}},
        {t("/"), false, {}},
        {t("/missing.wav"), false, {}},
        {t("/none/song.wav"), false, {}},
        {t("/song.wav/"), false, {}},
        {QString(), false, {}},
    };
    for (const Case &c : cases) {
        // The marker shows that a failed search leaves the caller's string as it was.
        QString onDisk = QStringLiteral("untouched");
        EXPECT_EQ(FileExists(c.path, &onDisk), c.exists) << c.path.toStdString();
        EXPECT_EQ(onDisk, c.exists ? c.onDisk : QStringLiteral("untouched")) << c.path.toStdString();
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
    }
}

// A path needs a folder part: "song.wav" fails even where the file lies in the current folder,
// while "./song.wav" works.
TEST_F(FileUtils, BareNameIsFalseEvenInItsOwnFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(T));
    EXPECT_FALSE(FileExists(QStringLiteral("song.wav")));
    EXPECT_TRUE(FileExists(QStringLiteral("./song.wav")));
    // The current folder belongs to the whole process, so it is put back for later tests.
    QDir::setCurrent(before);
}

// Needs a file system that tells case apart, as song.wav and Song.WAV must exist side by side.
TEST_F(FileUtils, ExactNameWinsOverOtherCases)
{
    ASSERT_TRUE(writeFile(t("/Song.WAV"), "RIFF"));
    QString onDisk;
    EXPECT_TRUE(FileExists(t("/Song.WAV"), &onDisk));
    EXPECT_EQ(onDisk, t("/Song.WAV"));
    EXPECT_TRUE(FileExists(t("/song.wav"), &onDisk));
    EXPECT_EQ(onDisk, t("/song.wav"));
}

TEST_F(FileUtils, SeveralCaseMatchesGiveTheFirstInCodePointOrder)
{
    ASSERT_TRUE(writeFile(t("/Song.WAV"), "RIFF"));
    QString onDisk;
    EXPECT_TRUE(FileExists(t("/SONG.wav"), &onDisk));
    EXPECT_EQ(onDisk, t("/Song.WAV")); // 'S' (0x53) comes before 's' (0x73)
    // 'O' (0x4F) comes before 'o' (0x6F), so SONG.WAV now sorts ahead of Song.WAV.
    ASSERT_TRUE(writeFile(t("/SONG.WAV"), "RIFF"));
    EXPECT_TRUE(FileExists(t("/sOng.wav"), &onDisk));
    EXPECT_EQ(onDisk, t("/SONG.WAV"));
}

// A plain file without a trailing slash also gives true; with the slash, only a real folder does.
TEST_F(FileUtils, FolderExistsTable)
{
    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {t("/sub"), true},        {t("/sub/"), true},     {t("/song.wav"), true},  {QStringLiteral("/"), true},
        {t("/song.wav/"), false}, {t("/missing"), false}, {t("/missing/"), false}, {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FolderExists(c.path), c.exists) << c.path.toStdString();
}

// Sets or unsets an environment variable for the life of the object.
class EnvGuard {
public:
    // Saves the old value before setting the new one. The separate test for being set keeps an
    // unset variable apart from an empty one, which qgetenv alone does not.
    EnvGuard(const char *name, std::optional<QByteArray> value)
        : name_(name)
        , old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~EnvGuard() { set(old_); }

private:
    void set(const std::optional<QByteArray> &v)
    {
        if (v)
            qputenv(name_, *v);
        else
            qunsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char *name_;
    std::optional<QByteArray> old_;
};

TEST(GetTempFolder, TmpThenTempThenTheSystemFolder)
{
    using V = std::optional<QByteArray>;
    struct Case {
        V tmp;
        V temp;
        V tmpdir;
        const char *expected;
    };
    // TEMP wins over TMP, and TMPDIR counts only when both are unset or empty. A slash is added
    // even after an existing one, so "/b/" becomes "/b//".
    const Case cases[] = {
        {"/a", std::nullopt, std::nullopt, "/a/"},
        {std::nullopt, "/b", std::nullopt, "/b/"},
        {"/a", "/b", std::nullopt, "/b/"},
        {std::nullopt, "/b/", std::nullopt, "/b//"},
        {"/a", "", std::nullopt, "/a/"},
        {"", "", "/x", "/x/"},
        {std::nullopt, std::nullopt, std::nullopt, "/tmp/"},
    };
    for (const Case &c : cases) {
        // The guards end with each pass, so no case sees the variables of the one before.
        const EnvGuard tmp("TMP", c.tmp), temp("TEMP", c.temp), tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(GetTempFolder(), QString::fromUtf8(c.expected)) << c.expected;
    }
}

} // namespace
