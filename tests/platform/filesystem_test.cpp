// The file-system layer: temporary files, volumes, free space, and the error
// numbers of real failures.

#include "TestSupport.h"

#include "platform/core/ErrorCode.h"
#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PathCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

TEST(TemporaryFile, TwoAreDistinctNewEmptyAndOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString first, second;
    ASSERT_TRUE(createTemporaryFile(dir.path(), QStringLiteral("YRN_"), first).ok());
    ASSERT_TRUE(createTemporaryFile(dir.path() + QLatin1Char('/'), QStringLiteral("YRN_"), second).ok());
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("YRN_"))) << path.toStdString();
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600)) << path.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(TemporaryFile, MissingFolderFailsWith76)
{
    QTemporaryDir dir;
    QString created = QStringLiteral("untouched");
    EXPECT_EQ(createTemporaryFile(dir.filePath(QStringLiteral("none")), QStringLiteral("YRN_"), created).error, 76);
    EXPECT_EQ(createTemporaryFile(QString(), QStringLiteral("YRN_"), created).error, 76);
    EXPECT_EQ(created, QStringLiteral("untouched"));
}

TEST(Volumes, ListStartsWithRootWithoutRepeats)
{
    const QStringList v = volumes();
    ASSERT_FALSE(v.isEmpty());
    EXPECT_EQ(v.front(), QStringLiteral("/"));
    EXPECT_EQ(v.count(QStringLiteral("/")), 1);
    QStringList unique = v;
    unique.removeDuplicates();
    EXPECT_EQ(unique, v);
}

TEST(Volumes, VolumeOfAPath)
{
    QTemporaryDir dir;
    EXPECT_EQ(volumeOf(QStringLiteral("/")), QStringLiteral("/"));
    const QString volume = volumeOf(dir.path());
    EXPECT_FALSE(volume.isEmpty());
    EXPECT_TRUE(dir.path().startsWith(volume));
    EXPECT_EQ(volumeOf(dir.filePath(QStringLiteral("none"))), QString());
}

TEST(FreeSpace, MissingFolderHasNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("f")), "x"));
    EXPECT_GT(freeSpaceBytes(dir.path()), 0);
    EXPECT_EQ(freeSpaceBytes(dir.filePath(QStringLiteral("none"))), 0);
    EXPECT_EQ(freeSpaceBytes(dir.filePath(QStringLiteral("f"))), 0);
    EXPECT_EQ(freeSpaceBytes(QString()), 0);
}

// A root folder that is no mount point (a chroot): no mount holds any path.
// The volume is then "/", and the free space is the file system's own.
TEST(Volumes, ARootThatIsNoMountPoint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("f")), "x"));
    const qint64 mounted = freeSpaceBytes(dir.path());
    setMountLookupForTests([](const QString &) { return QString(); });
    EXPECT_EQ(volumeOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(volumeOf(dir.path()), QStringLiteral("/"));
    EXPECT_EQ(volumeOf(dir.filePath(QStringLiteral("none"))), QString());
    const qint64 unmounted = freeSpaceBytes(dir.path());
    EXPECT_EQ(freeSpaceBytes(dir.filePath(QStringLiteral("none"))), 0);
    EXPECT_EQ(freeSpaceBytes(dir.filePath(QStringLiteral("f"))), 0);
    EXPECT_EQ(volumes().front(), QStringLiteral("/"));
    setMountLookupForTests({});
    // The same file system read two ways (other programs may write meanwhile).
    EXPECT_GT(unmounted, 0);
    EXPECT_NEAR(double(unmounted), double(mounted), 256.0 * 1048576.0);
}

struct OpenCase {
    const char *name;
    const char *path; // below the test folder, which holds "file" and "folder/"
    OpenFor mode;
    int error;
};

void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

