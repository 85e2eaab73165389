#include "platform/core/ProfileFile.h"

#include "platform/core/AtomicSave.h"
#include "platform/core/PathCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Blanks only: a no-break space or other Unicode space is part of a name.
QString trimBlanks(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString stripQuotes(const QString &v)
{
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

// The first `count` code points of `s` (a surrogate pair is one character).
QString leftCharacters(const QString &s, qsizetype count)
{
    qsizetype i = 0;
    qsizetype n = 0;
    while (i < s.size() && n < count) {
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
        ++n;
    }
    return s.left(i);
}

// The lines of a file are read in place, as bytes: the marks that shape a
// line ('[', ']', ';', '=' and the blanks) are ASCII, which UTF-8 and the
// path codec never produce from other bytes, so the structure is found on
// the bytes and only the names compared and the value returned are decoded.
// A read then makes no copy of a line it does not need.

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView trimBlankBytes(QByteArrayView s)
{
    while (!s.isEmpty() && isBlankByte(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlankByte(s.back()))
        s.chop(1);
    return s;
}

struct Line {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QByteArrayView name;  // trimmed section or key name, as bytes
    QByteArrayView value; // trimmed value, quotes still on, as bytes
};

// Only the file's own byte-order mark (first line) is skipped: a key
// written as "\uFEFFkey" must not read back as "key". Bytes that are not
// UTF-8 (a folder of an old collection) are kept as a path keeps them
// (PathCodec), so such a value is written back as it was read.
// `keys` false: a line that is no section header is not looked into (a walk
// looking for a section only).
Line parseLine(QByteArrayView raw, bool first, bool keys = true)
{
    if (first && raw.startsWith(kBom))
        raw = raw.sliced(kBom.size());
    // Blanks after the text end up around a name or a value, which are
    // trimmed themselves.
    QByteArrayView text = raw;
    while (!text.isEmpty() && isBlankByte(text.front()))
        text = text.sliced(1);
    Line line;
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        line.kind = Line::Kind::Section;
        line.name = trimBlankBytes(close < 0 ? text.sliced(1) : text.sliced(1, close - 1));
        return line;
    }
    if (!keys || text.startsWith(';'))
        return line;
    const qsizetype eq = text.indexOf('=');
    if (eq <= 0)
        return line;
    line.kind = Line::Kind::Key;
    line.name = trimBlankBytes(text.first(eq));
    line.value = trimBlankBytes(text.sliced(eq + 1));
    return line;
}

// The text of a name or value, decoded as a path is.
QString decoded(QByteArrayView bytes)
{
    return pathFromBytes(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

bool sameName(QByteArrayView bytes, const QString &name)
{
    // Plain ASCII, the names of every setting, is its own Latin-1 text and
    // needs no decoding.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii)
        return QString::compare(QLatin1StringView(bytes.data(), bytes.size()), name, Qt::CaseInsensitive) == 0;
    return decoded(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

// The file's lines without their LF (a CR stays part of the line), as
// views into the file's bytes.
struct Lines {
    std::vector<QByteArrayView> raw;
    bool finalNewline = true; // the last line ended with LF (or there is none)
};

Lines splitLines(QByteArrayView bytes)
{
    Lines out;
    out.raw.reserve(size_t(bytes.count('\n')) + 1);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            out.raw.push_back(bytes.sliced(start));
            out.finalNewline = false;
            break;
        }
        out.raw.push_back(bytes.sliced(start, lf - start));
        start = lf + 1;
    }
    return out;
}

// Where a key sits in the file: the section's header line, the end of the
// section (one past its last line) and the key's line. A read needs no end
// of the section and stops at the key.
struct Position {
    std::optional<size_t> section;
    size_t sectionEnd = 0;
    std::optional<size_t> key;
    Line keyLine;
};

enum class Purpose { Read, Write };

Position locate(const Lines &lines, const QString &section, const QString &key, Purpose purpose)
{
    Position pos;
    const QString wantSection = trimBlanks(section);
    const QString wantKey = trimBlanks(key);
    for (size_t i = 0; i < lines.raw.size(); ++i) {
        const Line line = parseLine(lines.raw[i], i == 0, pos.section && !pos.key);
        if (line.kind == Line::Kind::Section) {
            if (pos.section) {
                pos.sectionEnd = i;
                return pos;
            }
            if (sameName(line.name, wantSection))
                pos.section = i;
            continue;
        }
        if (pos.section && !pos.key && line.kind == Line::Kind::Key && sameName(line.name, wantKey)) {
            pos.key = i;
            pos.keyLine = line;
            if (purpose == Purpose::Read)
                return pos;
        }
    }
    pos.sectionEnd = lines.raw.size();
    return pos;
}

// A text the file cannot hold: a line break or a NUL would end its line,
// and half of a surrogate pair (other than the path codec's escapes of
// bytes) has no bytes to give it back, so it would read back changed.
bool breaksLines(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0))
        || pathFromBytes(pathBytes(s)) != s;
}

// A section, key or value that would break the file's lines or not read
// back (see breaksLines; an empty name, "=" in a key, "]" in a section).
// Windows would write such names as they stand and leave a file that no
// longer reads back; they are refused instead.
bool breaksEntry(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    return sectionName.isEmpty() || keyName.isEmpty() || breaksLines(section) || breaksLines(key) || breaksLines(value)
        || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char('['))
        || keyName.startsWith(QLatin1Char(';'));
}

// The text encodings a settings file comes in: what Windows editors save
// ("Unicode" is UTF-16 with its byte-order mark) and UTF-8.
enum class Encoding { Utf8, Utf16LE, Utf16BE };

Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Utf8;
}

