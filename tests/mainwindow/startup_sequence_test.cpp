// The main window driven by the start-up sequence: a first run and Exit, then
// a second start from the store they left.

#include "MainTestSupport.h"

#include "settings/Splash.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

using maintest::MainTest;

class StartupSequence : public MainTest {
protected:
    // A main window with the real registration and recording pieces.
    mainwindow::Main &makeStartedMain()
    {
        mainwindow::MainOptions o;
        o.parts.document = std::make_unique<maintest::Document>(calls);
        o.parts.output = std::make_unique<maintest::Output>(calls);
        o.parts.media = std::make_unique<maintest::Media>(calls);
        o.programFile = QStringLiteral("/opt/sonvarik/sonvarik");
        o.registerFileType = [](const platform::FileTypeRegistration &r) { platform::RegisterFileType(r); };
        o.quit = [this] { ++calls.quits; };
        m_main = mainfixture::makeMain(mainfixture::Start::Built, std::move(o));
        return *m_main;
    }

    bool runSplash(mainwindow::Main &m)
    {
        settings::Splash::Options options;
        options.fontFamilies = [] { return QStringList{QStringLiteral("Tahoma")}; };
        settings::Splash splash(m, options);
        return splash.run();
    }
};

TEST_F(StartupSequence, FirstRunAndExitLeaveTheStoreAndASecondStartRestoresIt)
{
    // The legal warning, answered with its box ticked.
    platform::ModalScript::answerDialog([](QDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("TjsAfficher"))->setChecked(true);
        QWidget *ok = dialog.findChild<QWidget *>(QStringLiteral("Ok"));
        QTest::mouseClick(ok->findChild<QPushButton *>(QStringLiteral("Bouton")), Qt::LeftButton, {}, QPoint(10, 10));
    });
    mainwindow::Main &first = makeStartedMain();
    ASSERT_TRUE(runSplash(first));
    ASSERT_TRUE(first.isVisible());
    const auto &d = shared::declare();
    const QString clickFile = d.ClickSoundFile;
    const QString tuneFile = d.AboutMidiFile;
    EXPECT_TRUE(QFile::exists(clickFile));
    EXPECT_TRUE(QFile::exists(tuneFile));
    const QString entry = platform::userDataFolder() + QStringLiteral("/applications/sonvarik.desktop");
    ASSERT_TRUE(QFileInfo::exists(entry)); // registered on the first run
    const QDateTime registeredAt = QFileInfo(entry).lastModified();

    const QPoint position = first.pos();
    const QSize size = first.size();
    calls.media.clear();
    first.ui().MenuExit->trigger();

    EXPECT_EQ(calls.quits, 1);
    EXPECT_EQ(calls.media, QStringList{QStringLiteral("Close")});
    EXPECT_FALSE(QFile::exists(clickFile));
    EXPECT_FALSE(QFile::exists(tuneFile));
    const std::set<QString> expected = {
        QStringLiteral("Custom/HideWarning=0"),
        QStringLiteral("History/MaxMRUSize=5"),
        QStringLiteral("History/MRUSize=0"),
        QStringLiteral("WindowsPos/MainTop=%1").arg(position.y() * 15),
        QStringLiteral("WindowsPos/MainLeft=%1").arg(position.x() * 15),
        QStringLiteral("WindowsPos/MainHeight=%1").arg(size.height() * 15),
        QStringLiteral("WindowsPos/MainWidth=%1").arg(size.width() * 15),
    };
    EXPECT_EQ(maintest::storeContents(), expected);

    // The second start: the warning again (the stored flag is 0).
    m_main.reset();
    shared::resetDeclare();
    shared::declare().TahomaInstalled = true;
    platform::ModalScript::answerDialog([](QDialog &dialog) {
        QWidget *ok = dialog.findChild<QWidget *>(QStringLiteral("Ok"));
        QTest::mouseClick(ok->findChild<QPushButton *>(QStringLiteral("Bouton")), Qt::LeftButton, {}, QPoint(10, 10));
    });
    mainwindow::Main &second = makeStartedMain();
    ASSERT_TRUE(runSplash(second));
    EXPECT_EQ(second.pos(), position);
    EXPECT_EQ(second.size(), size);
    EXPECT_EQ(shared::declare().MaxMRUSize, 5);
    EXPECT_EQ(QFileInfo(entry).lastModified(), registeredAt);
    second.unload();
    EXPECT_EQ(maintest::storeContents(), expected);
}

} // namespace
