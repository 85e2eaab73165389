/*
 * Converts playlists between entry paths and the shifted bytes of the file. Encoding builds the
 * whole file in memory; decoding runs through one PlaylistDecoder, whether the bytes come from
 * memory or in blocks from disk. The decoder needs header() first, since feed() and fail() do
 * nothing until it has accepted the header, and take() last, as it moves the result out.
 */
#include "mainwindow/core/PlaylistFile.h"

#include "platform/core/FileFaults.h"
#include "platform/core/PathCodec.h"
#include "platform/core/ReadOnlyFile.h"

#include <algorithm>

namespace mainwindow {

using platform::FileFaults;
using platform::FileOperation;
using platform::Status;

namespace {
bool appendShifted(const QByteArray &bytes, QByteArray &out)
{
    for (const char c : bytes) {
        const auto b = uint8_t(c);
        // A byte of 1 would be stored as 0, the entry end, and 0 would wrap to 255, which the
        // decoder refuses.
        if (b <= PlaylistShift)
            return false;
        out.append(char(b - PlaylistShift));
    }
    return true;
}
} // namespace

Status encodePlaylist(const QStringList &entries, QByteArray &out)
{
    // Built apart from `out`, so a refused entry leaves the caller's bytes alone.
    QByteArray bytes;
    appendShifted(PlaylistHeader.toUtf8(), bytes);
    for (const QString &entry : entries) {
        // The last four characters (not bytes) are cut before encoding.
        const QString stem = entry.size() > 4 ? entry.left(entry.size() - 4) : QString();
        // A path is stored as the bytes of its name, so a name that is not
        // UTF-8 comes back as it was; a valid one is its UTF-8 as before.
        if (!appendShifted(platform::pathBytes(stem), bytes))
            return Status::failure(platform::err::InvalidCall);
        // An entry of four characters or fewer is stored as this byte alone, and decoding skips
        // it.
        bytes.append('\0');
    }
    out = bytes;
    return Status::success();
}

bool PlaylistDecoder::header(const QByteArray &first)
{
    // Clears what an earlier playlist left, so one decoder can serve again.
    m_result = DecodedPlaylist();
    m_current.clear();
    m_tooLong = false;
    const QByteArray expected = PlaylistHeader.toUtf8();
    const qsizetype headerLength = expected.size();
    if (first.size() < headerLength)
        return false; // Invalid
    QByteArray header;
    for (qsizetype i = 0; i < headerLength; ++i) {
        const auto b = uint8_t(first[i]);
        if (b > 255 - PlaylistShift)
            return false; // Invalid
        header.append(char(b + PlaylistShift));
    }
    if (header != expected) {
        // The first 19 characters match and only the last four, "v1.1" here, differ.
        if (header.left(headerLength - 4) == expected.left(headerLength - 4)) {
            m_result.header = DecodedPlaylist::Header::WrongVersion;
            m_result.versionRead = QString::fromUtf8(header.right(4));
        }
        return false;
    }
    m_result.header = DecodedPlaylist::Header::Ok;
    return true;
}

void PlaylistDecoder::feed(const QByteArray &block)
{
    if (m_result.header != DecodedPlaylist::Header::Ok || m_result.entryError)
        return;
    for (const char c : block) {
        const auto b = uint8_t(c);
        if (b == 0) {
            // An unfinished entry stays in m_current between calls, so one split across two blocks
            // is joined before it is added here.
            if (!m_current.isEmpty() && !m_tooLong)
                m_result.entries.append(platform::pathFromBytes(m_current));
            m_current.clear();
            m_tooLong = false;
            continue;
        }
        // Tested before the length, so a stored 0xFF is an error even inside an entry being
        // dropped as too long.
        if (b > 255 - PlaylistShift) {
            m_result.entryError = true;
            m_result.entryErrorNumber = platform::err::InvalidCall;
            return;
        }
        if (m_tooLong)
            continue;
        // An entry of exactly 32768 bytes is kept; one byte more drops it, and the rest is skipped
        // up to its 0x00.
        if (m_current.size() >= PlaylistMaxEntryBytes) {
            m_tooLong = true;
            m_current.clear();
            continue;
        }
        m_current.append(char(b + PlaylistShift));
    }
}

void PlaylistDecoder::fail(int errorNumber)
{
    // A stored 0xFF before the failing block comes first.
    if (m_result.header != DecodedPlaylist::Header::Ok || m_result.entryError)
        return;
    m_result.entryError = true;
    m_result.entryErrorNumber = errorNumber;
}

DecodedPlaylist decodePlaylist(const QByteArray &bytes)
{
    PlaylistDecoder decoder;
    if (decoder.header(bytes.left(PlaylistHeaderBytes)))
        decoder.feed(bytes.mid(PlaylistHeaderBytes));
    return decoder.take();
}

DecodedPlaylist readPlaylistFile(const QString &path)
{
    platform::ReadOnlyFile file;
    if (!file.open(path))
        return {}; // Invalid
    QByteArray first;
    if (!file.readAt(0, PlaylistHeaderBytes, first))
        return {};
    PlaylistDecoder decoder;
    if (!decoder.header(first))
        return decoder.take();

    for (int64_t position = PlaylistHeaderBytes;;) {
        QByteArray block;
        const Status s = file.readAt(position, PlaylistReadBlockBytes, block);
        if (!s) {
            decoder.fail(s.error);
            break;
        }
        // An empty block is the end of the file; an entry still without its 0x00 is dropped.
        if (block.isEmpty())
            break;
        decoder.feed(block);
        if (decoder.result().entryError)
            break;
        // Advances by the bytes received, so a block shorter than asked for leaves no gap.
        position += block.size();
    }
    return decoder.take();
}

} // namespace mainwindow
