/*
 * Waits without freezing the windows, removes two temporary sound files and replaces the font of a
 * window's controls. The file and font functions take their paths and their condition from the
 * program-wide state.
 */
#include "mainwindow/SharedServices.h"

#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace mainwindow::services {

void PlayClickSound() {}

void TimedWait(double seconds)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 lengthMs = static_cast<qint64>(seconds * 1000.0);
    // Runs a local event loop in rounds of at most 50 ms: 0.12 seconds gives about 50, 50 and 20.
    // Zero or less returns at once. Other handlers can run meanwhile, so callers must expect
    // changed state afterwards.
    while (timer.elapsed() < lengthMs) {
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(50, lengthMs - timer.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void SetStartupStep(const QString &) {}

void DeleteTemporarySoundFiles()
{
    const auto &d = shared::declare();
    for (const QString &path : {d.AboutMidiFile, d.ClickSoundFile})
        if (shared::FileExists(path))
            QFile::remove(path);
}

void ApplyFallbackFont(QWidget &window)
{
    if (shared::declare().TahomaInstalled)
        return;
    // Finds descendants at every depth, but not the window itself, whose own font stays.
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (qobject_cast<QMenu *>(control) || qobject_cast<QMenuBar *>(control))
            continue;
        QFont font = control->font();
        font.setFamily(QStringLiteral("MS Sans Serif"));
        control->setFont(font);
    }
}

void LoadIniSettings() {}

} // namespace mainwindow::services
