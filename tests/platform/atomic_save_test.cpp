// Whole-file saves: a failure at any point leaves the old file as it was and
// no temporary file beside it, for the settings file as for any other save.

#include "platform/core/AtomicSave.h"
#include "platform/core/FileFaults.h"
#include "platform/core/ProfileFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::FileOperation;

namespace {

// nth counts matching operations from 1, and name only labels a failed expectation so the case can
// be told apart in the loop.
struct FaultCase {
    const char *name;
    FileOperation operation;
    int nth;
    int error;
};

const FaultCase kFaults[] = {
    {"open", FileOperation::Open, 1, 75},
    {"first block", FileOperation::Write, 1, 61},
    {"third block", FileOperation::Write, 3, 57},
    {"rename", FileOperation::Rename, 1, 75},
};

// Hidden entries are listed too, so a leftover temporary file whose name starts with a dot would
// still show up.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(AtomicSave, AnyFailureKeepsTheOldFileAndLeavesNoTemporary)
{
    // Three full blocks plus a 7-byte tail, so a fault on the third block strikes with earlier
    // data already written and more still to come.
    const QByteArray big(3 * platform::AtomicSaveBlockBytes + 7, 'x');
    for (const FaultCase &c : kFaults) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/target.bin");
        ASSERT_TRUE(testsupport::writeFile(path, "old contents"));
        platform::ScopedFileFaults faults;
        // The error comes before the count here, the reverse of their order in FaultCase; both are
        // plain ints, so a swap would compile unnoticed.
        platform::FileFaults::failOnce(path, c.operation, c.error, c.nth);
        EXPECT_EQ(platform::saveFileAtomically(path, big).error, c.error) << c.name;
        EXPECT_EQ(testsupport::readFile(path), QByteArray("old contents")) << c.name;
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("target.bin")}) << c.name;
    }
}

TEST(AtomicSave, WritesEveryByteAndReplacesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/target.bin");
    ASSERT_TRUE(testsupport::writeFile(path, "old"));
    QByteArray bytes;
    // The cast keeps the low eight bits, so i = 37 gives 259 and stores 3. As 7 is odd, 256 steps
    // pass through every byte value, zero and line endings included.
    for (int i = 0; i < 2000; ++i)
        bytes.append(char(i * 7));
    EXPECT_TRUE(platform::saveFileAtomically(path, bytes).ok());
    EXPECT_EQ(testsupport::readFile(path), bytes);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("target.bin")});
    EXPECT_EQ(platform::saveFileAtomically(dir.path() + QStringLiteral("/none/x.bin"), bytes).error, 76);
}

TEST(AtomicSave, SettingsFileWriteFailingHalfWayKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/YRN.ini");
    QByteArray original = "[General Settings]\nWorkFolder=/w/\n";
    // The filler makes the file longer than two blocks, so rewriting it with the new key reaches
    // the second write, where the fault is set.
    original += QByteArray(2 * platform::AtomicSaveBlockBytes, ';') + '\n';
    ASSERT_TRUE(testsupport::writeFile(path, original));
    platform::ScopedFileFaults faults;
    platform::FileFaults::failOnce(path, FileOperation::Write, 61, 2);
    const platform::ProfileFile ini(path);
    EXPECT_EQ(
        ini.writeString(QStringLiteral("General Settings"), QStringLiteral("AutoLoad"), QStringLiteral("True")).error,
        61);
    EXPECT_EQ(testsupport::readFile(path), original);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("YRN.ini")});
}

} // namespace
