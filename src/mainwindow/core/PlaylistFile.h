#pragma once
// The playlist file (".yrn"): bytes in and out, no widget.
//
// Layout: the header text "Sonvarik Data File v1.1", then each entry's path
// without its last four characters, then one 0x00 per entry. No line ends,
// count or trailer; an empty playlist is the 23-byte header alone. Every
// stored byte is a byte of the path's name as the system holds it (UTF-8
// for most names; any bytes for the others, see platform/core/PathCodec.h)
// less the shift S = 1; 0x00 is
// never shifted. A byte of S or less cannot be written (it would read back
// as an entry end), a stored 0xFF cannot be read.
//
// Failures are run-time error numbers; nothing here shows a
// box. Every file operation asks platform::FileFaults first, so tests can
// make an open, a read, a block write or the final rename fail.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace mainwindow {

inline constexpr int PlaylistShift = 1;
inline const QString PlaylistHeader = QStringLiteral("Sonvarik Data File v1.1");
// Bytes of the header in the file (its text is ASCII).
inline constexpr int PlaylistHeaderBytes = 23;

// Encodes a whole playlist. Every entry is checked before anything is
// produced: an entry holding a byte that cannot be stored fails with error 5
// and leaves `out` untouched.
platform::Status encodePlaylist(const QStringList &entries, QByteArray &out);

struct DecodedPlaylist {
    enum class Header {
        Ok,
        WrongVersion, // only the last four characters differ
        Invalid,      // anything else: short file, other text, unreadable byte,
                      // a file that cannot be opened or read
    };
    Header header = Header::Invalid;
    QString versionRead; // the last four characters read (WrongVersion)
    // Entry texts (without ".Wav"), in file order; empty entries skipped,
    // bytes after the last 0x00 dropped, duplicates kept.
    QStringList entries;
    // The entries could not all be read: a stored 0xFF (error 5) or a read
    // failure (its number). `entries` holds those complete before it.
    bool entryError = false;
    int entryErrorNumber = 0;
};

// The longest entry kept, in bytes: no path the system can open is longer,
// so a longer run of bytes names no file and is dropped whole. It bounds
// what a reader holds, whatever the file.
inline constexpr qsizetype PlaylistMaxEntryBytes = 32 * 1024;

// Decodes a playlist piece by piece: the header first, then the entries from
// blocks of any size, so that a reader never holds more than one block and
// one entry.
class PlaylistDecoder {
public:
    // Judges the header from the file's first PlaylistHeaderBytes bytes (or
    // fewer when the file is shorter); true when entries may follow.
    bool header(const QByteArray &first);
    // The next bytes after the header. Does nothing once an entry error was
    // found.
    void feed(const QByteArray &block);
    // A read failure after the header, with its number.
    void fail(int errorNumber);
    const DecodedPlaylist &result() const { return m_result; }
    DecodedPlaylist take() { return std::move(m_result); }

private:
    DecodedPlaylist m_result;
    QByteArray m_current;
    bool m_tooLong = false;
};

DecodedPlaylist decodePlaylist(const QByteArray &bytes);

// Reads and decodes the playlist file `path` (the exact name): its header
// first, so that a file that is no playlist is refused after one read of
// PlaylistHeaderBytes bytes, whatever its size; then the entries in blocks
// of PlaylistReadBlockBytes. Opening or reading the header fails as
// Header::Invalid; a read failure after the header is an entry error with
// its number.
inline constexpr int64_t PlaylistReadBlockBytes = 64 * 1024;
DecodedPlaylist readPlaylistFile(const QString &path);

} // namespace mainwindow
