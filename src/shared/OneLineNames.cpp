/*
 * Passes string values through oneLineName for drawing; other types keep Qt's own formatting.
 */
#include "shared/OneLineNames.h"

namespace shared {

QString OneLineNames::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.userType() == QMetaType::QString)
        return oneLineName(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace shared
