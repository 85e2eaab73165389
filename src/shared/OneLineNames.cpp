#include "shared/OneLineNames.h"

#include <algorithm>

namespace shared {

QString oneLineName(const QString &text)
{
    // Most names hold no line break: they are shown as they are, without a
    // copy (a large folder's list asks for every name's text).
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\n'), QChar(0x2424)); // SYMBOL FOR NEWLINE
    out.replace(QLatin1Char('\r'), QChar(0x240D)); // SYMBOL FOR CARRIAGE RETURN
    out.replace(QChar(QChar::LineSeparator), QChar(0x2424));
    out.replace(QChar(QChar::ParagraphSeparator), QChar(0x2424));
    return out;
}

QString OneLineNames::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.userType() == QMetaType::QString)
        return oneLineName(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace shared