// The file's text as the UTF-8 bytes the lines are read from. UTF-16 goes
// through the path codec's text, so that a byte of an old Latin-1 name
// written into such a file reads back as that byte; an odd last byte is no
// character and is dropped.
QByteArray utf8Text(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return bytes;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar first = b[2 * i];
        const uchar second = b[2 * i + 1];
        text[i] =
            QChar(encoding == Encoding::Utf16LE ? char16_t(first | (second << 8)) : char16_t((first << 8) | second));
    }
    return pathBytes(text);
}

// UTF-8 lines back into the file's encoding, its byte-order mark first.
QByteArray encodedText(const QByteArray &utf8, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return utf8;
    const QString text = pathFromBytes(utf8);
    QByteArray out;
    out.reserve(2 + 2 * text.size());
    out += encoding == Encoding::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char low = char(u & 0xFF);
        const char high = char(u >> 8);
        if (encoding == Encoding::Utf16LE) {
            out += low;
            out += high;
        } else {
            out += high;
            out += low;
        }
    }
    return out;
}

// Whether any line of the UTF-8 text reads as a section or a key: a name
// holding a NUL byte is the text of another encoding (UTF-16 without its
// mark) or damage, no name a reader could ask for.
bool holdsProfileLines(const QByteArray &utf8)
{
    const Lines lines = splitLines(utf8);
    for (size_t i = 0; i < lines.raw.size(); ++i) {
        const Line line = parseLine(lines.raw[i], i == 0);
        if (line.kind != Line::Kind::Other && !line.name.contains('\0'))
            return true;
    }
    return false;
}

} // namespace

bool profileHoldsText(const QByteArray &bytes)
{
    return bytes.isEmpty() || holdsProfileLines(utf8Text(bytes, encodingOf(bytes)));
}

bool profileCanHoldValue(const QString &value)
{
    return !breaksLines(value);
}

QString profileReadString(const QByteArray &bytes, const QString &section, const QString &key,
                          const QString &defaultValue, int bufferSize)
{
    const qsizetype limit = bufferSize > 0 ? bufferSize - 1 : 0;
    const QByteArray text = utf8Text(bytes, encodingOf(bytes));
    const Position pos = locate(splitLines(text), section, key, Purpose::Read);
    if (!pos.key)
        return leftCharacters(defaultValue, limit);
    return leftCharacters(stripQuotes(decoded(pos.keyLine.value)), limit);
}

