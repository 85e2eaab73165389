#include "platform/core/ProfileFile.h"

#include "platform/core/AtomicSave.h"
#include "platform/core/PathCodec.h"

#include <QFile>
#include <QFileInfo>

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

struct Line {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QString name;  // trimmed section or key name
    QString value; // trimmed value, quotes still on
};

// One line's text. QString::fromUtf8 drops a byte-order mark at the start
// of what it decodes, which would make a key written as "\uFEFFkey" read
// back as "key": only the file's own mark (first line) is skipped. Bytes
// that are not UTF-8 (a folder of an old collection) are kept as a path
// keeps them (PathCodec), so such a value is written back as it was read.
QString decodeLine(QByteArray raw, bool first)
{
    if (first && raw.startsWith(kBom))
        raw.remove(0, kBom.size());
    return pathFromBytes(raw);
}

Line parseLine(const QByteArray &raw, bool first)
{
    const QString text = trimBlanks(decodeLine(raw, first));
    Line line;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.kind = Line::Kind::Section;
        line.name = trimBlanks(close < 0 ? text.mid(1) : text.mid(1, close - 1));
        return line;
    }
    if (text.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.kind = Line::Kind::Key;
    line.name = trimBlanks(text.left(eq));
    line.value = trimBlanks(text.mid(eq + 1));
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file's lines without their LF (a CR stays part of the line).
struct Lines {
    std::vector<QByteArray> raw;
    bool finalNewline = true; // the last line ended with LF (or there is none)
};

Lines splitLines(const QByteArray &bytes)
{
    Lines out;
    if (bytes.isEmpty())
        return out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            out.raw.push_back(bytes.mid(start));
            out.finalNewline = false;
            break;
        }
        out.raw.push_back(bytes.mid(start, lf - start));
        start = lf + 1;
    }
    return out;
}

// Where a key sits in the file: the section's header line, the end of the
// section (one past its last line) and the key's line.
struct Position {
    std::optional<size_t> section;
    size_t sectionEnd = 0;
    std::optional<size_t> key;
    std::optional<Line> keyLine;
};

Position locate(const Lines &lines, const QString &section, const QString &key)
{
    Position pos;
    const QString wantSection = trimBlanks(section);
    const QString wantKey = trimBlanks(key);
    for (size_t i = 0; i < lines.raw.size(); ++i) {
        const Line line = parseLine(lines.raw[i], i == 0);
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
        }
    }
    pos.sectionEnd = lines.raw.size();
    return pos;
}

bool breaksLines(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0));
}

// A section, key or value that would break the file's lines (a line break,
// an empty name, "=" in a key, "]" in a section). Windows would write such
// names as they stand and leave a file that no longer reads back; they are
// refused instead.
bool breaksEntry(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    return sectionName.isEmpty() || keyName.isEmpty() || breaksLines(section) || breaksLines(key) || breaksLines(value)
        || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char('['))
        || keyName.startsWith(QLatin1Char(';'));
}

} // namespace

bool profileCanHoldValue(const QString &value)
{
    return !breaksLines(value);
}

QString profileReadString(const QByteArray &bytes, const QString &section, const QString &key,
                          const QString &defaultValue, int bufferSize)
{
    const qsizetype limit = bufferSize > 0 ? bufferSize - 1 : 0;
    const Lines lines = splitLines(bytes);
    const Position pos = locate(lines, section, key);
    if (!pos.keyLine)
        return leftCharacters(defaultValue, limit);
    return leftCharacters(stripQuotes(pos.keyLine->value), limit);
}

Status profileWriteString(QByteArray &bytes, const QString &section, const QString &key, const QString &value)
{
    if (breaksEntry(section, key, value))
        return Status::failure(err::InvalidCall);

    Lines lines = splitLines(bytes);
    const bool crlf = !lines.raw.empty() && lines.raw.front().endsWith('\r');
    const QByteArray eol = crlf ? QByteArray("\r") : QByteArray();
    const QByteArray keyLine = pathBytes(key) + '=' + pathBytes(value);

    const Position pos = locate(lines, section, key);
    if (pos.key) {
        QByteArray &line = lines.raw[*pos.key];
        line = keyLine + (line.endsWith('\r') ? QByteArray("\r") : QByteArray());
    } else if (pos.section) {
        // After the section's last non-blank line, so that a blank line
        // separating it from the next section stays where it is.
        size_t at = pos.sectionEnd;
        while (at > *pos.section + 1 && trimBlanks(decodeLine(lines.raw[at - 1], false)).isEmpty())
            --at;
        if (at == lines.raw.size())
            lines.finalNewline = true;
        lines.raw.insert(lines.raw.begin() + std::ptrdiff_t(at), keyLine + eol);
    } else {
        lines.raw.push_back('[' + pathBytes(section) + ']' + eol);
        lines.raw.push_back(keyLine + eol);
        lines.finalNewline = true;
    }

    QByteArray out;
    for (size_t i = 0; i < lines.raw.size(); ++i) {
        out += lines.raw[i];
        if (i + 1 < lines.raw.size() || lines.finalNewline)
            out += '\n';
    }
    bytes = std::move(out);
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