class OpenErrors : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenErrors, RealFailuresGiveTheirNumbers)
{
    const OpenCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("file")), "content"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile f;
    const Status s = openFile(f, dir.filePath(QString::fromUtf8(c.path)), c.mode);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(f.isOpen(), c.error == 0);
    // A failure never harms what was there.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("file"))),
              c.error == 0 && c.mode == OpenFor::Write ? QByteArray() : QByteArray("content"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenErrors,
                         testing::Values(OpenCase{"read_existing", "file", OpenFor::Read, 0},
                                         OpenCase{"write_existing_truncates", "file", OpenFor::Write, 0},
                                         OpenCase{"missing_file_in_existing_folder", "missing.wav", OpenFor::Read, 53},
                                         OpenCase{"missing_folder", "none/missing.wav", OpenFor::Read, 76},
                                         OpenCase{"create_in_missing_folder", "none/new.wav", OpenFor::Write, 76},
                                         OpenCase{"below_a_regular_file", "file/x.wav", OpenFor::Read, 76},
                                         OpenCase{"create_below_a_regular_file", "file/x.wav", OpenFor::CreateNew, 76},
                                         OpenCase{"folder_opened_for_writing", "folder", OpenFor::Write, 75},
                                         OpenCase{"folder_opened_for_reading", "folder", OpenFor::Read, 75},
                                         OpenCase{"exclusive_create_over_existing", "file", OpenFor::CreateNew, 58},
                                         OpenCase{"exclusive_create_new", "new.wav", OpenFor::CreateNew, 0},
                                         OpenCase{"append_new", "new.wav", OpenFor::Append, 0}),
                         [](const testing::TestParamInfo<OpenCase> &i) { return std::string(i.param.name); });

TEST(OpenFile, ReadsAndWritesThroughTheQFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    {
        QFile f;
        ASSERT_TRUE(openFile(f, path, OpenFor::Write).ok());
        EXPECT_EQ(f.fileName(), path);
        EXPECT_EQ(f.write("abc"), 3);
    }
    {
        QFile f;
        ASSERT_TRUE(openFile(f, path, OpenFor::Append).ok());
        EXPECT_EQ(f.write("de"), 2);
    }
    QFile f;
    ASSERT_TRUE(openFile(f, path, OpenFor::Read).ok());
    EXPECT_EQ(f.readAll(), QByteArray("abcde"));
}

TEST(DeleteFile, TheExactNameOnly)
{
    QTemporaryDir dir;
    const QString upper = dir.path() + QStringLiteral("/Song.wav");
    const QString lower = dir.path() + QStringLiteral("/song.wav");
    ASSERT_TRUE(writeFile(upper, "U"));
    ASSERT_TRUE(writeFile(lower, "l"));
    EXPECT_TRUE(deleteFile(lower));
    EXPECT_FALSE(QFileInfo::exists(lower));
    EXPECT_EQ(readFile(upper), QByteArray("U"));
    // No case-blind fallback: a name that differs only in case is missing.
    EXPECT_EQ(deleteFile(dir.path() + QStringLiteral("/SONG.WAV")).error, 53);
    EXPECT_EQ(deleteFile(dir.path() + QStringLiteral("/gone/x.wav")).error, 76);
    EXPECT_TRUE(QFileInfo::exists(upper));

    ScopedFileFaults faults;
    FileFaults::failOnce(upper, FileOperation::Remove, 70);
    EXPECT_EQ(deleteFile(upper).error, 70);
    EXPECT_TRUE(QFileInfo::exists(upper));
}

TEST(OutputComplete, HeaderSizeAgainstLength)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/x.wav");
    ASSERT_TRUE(writeFile(p, testsupport::makeWave(2, 44100, 16, QByteArray(400, '\1'))));
    EXPECT_TRUE(outputIsComplete(p));
    QFile(p).resize(443); // cut short
    EXPECT_FALSE(outputIsComplete(p));
    QFile(p).resize(445); // longer than it says
    EXPECT_FALSE(outputIsComplete(p));
    ASSERT_TRUE(writeFile(p, QByteArray(20, 'R'))); // no room for the size field
    EXPECT_FALSE(outputIsComplete(p));
    EXPECT_FALSE(outputIsComplete(dir.path() + QStringLiteral("/none.wav")));
}

