#include "shared/OneLineNames.h"

namespace shared {

QString oneLineName(const QString &text)
{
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
