#pragma once
// The playlist file (".yrn"): bytes in and out, no widget.
//
// Layout: the header text "Sonvarik Data File v1.1", then each entry's path
// without its last four characters, then one 0x00 per entry. No line ends,
// count or trailer. Every stored byte is the UTF-8 byte of the text less the
// shift S = 1; 0x00 is never shifted. A byte of S or less cannot be written
// (it would read back as an entry end), a stored 0xFF cannot be read.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mainwindow {

inline constexpr int PlaylistShift = 1;
inline const QString PlaylistHeader = QStringLiteral("Sonvarik Data File v1.1");

// Encodes a whole playlist. Fails with error 5 when an entry holds a byte
// that cannot be stored; nothing is produced then.
platform::Status encodePlaylist(const QStringList &entries, QByteArray &out);

struct DecodedPlaylist {
    enum class Header {
        Ok,
        WrongVersion, // only the last four characters differ
        Invalid,      // anything else: short file, other text, unreadable byte
    };
    Header header = Header::Invalid;
    QString versionRead;   // the last four characters read (WrongVersion)
    // Entry texts (without ".Wav"), in file order; empty entries skipped,
    // bytes after the last 0x00 dropped.
    QStringList entries;
    // An unreadable byte (0xFF) in the entries: decoding stopped there;
    // `entries` holds those before it.
    bool entryError = false;
};

DecodedPlaylist decodePlaylist(const QByteArray &bytes);

// Writes `bytes` to `path` through a temporary file in the same folder that
// replaces the old file only when everything was written and flushed; on any
// failure the old file is unchanged and no temporary file is left. Returns
// the run-time error number.
platform::Status saveFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace mainwindow
