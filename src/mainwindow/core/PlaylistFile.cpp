#include "mainwindow/core/PlaylistFile.h"

#include "platform/core/FileFaults.h"
#include "platform/core/ReadOnlyFile.h"


#include <algorithm>

namespace mainwindow {

using platform::FileFaults;
using platform::FileOperation;
using platform::Status;

namespace {
bool appendShifted(const QString &text, QByteArray &out)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto b = uint8_t(c);
        if (b <= PlaylistShift)
            return false;
        out.append(char(b - PlaylistShift));
    }
    return true;
}

// Blocks read after the header; the file is read whole, a playlist being a
// few kilobytes.
constexpr int64_t ReadBlockBytes = 64 * 1024;
} // namespace

Status encodePlaylist(const QStringList &entries, QByteArray &out)
{
    QByteArray bytes;
    appendShifted(PlaylistHeader, bytes);
    for (const QString &entry : entries) {
        // The last four characters (not bytes) are cut before encoding.
        const QString stem = entry.size() > 4 ? entry.left(entry.size() - 4) : QString();
        if (!appendShifted(stem, bytes))
            return Status::failure(platform::err::InvalidCall);
        bytes.append('\0');
    }
    out = bytes;
    return Status::success();
}

DecodedPlaylist decodePlaylist(const QByteArray &bytes)
{
    DecodedPlaylist result;
    const QByteArray expected = PlaylistHeader.toUtf8();
    const qsizetype headerLength = expected.size();
    if (bytes.size() < headerLength)
        return result; // Invalid
    QByteArray header;
    for (qsizetype i = 0; i < headerLength; ++i) {
        const auto b = uint8_t(bytes[i]);
        if (b > 255 - PlaylistShift)
            return result; // Invalid
        header.append(char(b + PlaylistShift));
    }
    if (header != expected) {
        if (header.left(headerLength - 4) == expected.left(headerLength - 4)) {
            result.header = DecodedPlaylist::Header::WrongVersion;
            result.versionRead = QString::fromUtf8(header.right(4));
        }
        return result;
    }
    result.header = DecodedPlaylist::Header::Ok;
    QByteArray current;
    for (qsizetype i = headerLength; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        if (b == 0) {
            if (!current.isEmpty())
                result.entries.append(QString::fromUtf8(current));
            current.clear();
            continue;
        }
        if (b > 255 - PlaylistShift) {
            result.entryError = true;
            result.entryErrorNumber = platform::err::InvalidCall;
            return result;
        }
        current.append(char(b + PlaylistShift));
    }
    return result;
}

DecodedPlaylist readPlaylistFile(const QString &path)
{
    platform::ReadOnlyFile file;
    if (!file.open(path))
        return {}; // Invalid
    QByteArray bytes;
    if (!file.readAt(0, PlaylistHeaderBytes, bytes))
        return {};
    if (bytes.size() < PlaylistHeaderBytes)
        return decodePlaylist(bytes);

    int readError = 0;
    for (int64_t position = PlaylistHeaderBytes;;) {
        QByteArray block;
        const Status s = file.readAt(position, ReadBlockBytes, block);
        if (!s) {
            readError = s.error;
            break;
        }
        if (block.isEmpty())
            break;
        bytes.append(block);
        position += block.size();
    }
    file.close();

    DecodedPlaylist result = decodePlaylist(bytes);
    // A stored 0xFF before the failing block comes first.
    if (readError != 0 && result.header == DecodedPlaylist::Header::Ok && !result.entryError) {
        result.entryError = true;
        result.entryErrorNumber = readError;
    }
    return result;
}

} // namespace mainwindow
