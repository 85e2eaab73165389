// The folder list: ancestors, the current folder and its real subfolders.

#include "TestSupport.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderList.h"
#include "platform/core/PathCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(FolderList, PathsAndParents)
{
    EXPECT_EQ(normalFolderPath(QStringLiteral("/a/b/../c/")), QStringLiteral("/a/c"));
    // The root is the special case throughout: it keeps its slash, is its own parent, and gets no
    // second slash as a prefix. A walk upwards therefore has to stop at "/" itself, since
    // parentFolder never returns an empty path for it.
    EXPECT_EQ(normalFolderPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(normalFolderPath(QString()), QString());
    EXPECT_EQ(parentFolder(QStringLiteral("/a/b")), QStringLiteral("/a"));
    EXPECT_EQ(parentFolder(QStringLiteral("/a")), QStringLiteral("/"));
    EXPECT_EQ(parentFolder(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(folderPrefix(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(folderPrefix(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(FolderList, AncestorsThenRealSubfolders)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Normalised first, because the entries below are compared with root as plain strings.
    const QString root = normalFolderPath(temp.path());
    QDir dir(root);
    for (const char *name : {"beta", "Alpha", "alpha", ".hidden", "gamma.wav"})
        ASSERT_TRUE(dir.mkdir(QString::fromUtf8(name)));
    ASSERT_TRUE(testsupport::writeFile(root + "/file.wav", "x"));
    // A link to a folder (even to an ancestor) is never offered.
    ASSERT_TRUE(QFile::link(root, root + "/loop"));
    ASSERT_TRUE(QFile::link(root + "/beta", root + "/beta-link"));

    QStringList names;
    EXPECT_TRUE(listSubfolders(root, names));
    // Code point order puts "Alpha" (A is 0x41) before "alpha" (a is 0x61). A folder named like a
    // wave file is still a folder, while the hidden folder, the file and both links are left out.
    EXPECT_EQ(names, (QStringList{"Alpha", "alpha", "beta", "gamma.wav"}));

    // Starts as a failure, so that the check below proves the call really wrote its status.
    Status listing = Status::failure(1);
    const QVector<FolderEntry> entries = folderListEntries(root + "/beta/../", &listing);
    EXPECT_TRUE(listing);
    const QStringList parts = root.split('/', Qt::SkipEmptyParts);
    // For a root of /tmp/x, parts has 2 names. The entries are then "/", "/tmp" and "/tmp/x",
    // which is parts.size() + 1, followed by the 4 subfolders: 7 in all.
    ASSERT_EQ(entries.size(), parts.size() + 1 + 4);
    EXPECT_EQ(entries[0].path, QStringLiteral("/"));
    EXPECT_EQ(entries[0].name, QStringLiteral("/"));
    EXPECT_TRUE(entries[0].open);
    // Entry 0 is "/", at level 0, and each name in parts adds one entry and one level. The current
    // folder's index and level are therefore both parts.size(), and its subfolders follow one
    // level deeper, not open.
    const FolderEntry &current = entries[parts.size()];
    EXPECT_EQ(current.path, root);
    EXPECT_TRUE(current.open);
    EXPECT_EQ(current.level, parts.size());
    const FolderEntry &firstChild = entries[parts.size() + 1];
    EXPECT_EQ(firstChild.path, root + "/Alpha");
    EXPECT_EQ(firstChild.name, QStringLiteral("Alpha"));
    EXPECT_FALSE(firstChild.open);
    EXPECT_EQ(firstChild.level, parts.size() + 1);
}

TEST(FolderList, FilesAreRegularVisibleFilesInCodePointOrder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.path();
    // The brackets in the last name are plain characters; taken as a wildcard pattern they would
    // match a single letter and the file would be lost.
    for (const char *name : {"b.wav", "B.wav", "a.wav", ".hidden.wav", "song [live].wav"})
        ASSERT_TRUE(testsupport::writeFile(root + "/" + QString::fromUtf8(name), "x"));
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("folder.wav")));
    // Links to files are followed, unlike links to folders: this one leads to a regular file and
    // is listed, while the next one leads nowhere and is dropped.
    ASSERT_TRUE(QFile::link(root + "/a.wav", root + "/link.wav"));
    ASSERT_TRUE(QFile::link(root + "/gone.wav", root + "/broken.wav"));
    // The old entry must be gone afterwards: a listing replaces what the list held and does not
    // append to it.
    QStringList names{QStringLiteral("left over")};
    EXPECT_TRUE(listFiles(root, names));
    EXPECT_EQ(names, (QStringList{"B.wav", "a.wav", "b.wav", "link.wav", "song [live].wav"}));
}

// A folder that cannot be listed is reported, never taken for an empty one.
TEST(FolderList, AFolderThatCannotBeListedIsReported)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.path();
    ASSERT_TRUE(testsupport::writeFile(root + "/file.wav", "x"));
    QStringList names{QStringLiteral("left over")};
    // The number tells how much of the path is gone: 53 when only the last folder is missing, 76
    // when its parent is missing too. The list is emptied on failure as well, so a caller cannot
    // mistake old names for a result.
    EXPECT_EQ(listFiles(QStringLiteral("/no/such/folder"), names).error, 76);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(listSubfolders(root + "/missing", names).error, 53) << "gone from a folder that is there";
    EXPECT_EQ(listFiles(root + "/missing/", names).error, 53);
    EXPECT_EQ(listFiles(root + "/missing/gone", names).error, 76) << "gone with its parent";
    EXPECT_EQ(listFiles(root + "/file.wav", names).error, 76) << "a file is no folder";

    // Permissions stop nothing for root, so an unreadable folder and a
    // device that drops are injected.
    ScopedFileFaults faults;
    FileFaults::failOnce(root, FileOperation::List, 75);
    EXPECT_EQ(listFiles(root, names).error, 75);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(listFiles(root, names)) << "the fault was used up";
    EXPECT_EQ(names, QStringList{"file.wav"});
    FileFaults::failOnce(root, FileOperation::List, 57);
    EXPECT_EQ(listSubfolders(root, names).error, 57);

    // The folder list still shows the way down to a folder it cannot list.
    Status listing;
    const QVector<FolderEntry> entries = folderListEntries(QStringLiteral("/no/such"), &listing);
    EXPECT_EQ(listing.error, 76);
    // These are "/", "/no" and "/no/such". They come from the path alone, so the failed listing
    // costs only the subfolders that would have followed.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.last().path, QStringLiteral("/no/such"));
}

TEST(FolderList, SearchListingsTakeRealFoldersAndRegularWaveFiles)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = normalFolderPath(temp.path());
    QDir dir(root);
    for (const char *name : {"beta", "Alpha", ".hidden", "dir.wav"})
        ASSERT_TRUE(dir.mkdir(QString::fromUtf8(name)));
    for (const char *name : {"a.wav", "B.WAV", "c.Wav", "x.wave", "wav", ".h.wav", "notes.txt"})
        ASSERT_TRUE(testsupport::writeFile(root + "/" + QString::fromUtf8(name), "x"));
    ASSERT_TRUE(QFile::link(root, root + "/loop"));
    ASSERT_TRUE(QFile::link(root + "/a.wav", root + "/link.wav"));
    ASSERT_TRUE(QFile::link(root + "/missing", root + "/broken.wav"));
    // A pipe passes a test on its name alone, but opening one to read blocks until a writer comes,
    // so only regular files may be listed.
    ASSERT_EQ(mkfifo(QFile::encodeName(root + "/fifo.wav").constData(), 0644), 0);

    QStringList names;
    EXPECT_TRUE(searchSubfolders(root, names).ok());
    // Unlike listSubfolders, the search also enters hidden folders. It still leaves out the link
    // to root, which would otherwise lead it round in circles.
    EXPECT_EQ(names, (QStringList{".hidden", "Alpha", "beta", "dir.wav"}));
    // With or without the trailing "/".
    EXPECT_TRUE(searchSubfolders(root + "/", names).ok());
    EXPECT_EQ(names.size(), 4);

    EXPECT_TRUE(searchFiles(root, QStringLiteral(".wav"), names).ok());
    // The suffix is matched without regard to case, and so is the order: "B.WAV" stands between
    // "a.wav" and "c.Wav", where listFiles would put it first. "x.wave" and "wav" do not end in
    // ".wav", and ".h.wav" is hidden.
    EXPECT_EQ(names, (QStringList{"a.wav", "B.WAV", "c.Wav", "link.wav"}));
    EXPECT_TRUE(searchFiles(root + "/", QString(), names).ok());
    // An empty suffix lets every name through, but hidden files, folders, the pipe and the broken
    // link stay out.
    EXPECT_EQ(names, (QStringList{"a.wav", "B.WAV", "c.Wav", "link.wav", "notes.txt", "wav", "x.wave"}));
}

TEST(FolderList, SearchListingsReportWhatCannotBeListed)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = normalFolderPath(temp.path());
    ASSERT_TRUE(testsupport::writeFile(root + "/file.wav", "x"));
    QStringList names{"stale"};
    // The trailing slash must not count as one more level: the parent of "gone/" is root, which
    // exists, so this is 53 and not 76.
    EXPECT_EQ(searchSubfolders(root + "/gone/", names).error, 53);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(searchFiles(root + "/gone/deeper/", QStringLiteral(".wav"), names).error, 76);
    EXPECT_EQ(searchFiles(root + "/file.wav/", QStringLiteral(".wav"), names).error, 76);
    {
        ScopedFileFaults faults;
        // The fault is set on root without a slash while the search is given one, so both
        // spellings have to come down to the same path.
        FileFaults::failOnce(root, FileOperation::List, 71);
        EXPECT_EQ(searchFiles(root + "/", QString(), names).error, 71);
        EXPECT_TRUE(searchFiles(root + "/", QString(), names).ok());
        EXPECT_EQ(names, QStringList{"file.wav"});
    }
    // Permission bits do not stop root, so mode 0 would deny nothing there and the search would
    // succeed.
    if (geteuid() != 0) {
        ASSERT_TRUE(QDir(root).mkdir("locked"));
        ASSERT_EQ(chmod(QFile::encodeName(root + "/locked").constData(), 0), 0);
        EXPECT_EQ(searchFiles(root + "/locked", QStringLiteral(".wav"), names).error, 75);
        // Gives the folder its permissions back before the temporary tree is removed at the end of
        // the test.
        chmod(QFile::encodeName(root + "/locked").constData(), 0755);
    }
}

// An old collection's Latin-1 names are listed with the bytes the system
// gave, and each listed path leads back to its file.
TEST(FolderList, NamesThatAreNotUtf8KeepTheirBytes)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = normalFolderPath(temp.path());
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(root, "RIFF");
    ASSERT_FALSE(tree.wave.isEmpty());

    using Listing = Status (*)(const QString &, QStringList &);
    for (Listing list : {Listing(listSubfolders), Listing(searchSubfolders)}) {
        QStringList names;
        EXPECT_TRUE(list(root, names));
        ASSERT_EQ(names.size(), 1);
        // Compared as bytes because that is what the system is given. The single byte 0xE9 is no
        // valid UTF-8 here; a plain decoding would turn it into U+FFFD, and the path would no
        // longer lead to the folder.
        EXPECT_EQ(pathBytes(folderPrefix(root) + names[0]), pathBytes(tree.folder));
    }
    QStringList files;
    EXPECT_TRUE(listFiles(tree.folder, files));
    EXPECT_EQ(files, QStringList{pathFromBytes("caf\xe9.wav")});
    EXPECT_TRUE(searchFiles(tree.folder, QStringLiteral(".wav"), files));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pathBytes(tree.folder + "/" + files[0]), pathBytes(tree.wave));

    const QVector<FolderEntry> entries = folderListEntries(tree.folder);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(pathBytes(entries.back().path), pathBytes(tree.folder));

    // Found again without regard to case, under the name as it stands.
    QString onDisk;
    // Only the ASCII letters differ in case; the byte 0xE9 is the same in both names. onDisk
    // receives the name as stored, not the one asked for.
    EXPECT_TRUE(fileExists(tree.folder + pathFromBytes("/CAF\xe9.WAV"), &onDisk));
    EXPECT_EQ(pathBytes(onDisk), pathBytes(tree.wave));
    EXPECT_TRUE(pathInfo(tree.wave).isFile);
    EXPECT_EQ(pathInfo(tree.wave).size, 4);
}
