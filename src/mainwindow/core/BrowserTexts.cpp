/*
 * Composes the browser's and the playlist's texts from numbered language strings looked up at each
 * call, so a text already shown must be composed again after a language change.
 */
#include "mainwindow/core/BrowserTexts.h"

#include "shared/core/Language.h"

namespace mainwindow::browsertexts {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString noJobFile(bool fileListHasRows)
{
    using shared::GetLocalString;
    QString text = CrLf + CrLf + GetLocalString(257);
    if (fileListHasRows)
        text += CrLf + CrLf + CrLf + GetLocalString(264) + QStringLiteral(" (") + GetLocalString(110)
              + QStringLiteral(").");
    return text;
}

QString jobListToolTip()
{
    using shared::GetLocalString;
    return GetLocalString(344) + GetLocalString(179) + GetLocalString(345);
}

QString caption(const QString &appTitle, const QString &playlistPath)
{
    // Without a "/" lastIndexOf gives -1, and mid(0) keeps the whole text; "/a/b" gives "b".
    return QLatin1Char(' ') + appTitle + QStringLiteral(" - ")
         + playlistPath.mid(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString forWidget(const QString &text)
{
    // replace() edits in place, hence the copy.
    QString out = text;
    return out.replace(CrLf, QStringLiteral("\n"));
}

} // namespace mainwindow::browsertexts
