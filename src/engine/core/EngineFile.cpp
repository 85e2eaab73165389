#include "engine/core/EngineFile.h"

#include "platform/core/FileFaults.h"

#include <cerrno>
#include <utility>

namespace engine {

namespace {
struct Fault {
    FileFaults::Op op;
    int nth;
    int error;
    QString suffix;
    bool fired = false;
};
struct FaultState {
    std::vector<Fault> faults;
    int counts[3] = {0, 0, 0};
};
FaultState &faultState()
{
    static FaultState state;
    return state;
}
} // namespace

void FileFaults::inject(Op op, int nth, int error, const QString &pathSuffix)
{
    faultState().faults.push_back(Fault{op, nth, error, pathSuffix});
}

void FileFaults::clear()
{
    faultState() = FaultState{};
}

int FileFaults::count(Op op)
{
    return faultState().counts[int(op)];
}

int FileFaults::check(Op op, const QString &path)
{
    // The program-wide seam first, so faults armed there reach these files too.
    static constexpr platform::FileOperation Operations[] = {platform::FileOperation::Open,
                                                             platform::FileOperation::Read,
                                                             platform::FileOperation::Write};
    if (const int e = platform::FileFaults::check(path, Operations[int(op)]))
        return e;
    FaultState &s = faultState();
    if (s.faults.empty())
        return 0;
    const int n = ++s.counts[int(op)];
    for (Fault &f : s.faults) {
        if (f.fired || f.op != op || f.nth != n)
            continue;
        if (!f.suffix.isEmpty() && !path.endsWith(f.suffix))
            continue;
        f.fired = true;
        return f.error;
    }
    return 0;
}

platform::Status EngineFile::open(Mode mode)
{
    close();
    if (const int e = FileFaults::check(FileFaults::Op::Open, path_))
        return platform::Status::failure(e);
    QIODevice::OpenMode flags;
    switch (mode) {
    case Mode::Read: flags = QIODevice::ReadOnly; break;
    case Mode::WriteTruncate: flags = QIODevice::WriteOnly | QIODevice::Truncate; break;
    // ReadWrite alone keeps the contents (WriteOnly would truncate).
    case Mode::ReadWrite: flags = QIODevice::ReadWrite | QIODevice::ExistingOnly; break;
    }
    errno = 0;
    if (file_.open(flags | QIODevice::Unbuffered))
        return platform::Status::success();
    // The errno of the failing open() is the best cause we have; QFile keeps
    // only a coarse error kind.
    const int captured = errno;
    int e = captured != 0 ? platform::errorFromErrno(captured, path_)
                          : platform::errorFromFileError(file_.error(), path_);
    if (e == 0)
        e = platform::err::PathFileAccess;
    return platform::Status::failure(e);
}

void EngineFile::close()
{
    if (file_.isOpen())
        file_.close();
}

platform::Status EngineFile::seek(int64_t position)
{
    if (!file_.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (!file_.seek(position))
        return platform::Status::failure(platform::err::DeviceIO);
    return platform::Status::success();
}

platform::Status EngineFile::read(uint8_t *buffer, int64_t bytes)
{
    if (!file_.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = FileFaults::check(FileFaults::Op::Read, path_))
        return platform::Status::failure(e);
    int64_t done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 got = file_.read(reinterpret_cast<char *>(buffer) + done, bytes - done);
        if (got < 0) {
            const int captured = errno;
            return platform::Status::failure(captured != 0 ? platform::errorFromErrno(captured, path_)
                                                           : platform::err::DeviceIO);
        }
        if (got == 0)
            return platform::Status::failure(platform::err::InputPastEnd);
        done += got;
    }
    return platform::Status::success();
}

platform::Status EngineFile::write(const uint8_t *buffer, int64_t bytes)
{
    if (!file_.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = FileFaults::check(FileFaults::Op::Write, path_))
        return platform::Status::failure(e);
    int64_t done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 put = file_.write(reinterpret_cast<const char *>(buffer) + done, bytes - done);
        if (put <= 0) {
            const int captured = errno;
            return platform::Status::failure(captured != 0 ? platform::errorFromErrno(captured, path_)
                                                           : platform::err::DeviceIO);
        }
        done += put;
    }
    return platform::Status::success();
}

} // namespace engine
