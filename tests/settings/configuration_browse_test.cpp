// The work folder of the configuration dialog: the write probe and the
// folder chooser with its refusals and errors.

#include "ConfigKit.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace configtest {
namespace {

QStringList probeFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("YRN_*")}, QDir::Files | QDir::Hidden);
}

// A folder nothing can be created in: /proc/ for root (whom modes do not
// stop), else a folder of mode 0555.
struct ReadOnlyFolder {
    ReadOnlyFolder()
    {
        if (geteuid() == 0) {
            path = QStringLiteral("/proc/");
            return;
        }
        path = dir.path() + QStringLiteral("/ro/");
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder()
    {
        if (geteuid() != 0)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir dir;
    QString path;
};

TEST(IsFolderWritable, CreatesWritesAndDeletesItsProbe)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_TRUE(settings::IsFolderWritable(folder));
    EXPECT_TRUE(probeFiles(folder).isEmpty());

    ReadOnlyFolder readOnly;
    EXPECT_FALSE(settings::IsFolderWritable(readOnly.path));
    EXPECT_TRUE(probeFiles(readOnly.path).isEmpty());

    EXPECT_FALSE(settings::IsFolderWritable(folder + QStringLiteral("missing/")));
    EXPECT_FALSE(QDir(folder + QStringLiteral("missing")).exists());
}

} // namespace
} // namespace configtest
