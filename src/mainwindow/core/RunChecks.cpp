#include "mainwindow/core/RunChecks.h"

#include <QLocale>

#include <cmath>

namespace mainwindow {

QString baseName(const QString &entryPath)
{
    QString stem = entryPath.size() > 4 ? entryPath.left(entryPath.size() - 4) : QString();
    const qsizetype slash = stem.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        stem = stem.mid(slash + 1);
    return stem;
}

QString BuildOutputName(const QString &entryPath, const QString &workFolder, int namingOption)
{
    QString pattern;
    switch (namingOption) {
    case 2: pattern = QStringLiteral("_YRN_XXX.wav"); break;
    case 3: pattern = QStringLiteral("YRN_XXX.wav"); break;
    default: pattern = QStringLiteral("XXX_YRN.wav"); break;
    }
    const qsizetype at = pattern.indexOf(QLatin1String("XXX"));
    pattern.replace(at, 3, baseName(entryPath));
    return workFolder + pattern;
}

std::optional<int64_t> missingDiskBytes(const DiskSpaceInput &in)
{
    const double freeBytes = double(in.freeBytes);
    const double needed = double(in.needed);
    if (freeBytes >= needed)
        return std::nullopt;
    if (in.autoDelete) {
        if (freeBytes + double(in.sumLen) - double(in.maxLen) >= needed)
            return std::nullopt;
        return (in.needed + in.maxLen) - in.freeBytes - in.sumLen;
    }
    return in.needed - in.freeBytes;
}

QString formatMissingMegabytes(int64_t missingBytes)
{
    const double tenths = std::nearbyint(double(missingBytes) / 1048576.0 * 10.0);
    const double mb = tenths / 10.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::fmod(tenths, 10.0) == 0.0)
        return locale.toString(mb, 'f', 0);
    return locale.toString(mb, 'f', 1);
}

} // namespace mainwindow
