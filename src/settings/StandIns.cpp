/*
 * Small helpers for a temporary folder, a unique file, a recorded sound and a font fallback.
 * GetTempFolder ends its result with a slash, so createUniqueFile can join folder and prefix as
 * they are.
 */
#include "settings/StandIns.h"

#include "shared/core/Declare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QWidget>

namespace settings::standin {

QString GetTempFolder()
{
    QString folder = qEnvironmentVariable("TMP");
    if (!qEnvironmentVariable("TEMP").isEmpty())
        folder = qEnvironmentVariable("TEMP");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/');
}

QString createUniqueFile(const QString &folder, const QString &prefix)
{
    QTemporaryFile file(folder + prefix + QStringLiteral("XXXXXX"));
    // Without this the QTemporaryFile destructor would delete the file on return, and the caller
    // would hold the path of a file that is gone.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

std::vector<int> &playedSystemSounds()
{
    static std::vector<int> played;
    return played;
}

void PlaySystemSound(int kind)
{
    playedSystemSounds().push_back(kind);
}

void ApplyFallbackFont(QWidget &window)
{
    if (shared::declare().TahomaInstalled)
        return;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        QFont f = w->font();
        f.setFamily(QStringLiteral("MS Sans Serif"));
        w->setFont(f);
    }
}

} // namespace settings::standin
