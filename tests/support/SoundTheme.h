#pragma once
// A sound theme of the tests' own, so that the system sounds reach the
// sound device whatever themes the machine has: "freedesktop" (the theme
// libcanberra looks for unless told otherwise) under XDG_DATA_HOME, holding
// a tenth of a second of sound for every event the program asks for.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline bool installSoundTheme()
{
    const QString theme =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/sounds/freedesktop");
    bool ok = writeFile(theme + QStringLiteral("/index.theme"),
                        "[Sound Theme]\nName=Tests\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n");
    const QByteArray tone = makeWave(2, 44100, 16, randomBytes(4410 * 4, 11));
    for (const char *event : {"dialog-information", "dialog-warning", "dialog-question", "dialog-error",
                              "desktop-login", "desktop-logout", "bell"})
        ok = writeFile(theme + QStringLiteral("/stereo/") + QLatin1String(event) + QStringLiteral(".wav"), tone) && ok;
    return ok;
}

} // namespace testsupport
