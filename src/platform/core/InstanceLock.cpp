#include "platform/core/InstanceLock.h"

#include "Version.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

InstanceLock::InstanceLock(const QString &path)
    : m_lock(std::make_unique<QLockFile>(path.isEmpty() ? defaultPath() : path))
{
    // Age alone must never make a lock stale: the first instance may run for
    // days. Only a holder that no longer runs frees it.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
    m_otherHolder = !m_held && m_lock->error() == QLockFile::LockFailedError;
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::held() const
{
    return m_held;
}

QString InstanceLock::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + QString::fromLatin1(version::ProductName) + QStringLiteral(".lock");
}

} // namespace platform
