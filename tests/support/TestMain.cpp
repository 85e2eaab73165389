// main() of every test executable.
//
// Before anything else it gives the process a private temporary HOME (with an
// .asoundrc whose default ALSA device is "null", so nothing ever reaches a
// sound card), XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, selects
// the offscreen platform (an 800 x 600 primary screen and a wide second
// one), makes every unscripted modal request a test failure instead of a
// blocked run, and records sound requests instead of playing them (a test
// that wants the device turns that off).

#include "TestSupport.h"

#include "platform/Modal.h"
#include "platform/core/Sounds.h"
#include "shared/BoxAsker.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const QByteArray home = testsupport::prepareEnvironment();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::ModalScript::setUnansweredHandler([](const platform::ModalRecord &r) {
        ADD_FAILURE() << "A modal window was opened without a scripted answer: "
                      << r.prompt.toStdString() << " [" << r.title.toStdString() << "]";
    });
    platform::ModalScript::begin();
    shared::installBoxAsker();
    platform::SoundLog::recordFiles(true);
    platform::SoundLog::recordSystemSounds(true);

    const int rc = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return rc;
}