Status profileWriteString(QByteArray &bytes, const QString &section, const QString &key, const QString &value)
{
    if (breaksEntry(section, key, value))
        return Status::failure(err::InvalidCall);

    // A file with no line that reads as settings (another encoding, or no
    // text at all) is replaced whole: keys added after its bytes would only
    // make a file mixed of two encodings.
    const Encoding encoding = encodingOf(bytes);
    QByteArray text = utf8Text(bytes, encoding);
    const bool replaceWhole = !text.isEmpty() && !holdsProfileLines(text);
    if (replaceWhole)
        text.clear();
    const Encoding written = replaceWhole ? Encoding::Utf8 : encoding;

    const Lines old = splitLines(text);
    const bool crlf = !old.raw.empty() && old.raw.front().endsWith('\r');
    const QByteArray eol = crlf ? QByteArray("\r") : QByteArray();
    const QByteArray keyLine = pathBytes(key) + '=' + pathBytes(value);
    const Position pos = locate(old, section, key, Purpose::Write);

    // The new file's lines: the old ones (views into `bytes`) with the key's
    // line replaced or inserted, or the section added.
    Lines lines = old;
    QByteArray replaced;
    const QByteArray keyLineEnded = keyLine + eol;
    const QByteArray sectionLine = '[' + pathBytes(section) + ']' + eol;
    if (pos.key) {
        replaced = keyLine + (old.raw[*pos.key].endsWith('\r') ? QByteArray("\r") : QByteArray());
        lines.raw[*pos.key] = replaced;
    } else if (pos.section) {
        // After the section's last non-blank line, so that a blank line
        // separating it from the next section stays where it is.
        size_t at = pos.sectionEnd;
        while (at > *pos.section + 1 && trimBlankBytes(lines.raw[at - 1]).isEmpty())
            --at;
        if (at == lines.raw.size())
            lines.finalNewline = true;
        lines.raw.insert(lines.raw.begin() + std::ptrdiff_t(at), keyLineEnded);
    } else {
        lines.raw.push_back(sectionLine);
        lines.raw.push_back(keyLineEnded);
        lines.finalNewline = true;
    }

    QByteArray out;
    out.reserve(text.size() + sectionLine.size() + keyLineEnded.size() + 2);
    for (size_t i = 0; i < lines.raw.size(); ++i) {
        out += lines.raw[i];
        if (i + 1 < lines.raw.size() || lines.finalNewline)
            out += '\n';
    }
    bytes = encodedText(out, written);
    return Status::success();
}

ProfileFile::ProfileFile(QString path)
    : m_path(std::move(path))
{}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue,
                                int bufferSize) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return leftCharacters(defaultValue, bufferSize > 0 ? bufferSize - 1 : 0);
    return profileReadString(file.readAll(), section, key, defaultValue, bufferSize);
}

bool ProfileFile::holdsText() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return file.error() == QFileDevice::NoError && profileHoldsText(bytes);
}

Status ProfileFile::writeString(const QString &section, const QString &key, const QString &value) const
{
    if (breaksEntry(section, key, value))
        return Status::failure(err::InvalidCall);

    if (m_path.isEmpty())
        return Status::failure(err::BadFileName);
    const QFileInfo info(m_path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return Status::failure(err::PathNotFound);

    QByteArray bytes;
    if (info.exists()) {
        QFile in(m_path);
        if (!in.open(QIODevice::ReadOnly))
            return Status::failure(errorFromFileError(in.error(), m_path));
        bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return Status::failure(errorFromFileError(in.error(), m_path));
    }
    if (Status s = profileWriteString(bytes, section, key, value); !s)
        return s;
    return saveFileAtomically(m_path, bytes);
}

} // namespace platform
