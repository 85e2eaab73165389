#include "shared/core/OneLineName.h"

#include <algorithm>

namespace shared {

namespace {

constexpr char16_t SymbolForNewline = 0x2424;
constexpr char16_t SymbolForCarriageReturn = 0x240D;
constexpr char16_t SymbolForNull = 0x2400; // + the control code
constexpr char16_t SymbolForDelete = 0x2421;
// A byte the path codec kept as it was: U+DC00 + the byte (0x80..0xFF).
constexpr char16_t EscapedByteBase = 0xDC00;

bool isEscapedByte(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0xDC80 || c > 0xDCFF)
        return false;
    // A low surrogate after a high one is half of a character.
    return i == 0 || !text[i - 1].isHighSurrogate();
}

bool needsChange(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c < 0x20 || c == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || isEscapedByte(text, i);
}

} // namespace

QString oneLineName(const QString &text)
{
    // Most names need no change: they are shown as they are, without a copy
    // (a large folder's list asks for every name's text).
    qsizetype first = 0;
    while (first < text.size() && !needsChange(text, first))
        ++first;
    if (first == text.size())
        return text;
    QString out = text;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!needsChange(text, i))
            continue;
        const char16_t c = text[i].unicode();
        char16_t shown = 0;
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            shown = SymbolForNewline;
        else if (c == u'\r')
            shown = SymbolForCarriageReturn;
        else if (c < 0x20)
            shown = char16_t(SymbolForNull + c);
        else if (c == 0x7F)
            shown = SymbolForDelete;
        else if (const char16_t byte = char16_t(c - EscapedByteBase); byte >= 0xA0)
            shown = byte;
        else
            shown = QChar::ReplacementCharacter;
        out[i] = QChar(shown);
    }
    return out;
}

} // namespace shared
