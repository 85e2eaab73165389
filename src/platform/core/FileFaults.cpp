/*
 * Keeps a process-wide list of armed faults that file code counts down as it works. add() and
 * failOnce() append to the list, check() walks it and drops what is used up, and clear() empties
 * it, all under one mutex. Each change also stores the list's size in g_armed, the atomic that
 * lets check() return early and pending() answer without the lock.
 */
#include "platform/core/FileFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <csignal>
#include <vector>

namespace platform {

namespace {
struct Armed {
    QString path; // normalised, or empty
    FileOperation operation;
    int error;
    int after;
    int times;
};

struct State {
    QMutex mutex;
    std::vector<Armed> faults;
};

// Kept apart from State so that the unarmed check needs no lock and no
// function-static guard.
constinit std::atomic<int> g_armed{0};

State &state()
{
    static State s;
    return s;
}

QString normalised(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void FileFaults::add(const FileFault &fault)
{
    if (fault.times == 0)
        return;
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.faults.push_back(
        {normalised(fault.path), fault.operation, fault.error, fault.after < 0 ? 0 : fault.after, fault.times});
    g_armed.store(int(s.faults.size()));
}

void FileFaults::failOnce(const QString &path, FileOperation operation, int error, int nth)
{
    // nth = 3 becomes after = 2 and times = 1: two matching operations pass and the third fails.
    add({path, operation, error, nth > 1 ? nth - 1 : 0, 1});
}

void FileFaults::clear()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.faults.clear();
    g_armed.store(0);
}

int FileFaults::pending()
{
    return g_armed.load();
}

int FileFaults::check(const QString &path, FileOperation operation)
{
    if (g_armed.load() == 0)
        return 0;
    State &s = state();
    const QString file = normalised(path);
    QMutexLocker lock(&s.mutex);
    int error = 0;
    for (Armed &f : s.faults) {
        if (f.operation != operation || (!f.path.isEmpty() && f.path != file))
            continue;
        if (f.after > 0) {
            --f.after;
            continue;
        }
        // Only the first fault that is due sets the error, but the loop goes on, so a later one
        // that is due spends a failure as well.
        if (error == 0)
            error = f.error;
        // Always is -1, so it is not counted down and survives the erase below.
        if (f.times > 0)
            --f.times;
    }
    std::erase_if(s.faults, [](const Armed &f) { return f.times == 0; });
    g_armed.store(int(s.faults.size()));
    if (error == Kill)
        ::raise(SIGKILL);
    return error;
}

} // namespace platform
