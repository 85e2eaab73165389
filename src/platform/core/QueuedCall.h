#pragma once
// A call queued from a worker thread to the thread of a receiving object
// (the one route from a worker to the UI thread: a queued call).
//
// Qt hands the call over through its event queue under its own lock. Qt is
// not built with ThreadSanitizer, so the thread-checked build cannot see
// that lock: the worker's copy of the call and the receiver's reading of it
// would look like a race. The copy made here is kept out of the checker's
// view; everything the call reaches besides its own captured values is
// still checked. Any thread.

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace platform {

template <typename Call>
void queueCall(QObject *receiver, Call &&call)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
#endif
    QMetaObject::invokeMethod(receiver, std::forward<Call>(call), Qt::QueuedConnection);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

} // namespace platform
