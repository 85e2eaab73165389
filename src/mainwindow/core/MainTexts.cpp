/*
 * Composes the main window's notices, captions and tool tips, and marks titles with access
 * letters. No state is kept here, so each result depends on the arguments and the language at the
 * time of the call. Notices carry CrLf breaks, which displayText turns into single newlines.
 */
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

QString folderLevelText(int level)
{
    // Levels count from 0, so level 0 is shown as 1.
    return GetLocalString(txt::FolderLevel) + QString::number(level + 1);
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

// Three passes look for a character no earlier title has taken, each running only if the one
// before found none: a letter or digit at a word start, then one anywhere, then another printable
// character. Earlier titles choose first, so the order matters: "File", "Find", "Edit" become
// "&File", "F&ind", "&Edit".
QStringList withAccessLetters(const QStringList &titles)
{
    QStringList marked;
    QString taken; // case-folded letters of the earlier titles
    for (const QString &title : titles) {
        auto isFree = [&](qsizetype i) { return !taken.contains(QString(title.at(i)).toCaseFolded()); };
        auto wordStart = [&](qsizetype i) { return i == 0 || title.at(i - 1).isSpace() || title.at(i - 1).isPunct(); };
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i)
            if (title.at(i).isLetterOrNumber() && wordStart(i) && isFree(i))
                chosen = i;
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i)
            if (title.at(i).isLetterOrNumber() && isFree(i))
                chosen = i;
        // "&" is ruled out because the loop below doubles it as literal text.
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i)
            if (title.at(i).isPrint() && !title.at(i).isSpace() && title.at(i) != QLatin1Char('&') && isFree(i))
                chosen = i;
        QString out;
        // If `chosen` is still -1, the title gets no mark and takes no letter.
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (i == chosen) {
                out += QLatin1Char('&');
                taken += QString(title.at(i)).toCaseFolded();
            }
            out += title.at(i);
            // Doubling keeps a literal "&" from being read as a mark: "R&D" becomes "&R&&D".
            if (title.at(i) == QLatin1Char('&'))
                out += QLatin1Char('&');
        }
        marked << out;
    }
    return marked;
}

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(CrLf, QStringLiteral("\n"));
    return t;
}

} // namespace mainwindow
