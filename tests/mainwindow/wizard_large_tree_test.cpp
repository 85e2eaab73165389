// The playlist wizard's scan over a tree of about 20 000 folders: every
// folder stored and searched, and a second scan that does not grow.

#include "TestSupport.h"

#include "mainwindow/Wizard.h"
#include "mainwindow/core/WizardSearch.h"
#include "platform/core/FolderList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using mainwindow::FileVerdict;
using mainwindow::WizardSearch;
using mainwindow::WizardSearchHost;

namespace {

// Runs the real header test but keeps just a count of progress calls and the found paths, so that
// the host itself adds next to nothing to the memory measured over the second scan.
class Host : public WizardSearchHost {
public:
    void pumpEvents() override {}
    FileVerdict testFile(const QString &path) override { return mainwindow::WizardFileTest(path); }
    void filePhaseBegins() override {}
    void progress(float) override { ++steps; }
    void fileFound(const QString &path) override { found << path; }

    QStringList found;
    int64_t steps = 0;
};

// Takes the second field of statm, the resident pages, times the page size. Without a readable
// statm it gives 0 for both readings, and their difference is 0.
long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Removing 20 000 folders from a disk mounted with discard takes a minute:
// the tree goes to the memory file system where there is one.
QString treeTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return QStringLiteral("/dev/shm/sonvarik-wizard-XXXXXX");
    return QString();
}

} // namespace

TEST(WizardSearchLarge, TwentyThousandFoldersAreAllSearchedWithoutGrowing)
{
    const QString where = treeTemplate();
    // An empty template means no memory file system, and the default constructor then picks the
    // system's temporary folder.
    const auto temp = where.isEmpty() ? std::make_unique<QTemporaryDir>() : std::make_unique<QTemporaryDir>(where);
    ASSERT_TRUE(temp->isValid());
    const QString R = platform::normalFolderPath(temp->path()) + "/R";
    QDir dir;
    int folders = 0;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 199; ++j) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("%1/t%2/s%3").arg(R).arg(i).arg(j)));
            ++folders;
        }
        // The parent t<i> came into being with its first subfolder and is counted here: 100 * 199
        // + 100 = 20 000.
        ++folders;
    }
    const QByteArray good = testsupport::makeWave(2, 44100, 16, QByteArray(400, '\x10'));
    const QString deepest = R + "/t99/s198/deep.wav";
    ASSERT_TRUE(testsupport::writeFile(deepest, good));
    ASSERT_TRUE(testsupport::writeFile(R + "/top.wav", good));

    Host host;
    WizardSearch search(host);
    QString start = R;
    search.begin();
    EXPECT_EQ(search.SearchFiles(start, true), WizardSearch::End::FilesSearched);
    // One more than was counted, for R itself: 20 001 folders, with one progress call for each.
    EXPECT_EQ(search.FolderCount(), folders + 1);
    EXPECT_EQ(host.steps, folders + 1);
    EXPECT_EQ(host.found, (QStringList{deepest, R + "/top.wav"}));

    host.found.clear();
    const long before = residentBytes();
    // SearchFiles takes the start folder by reference and may add a slash to it, so it is set
    // afresh.
    start = R;
    search.begin();
    EXPECT_EQ(search.SearchFiles(start, true), WizardSearch::End::FilesSearched);
    EXPECT_EQ(host.found.size(), 2);
    // Measured after a first scan has already claimed its memory. Storing the folder list anew
    // without reuse would soon pass this limit, which is about 100 bytes a folder.
    EXPECT_LT(residentBytes() - before, 2L * 1024 * 1024);
}
