// The configuration command of the main window: the dialog opens over the
// window, and a changed filter of unsupported files rescans the file list.

#include "ClickByName.h"
#include "RealMainKit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/ProgramFolder.h"
#include "settings/AdvancedSettings.h"
#include "settings/Configuration.h"

using namespace browserkit;
using mainwindow::Main;

namespace {

class ConfigCommandTest : public RealMainTest {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        waves = folder(QStringLiteral("waves"));
        write(waves + "/stereo.wav", aWav());
        write(waves + "/mono.wav", silentWave(1, 44100, 16, 88200));
    }

    // The configuration dialog's answer: the filter unticked in the
    // advanced dialog, OK, then `leave` pressed.
    void answerFilterOff(const char *leave)
    {
        ModalScript::answerDialog([leave](QDialog &d) {
            auto *config = qobject_cast<settings::Configuration *>(&d);
            ASSERT_NE(config, nullptr);
            testsupport::press(config, QStringLiteral("Adv_Cfg"));
            testsupport::press(config, QString::fromLatin1(leave));
        });
        ModalScript::answerDialog([](QDialog &d) {
            auto *advanced = qobject_cast<settings::Advanced_Cfg *>(&d);
            ASSERT_NE(advanced, nullptr);
            testsupport::tick(advanced, QStringLiteral("HideBadFormat"), false);
            testsupport::press(advanced, QStringLiteral("SaveParam"));
        });
    }

    QStringList rows(const Main &main) const
    {
        QStringList out;
        for (int i = 0; i < main.ui().FileList->topLevelItemCount(); ++i)
            out << main.ui().FileList->topLevelItem(i)->text(0);
        return out;
    }

    QString waves;
};

TEST_F(ConfigCommandTest, ApplyingAChangedFilterRescansOnce)
{
    Main main(options());
    main.load();
    main.showWindow();
    ASSERT_TRUE(shared::declare().HideNonSupported);
    main.setDriveAndFolder(waves + "/");
    ASSERT_EQ(rows(main), QStringList{QStringLiteral("stereo.wav")});
    ModalScript::clearRecords();

    answerFilterOff("CloseConfig");
    answerNotCompatible("Yes");
    testsupport::press(&main, QStringLiteral("Config_Cmd"));

    // Recorded as they close: the advanced dialog inside the configuration,
    // then the one question of the one rescan.
    const auto shown = dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("Advanced_Cfg"));
    EXPECT_EQ(shown[1].objectName, QStringLiteral("Configuration"));
    EXPECT_EQ(shown[1].owner, &main);
    EXPECT_EQ(shown[2].objectName, QStringLiteral("NotCompatible"));
    EXPECT_FALSE(shared::declare().HideNonSupported);
    EXPECT_TRUE(shared::declare().RefreshAfterConfig);
    EXPECT_EQ(rows(main), (QStringList{QStringLiteral("mono.wav"), QStringLiteral("stereo.wav")}));
}

TEST_F(ConfigCommandTest, CancelledDialogDoesNotRescan)
{
    Main main(options());
    main.load();
    main.showWindow();
    main.setDriveAndFolder(waves + "/");
    ModalScript::clearRecords();

    answerFilterOff("Cancel");
    // The menu entry runs the same command.
    main.ui().MenuConfig->trigger();

    EXPECT_EQ(dialogs().size(), 2u) << "no rescan, so no question";
    EXPECT_TRUE(shared::declare().HideNonSupported);
    EXPECT_FALSE(shared::declare().RefreshAfterConfig);
    EXPECT_EQ(rows(main), QStringList{QStringLiteral("stereo.wav")});
}

} // namespace
