#include "shared/core/TimeText.h"

namespace shared {

QString formatHms(int64_t seconds)
{
    // Written digit by digit: a folder scan formats one time per file.
    const int64_t whole = seconds > 0 ? seconds : 0;
    QString text = QString::number(whole / 3600);
    if (text.size() < 2)
        text.prepend(QLatin1Char('0'));
    const auto twoDigits = [&text](int64_t value) {
        text += QLatin1Char(':');
        text += QLatin1Char(char('0' + value / 10));
        text += QLatin1Char(char('0' + value % 10));
    };
    twoDigits((whole / 60) % 60);
    twoDigits(whole % 60);
    return text;
}

} // namespace shared
