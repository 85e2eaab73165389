#pragma once
// File names as the bytes the system gave, held in a QString without loss.
//
// The system's names are byte strings; most are UTF-8, but an old collection
// may hold Latin-1 names ("caf\xe9.wav"). Qt's own decoding turns every such
// byte into U+FFFD, so the name can no longer be opened. Here each byte that
// is not part of a valid UTF-8 sequence becomes its own code unit U+DC80 +
// (byte - 0x80), a lone low surrogate, and goes back to that byte when the
// path is encoded. A valid UTF-8 sequence never decodes to a surrogate (UTF-8
// cannot encode one), so no other name can be confused with an escaped byte:
// bytes -> QString -> bytes is exact for every byte string, and valid UTF-8
// names read exactly as QFile::decodeName reads them (but for a leading
// byte-order mark, which Qt drops and a name keeps).
//
// Every system call on a user's path encodes it with pathBytes(); every name
// read from the system is decoded with pathFromBytes(). Never hand such a
// path to QFile, QFileInfo or QDir for a system call: Qt re-encodes it lossily.
// Pure functions, safe on any thread.

#include <QByteArray>
#include <QString>

namespace platform {

// The path for the system's bytes `bytes` (as described above).
QString pathFromBytes(const QByteArray &bytes);
QString pathFromBytes(const char *bytes);

// The system's bytes for `path`: UTF-8, except that an escaped byte
// (U+DC80..U+DCFF standing alone) is that byte again. A lone surrogate of any
// other value, which no decoded name holds, becomes U+FFFD as Qt writes it.
QByteArray pathBytes(const QString &path);

// `name` case-folded for a comparison without regard to case, its escaped
// bytes kept as they are (Qt's folding turns a lone surrogate into U+FFFD,
// which would make every such name alike).
QString foldedName(const QString &name);

} // namespace platform
