#include "mainwindow/core/PlaylistFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace mainwindow {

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
} // namespace

platform::Status encodePlaylist(const QStringList &entries, QByteArray &out)
{
    QByteArray bytes;
    appendShifted(PlaylistHeader, bytes);
    for (const QString &entry : entries) {
        // The last four characters (not bytes) are cut before encoding.
        const QString stem = entry.size() > 4 ? entry.left(entry.size() - 4) : QString();
        if (!appendShifted(stem, bytes))
            return platform::Status::failure(platform::err::InvalidCall);
        bytes.append('\0');
    }
    out = bytes;
    return platform::Status::success();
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
            return result;
        }
        current.append(char(b + PlaylistShift));
    }
    return result;
}

platform::Status saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return platform::Status::failure(platform::errorFromFileError(file.error(), path));
    if (file.write(bytes) != bytes.size()) {
        const int e = platform::errorFromFileError(file.error(), path);
        file.cancelWriting();
        return platform::Status::failure(e == 0 ? platform::err::DiskFull : e);
    }
    if (!file.commit())
        return platform::Status::failure(platform::err::DiskFull);
    return platform::Status::success();
}

} // namespace mainwindow
