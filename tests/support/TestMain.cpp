// main() of every test executable.
//
// Before anything else it gives the process a private temporary HOME (with an
// .asoundrc whose default ALSA device is "null", so nothing ever reaches a
// sound card), XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, selects
// the offscreen platform (an 800 x 600 primary screen and a wide second
// one), makes every unscripted modal request a test failure instead of a
// blocked run, and records sound requests instead of playing them (a test
// that wants the device turns that off).
//
// Every test starts from the same program-wide state (the variables of
// shared::declare() cleared, the program's title set, no window registered,
// an empty script of box answers) and ends with no scripted answer left.

#include "TestSupport.h"

#include "platform/Modal.h"
#include "platform/core/Sounds.h"
#include "shared/BoxAsker.h"
#include "shared/ScreenReaderRoles.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ProgramStateListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        shared::resetDeclare();
        shared::declare().AppTitle = QStringLiteral("Sonvarik");
        shared::resetWindows();
        platform::ModalScript::begin();
    }
    void OnTestEnd(const testing::TestInfo &) override
    {
        EXPECT_EQ(platform::ModalScript::pending(), 0) << "scripted answers left unused";
    }
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const QByteArray home = testsupport::prepareEnvironment();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::ModalScript::setUnansweredHandler([](const platform::ModalRecord &r) {
        ADD_FAILURE() << "A modal window was opened without a scripted answer: " << r.prompt.toStdString() << " ["
                      << r.title.toStdString() << "]";
    });
    platform::ModalScript::begin();
    shared::installBoxAsker();
    shared::installScreenReaderRoles();
    platform::SoundLog::recordFiles(true);
    platform::SoundLog::recordSystemSounds(true);

    // Before the printer, so that a leftover answer shows under its test.
    testing::TestEventListeners &listeners = testing::UnitTest::GetInstance()->listeners();
    testing::TestEventListener *printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new ProgramStateListener);
    if (printer)
        listeners.Append(printer);

    const int rc = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return rc;
}
