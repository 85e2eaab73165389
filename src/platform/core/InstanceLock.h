#pragma once
// The previous-instance test: one lock file per user in the runtime folder.
//
// The program takes the lock when its process starts and holds it until the
// process ends (the object lives in main()). A second process finds the lock
// held and knows that another instance runs. A lock left behind by a process
// that no longer runs is taken over, so a crash never blocks the next start.
// Nothing is handed to the instance that holds the lock.

#include <QLockFile>
#include <QString>

#include <memory>

namespace platform {

class InstanceLock {
public:
    // Tries to take the lock at `path` (defaultPath() when empty).
    explicit InstanceLock(const QString &path = QString());
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this object holds the lock; false when another running
    // process holds it (or the lock file cannot be made at all).
    bool held() const;

    // True when another running instance holds the lock.
    bool anotherInstanceRunning() const { return m_otherHolder; }

    // $XDG_RUNTIME_DIR/Sonvarik.lock (the platform's per-user runtime folder).
    static QString defaultPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    bool m_otherHolder = false;
};

} // namespace platform
