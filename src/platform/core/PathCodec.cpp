/*
 * Converts file names between raw bytes and UTF-16 text, and folds their case. Both pathFromBytes
 * overloads run decode, which asks validSequence about each non-ASCII position and turns a refused
 * byte into one escape unit. pathBytes walks the units back, using isEscape to find those bytes
 * and appendUtf8 for real characters. The round trip holds only while both directions agree on the
 * escape range and on which sequences are valid. foldedName splits a name at units in that same
 * range.
 */
#include "platform/core/PathCodec.h"

#include <cstring>

namespace platform {

namespace {

constexpr char16_t EscapeBase = 0xDC00; // + byte (0x80..0xFF)

bool isEscape(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `p` (0 when there is none) and
// its code point. Shortest forms only, no surrogates, nothing above U+10FFFF.
int validSequence(const unsigned char *p, qsizetype left, char32_t &codePoint)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    int length = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so neither
    // is accepted as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        codePoint = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        codePoint = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        codePoint = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut off by the end of the data is refused without
    // reading past it.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // Without the surrogate test, ED B2 80 would decode to U+DC80, the escape for byte 80, and
    // encode back as one byte instead of three.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Checks no range itself: pathBytes passes only code points up to U+10FFFF that are no surrogates.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

QString decode(const unsigned char *p, qsizetype size)
{
    // A name of ASCII bytes alone, most of them, reads as it is.
    qsizetype ascii = 0;
    while (ascii < size && p[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return QString::fromLatin1(reinterpret_cast<const char *>(p), size);
    QString out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        // Plain ASCII runs are the common case of a folder listing.
        if (p[i] < 0x80) {
            out.append(QChar(char16_t(p[i])));
            ++i;
            continue;
        }
        char32_t c = 0;
        const int length = validSequence(p + i, size - i, c);
        if (length == 0) {
            // Only this byte is escaped and the next is tried afresh: E2 82 41 becomes U+DCE2,
            // U+DC82 and "A".
            out.append(QChar(char16_t(EscapeBase + p[i])));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F480 leaves v = 0xF480, giving the pair D83D DC80.
            const char32_t v = c - 0x10000;
            out.append(QChar(char16_t(0xD800 + (v >> 10))));
            out.append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
        } else {
            out.append(QChar(char16_t(c)));
        }
        i += length;
    }
    return out;
}

} // namespace

QString pathFromBytes(const QByteArray &bytes)
{
    return decode(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}

QString pathFromBytes(const char *bytes)
{
    // Null gives a null QString; otherwise the name ends at the first NUL, while the QByteArray
    // overload takes the full size.
    return bytes ? decode(reinterpret_cast<const unsigned char *>(bytes), qsizetype(std::strlen(bytes))) : QString();
}

QByteArray pathBytes(const QString &path)
{
    // A path of ASCII characters alone, most of them, is its own bytes.
    const qsizetype size = path.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(path.constData());
    qsizetype ascii = 0;
    while (ascii < size && units[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return path.toLatin1();
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = path[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < size && QChar::isLowSurrogate(path[i + 1].unicode())) {
            // Pairs come before the escape test because a low half can lie in the escape range:
            // D83D DC80 must become F0 9F 92 80, not end in a bare byte 80.
            appendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (isEscape(u)) {
            out.append(char(u - EscapeBase));
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString foldedName(const QString &name)
{
    qsizetype escape = 0;
    while (escape < name.size() && !isEscape(name[escape].unicode()))
        ++escape;
    if (escape == name.size())
        return name.toCaseFolded();
    QString folded;
    folded.reserve(name.size());
    qsizetype start = 0;
    // Runs one step past the end so that the text after the last escape is folded too.
    for (qsizetype i = escape; i <= name.size(); ++i) {
        if (i < name.size() && !isEscape(name[i].unicode()))
            continue;
        folded += QStringView(name).mid(start, i - start).toString().toCaseFolded();
        if (i < name.size())
            folded += name[i];
        start = i + 1;
    }
    return folded;
}

} // namespace platform
