#include "mainwindow/core/MainTexts.h"

#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

namespace mainwindow {

namespace txt = shared::txt;

using shared::GetLocalString;

QString noWaveFileText()
{
    return CrLf + CrLf + GetLocalString(txt::NoWaveFile) + CrLf + CrLf + CrLf + GetLocalString(txt::SelectAFolder);
}

QString noJobFileText(bool fileListHasRows)
{
    QString t = CrLf + CrLf + GetLocalString(txt::PlaylistEmpty);
    if (fileListHasRows)
        t += CrLf + CrLf + CrLf + GetLocalString(txt::TickTheFiles) + QStringLiteral(" (")
            + GetLocalString(txt::WaveformInput) + QStringLiteral(").");
    return t;
}

QString jobListToolTip()
{
    return GetLocalString(txt::ClickOn) + GetLocalString(txt::KaraokeGeneration) + GetLocalString(txt::ButtonToProceed);
}

QString mainCaption(const QString &appTitle, const QString &playlistPath)
{
    return QStringLiteral(" ") + appTitle + QStringLiteral(" - ")
        + playlistPath.mid(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString aboutMenuText(const QString &appShortName)
{
    return GetLocalString(txt::About) + appShortName + QStringLiteral("...");
}

QString aboutToolTip(const QString &appShortName)
{
    return GetLocalString(txt::About) + appShortName;
}

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(CrLf, QStringLiteral("\n"));
    return t;
}

} // namespace mainwindow
