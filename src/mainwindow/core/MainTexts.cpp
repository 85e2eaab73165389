#include "mainwindow/core/MainTexts.h"

#include "shared/core/Language.h"

namespace mainwindow {

using shared::GetLocalString;

QString noWaveFileText()
{
    return CrLf + CrLf + GetLocalString(256) + CrLf + CrLf + CrLf + GetLocalString(263);
}

QString noJobFileText(bool fileListHasRows)
{
    QString t = CrLf + CrLf + GetLocalString(257);
    if (fileListHasRows)
        t += CrLf + CrLf + CrLf + GetLocalString(264) + QStringLiteral(" (") + GetLocalString(110)
             + QStringLiteral(").");
    return t;
}

QString jobListToolTip()
{
    return GetLocalString(344) + GetLocalString(179) + GetLocalString(345);
}

QString mainCaption(const QString &appTitle, const QString &playlistPath)
{
    return QStringLiteral(" ") + appTitle + QStringLiteral(" - ")
           + playlistPath.mid(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString aboutMenuText(const QString &appShortName)
{
    return GetLocalString(text::About) + appShortName + QStringLiteral("...");
}

QString aboutToolTip(const QString &appShortName)
{
    return GetLocalString(text::About) + appShortName;
}

QString withoutTrailingMarker(const QString &caption, const QString &marker, bool &hadMarker)
{
    hadMarker = !marker.isEmpty() && caption.endsWith(marker);
    return hadMarker ? caption.left(caption.size() - marker.size()) : caption;
}

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(CrLf, QStringLiteral("\n"));
    return t;
}

} // namespace mainwindow
