/*
 * Reads a file's header through a block reader whose fetches go back to readFile, so opening,
 * direct reads and block fills share the current row's retry convention. Either open or follow
 * must come before the first read, since they set the row that readFile dereferences.
 */
#include "shared/core/HeaderFile.h"

namespace shared {

HeaderFile::HeaderFile(Asker &asker)
    : m_asker(asker)
{}

RetryResult HeaderFile::open(const QString &path, const ErrorRow &row)
{
    follow(row);
    // Drops the old block first, so a failed open cannot serve bytes of the previous file.
    m_reader.reset();
    const RetryResult opened = runWithRetry(
        row, [&] { return m_file.open(path).error; }, m_asker);
    if (opened.outcome == RetryOutcome::Done)
        m_reader.emplace(
            [this](int64_t position, int64_t bytes, QByteArray &out) { return readFile(position, bytes, out); },
            m_file.size());
    return opened;
}

platform::Status HeaderFile::readFile(int64_t position, int64_t bytes, QByteArray &out)
{
    const RetryResult r = runWithRetry(
        *m_row, [&] { return m_file.readAt(position, bytes, out).error; }, m_asker);
    // Kept apart because the returned status alone cannot tell a declined retry from a reported
    // error.
    if (r.outcome == RetryOutcome::GaveUp)
        m_declined = true;
    if (r.outcome == RetryOutcome::Done)
        return platform::Status::success();
    out.clear();
    return platform::Status::failure(r.error);
}

platform::Status HeaderFile::read(int64_t position, int64_t bytes, QByteArray &out)
{
    out.clear();
    if (!m_reader)
        return readFile(position, bytes, out);
    QByteArrayView view;
    const platform::Status s = m_reader->bytesAt(position, bytes, view);
    if (s)
        out = view.toByteArray();
    return s;
}

void HeaderFile::follow(const ErrorRow &row)
{
    m_row = &row;
    m_declined = false;
}

} // namespace shared
