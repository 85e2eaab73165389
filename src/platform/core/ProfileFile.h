#pragma once
// ProfileFile: reads and writes one INI file ("[section]" lines and
// "key=value" lines) with the rules of the Windows profile functions that the
// settings file was made for.
//
// Reading: section and key names match without regard to case once blanks
// (spaces and tabs) around them are trimmed; the first matching section and,
// in it, the first matching key win. The value is trimmed of blanks and of one
// pair of enclosing quotes (" or '), then cut to bufferSize - 1 characters
// (code points, never bytes). Lines starting with ";" are comments, lines
// before the first section and lines without "=" belong to no key; there is
// no comment syntax inside a value. A missing file or key gives the default.
//
// Writing: the first matching key's line becomes "key=value" exactly as
// given (its line end kept); a missing key is added after the last non-blank
// line of its section; a missing section is added at the end of the file,
// with the key. Every other line stays byte for byte. The file is saved
// atomically (a temporary file renamed over it), so a failed save leaves the
// old file as it was.
//
// Text is UTF-8, or UTF-16 (little or big endian) with its byte-order mark
// as Windows editors save it; a UTF-8 byte-order mark at the start is
// skipped when reading and kept when writing, and a UTF-16 file is written
// back in UTF-16, its mark first. New lines end in LF, or in CR LF when the
// file's first line does. A file that holds no line that reads as a section
// or a key (another encoding, or no text at all) is replaced whole by the
// first write, never added to.
//
// The file is read again by every call; nothing is cached. Any thread, one
// writer at a time.
//
// The same rules over the file's bytes held in memory are two free
// functions, which ProfileFile reads and writes through; they touch no file.

#include "platform/core/ErrorCode.h"

#include <QString>

namespace platform {

class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }

    // The value of `key` in `section`, or `defaultValue` (also cut) when the
    // file, the section or the key is missing or the file cannot be read.
    // `bufferSize` counts characters including the terminator the Windows
    // function needed: the result has at most bufferSize - 1 characters.
    QString readString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize) const;

    // Sets `key` in `section` to `value`. Fails with 76 when the folder is
    // missing (or is no folder), with the mapped error when the existing file
    // cannot be read or the new one cannot be saved, and with 5 for a
    // section, key or value that would break the file's lines or not read
    // back (a line break, half of a surrogate pair, an empty name, "=" in a
    // key, "]" in a section).
    Status writeString(const QString &section, const QString &key, const QString &value) const;

    // Whether the file can be read as settings: it opens, and it is empty or
    // holds a line that reads as a section or a key (profileHoldsText).
    bool holdsText() const;

private:
    QString m_path;
};

// readString over `bytes`, the whole content of a settings file.
QString profileReadString(const QByteArray &bytes, const QString &section, const QString &key,
                          const QString &defaultValue, int bufferSize);

// True when `bytes`, the whole content of a settings file, are empty or hold
// a line that reads as a section or a key; a write into other bytes replaces
// them whole.
bool profileHoldsText(const QByteArray &bytes);

// True when the file can hold `value` as a value: a line break (or a NUL)
// would end its line and half of a surrogate pair would not read back, so
// writeString refuses such a value with 5.
bool profileCanHoldValue(const QString &value);

// writeString over `bytes`, the whole content of a settings file, changed in
// place: fails with 5 (and leaves `bytes` as they were) for a section, key or
// value that would break the file's lines.
Status profileWriteString(QByteArray &bytes, const QString &section, const QString &key, const QString &value);

} // namespace platform
