#include "shared/core/TimeText.h"

namespace shared {

QString formatHms(int64_t seconds)
{
    const int64_t whole = seconds > 0 ? seconds : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace shared