// A name is too long by its bytes on disk: 255 of them pass, 256 do not,
// whether they are ASCII, two-byte characters or bytes of an old Latin-1
// name; a component anywhere in the path counts, and so does a path beyond
// the system's limit.
TEST(NameLength, IsCountedInTheBytesTheSystemIsGiven)
{
    struct Case {
        const char *name;
        QString path;
        bool tooLong;
    };
    const QString e2 = QString::fromUtf8("\xC3\xA9"); // "é", two bytes
    const Case cases[] = {
        {"ascii_255", QStringLiteral("/tmp/") + QString(255, QLatin1Char('a')), false},
        {"ascii_256", QStringLiteral("/tmp/") + QString(256, QLatin1Char('a')), true},
        {"utf8_254", QStringLiteral("/tmp/") + e2.repeated(127), false},
        {"utf8_256", QStringLiteral("/tmp/") + e2.repeated(128), true},
        {"latin1_255", QStringLiteral("/tmp/") + pathFromBytes(QByteArray(255, '\xe9')), false},
        {"folder_256", QStringLiteral("/tmp/") + QString(256, QLatin1Char('d')) + QStringLiteral("/a.wav"), true},
        {"path_4096", QStringLiteral("/") + QStringList(17, QString(240, QLatin1Char('p'))).join(QLatin1Char('/')),
         true},
        {"short", QStringLiteral("/tmp/a.wav"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameTooLong(c.path), c.tooLong) << c.name;
}

// The descriptions of the numbers are the interface's texts (see the error
// convention's tests); the numbers are written as the run time wrote them.
TEST(ErrorText, NumbersAsTheRunTimeWroteThem)
{
    EXPECT_EQ(formatErrorNumber(53), QStringLiteral(" 53"));
    EXPECT_EQ(formatErrorNumber(0), QStringLiteral(" 0"));
    EXPECT_EQ(formatErrorNumber(-5), QStringLiteral("-5"));
}

} // namespace

// Qt's choosers give a Latin-1 name back with U+FFFD in place of its bytes:
// the path on disk is found again when one name of each folder fits.
TEST(FileSystem, ChooserNamesGoBackToTheNameOnDisk)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(temp.path(), "RIFF");
    ASSERT_FALSE(tree.wave.isEmpty());
    const QString asQtGivesIt = QFile::decodeName(platform::pathBytes(tree.wave));
    ASSERT_TRUE(asQtGivesIt.contains(QChar(0xFFFD)));
    EXPECT_EQ(platform::pathBytes(platform::pathFromQtName(asQtGivesIt)), platform::pathBytes(tree.wave));
    EXPECT_EQ(platform::pathFromQtName(temp.path() + "/plain.wav"), temp.path() + "/plain.wav");

    // Two names Qt shows alike: the folder is still found, the file stays
    // as given.
    ASSERT_TRUE(testsupport::writeFile(tree.folder + platform::pathFromBytes("/caf\xe8.wav"), "RIFF"));
    const QString ambiguous = platform::pathFromQtName(asQtGivesIt);
    EXPECT_EQ(ambiguous.section('/', 0, -2), tree.folder);
    EXPECT_EQ(ambiguous.section('/', -1), asQtGivesIt.section('/', -1));
}

// A work folder of an old collection: its volume and free space are found,
// on a volume other than "/" (the memory file system).
TEST(FileSystem, AFolderThatIsNotUtf8HasTheVolumeAndFreeSpaceOfItsParent)
{
    QTemporaryDir temp(QStringLiteral("/dev/shm/sonvarik-volume.XXXXXX"));
    if (!temp.isValid() || platform::volumeOf(temp.path()) == QStringLiteral("/"))
        GTEST_SKIP() << "no memory file system mounted apart from /";
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(temp.path(), "RIFF");
    ASSERT_FALSE(tree.wave.isEmpty());
    EXPECT_TRUE(platform::folderExists(tree.folder));
    EXPECT_EQ(platform::volumeOf(tree.folder), platform::volumeOf(temp.path()));
    EXPECT_GT(platform::freeSpaceBytes(tree.folder), 0);
}
