// The legal warning box.

#include "ClickByName.h"
#include "settings/LegalWarning.h"

#include "controls/GraphicButton.h"

#include "platform/Modal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

using platform::ModalScript;
using settings::LegalWarning;

namespace {

// Presses Ok with the mouse, as the user does.
void pressOk(LegalWarning &box)
{
    // The inner button is found by its object name, so renaming that child makes this lookup
    // return null. The assertion then leaves only this helper, not the test that called it, so the
    // box simply gets no click.
    auto *bouton = box.Ok()->findChild<QPushButton *>(QStringLiteral("Bouton"));
    ASSERT_NE(bouton, nullptr);
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(10, 10));
}

// Each test starts with no store file, an empty sound log and a visible owner window. The store
// file is also removed afterwards, so a choice written by one test cannot reach the next.
class LegalWarningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FallbackFontWithoutTahoma turns this flag off and does not turn it back on, so it has to
        // be set again before each test.
        shared::declare().TahomaInstalled = true;
        QFile::remove(platform::RegistryStore::filePath());
        platform::SoundLog::clear();
        owner.resize(632, 434);
        owner.show();
    }
    void TearDown() override { QFile::remove(platform::RegistryStore::filePath()); }
    QWidget owner;
};

TEST_F(LegalWarningTest, LoadFillsEveryTextAndPlaysTheInformationSound)
{
    LegalWarning box(&owner);
    QString expected;
    EXPECT_EQ(testsupport::unnamedControls(&box).join(QStringLiteral(", ")).toStdString(), "");
    // Strings 332 to 338 give seven paragraphs. The separator goes in front of every one but the
    // first, so the text has six separators and none at its end.
    for (int n = 332; n <= 338; ++n)
        expected += (n > 332 ? QStringLiteral("\r\n\r\n") : QString()) + shared::GetLocalString(n);
    EXPECT_EQ(box.messageText(), expected);
    EXPECT_TRUE(box.messageText().startsWith(
        QStringLiteral("THIS SOFTWARE IS INTENDED FOR PRIVATE USE ONLY, WITH RECORDINGS YOU LEGALLY OWN.\r\n\r\n")));
    EXPECT_FALSE(box.messageText().endsWith(QStringLiteral("\n")));
    // The edit's plain text uses a single newline for each line break, so six separators of two
    // breaks each give 6 x 2 = 12.
    EXPECT_EQ(box.Message()->toPlainText().count(QLatin1Char('\n')), 12);

    EXPECT_EQ(box.windowTitle(), QStringLiteral(" Warning"));
    EXPECT_EQ(box.Titre()->text(), QStringLiteral("LEGAL WARNING"));
    EXPECT_EQ(box.TjsAfficher()->text(), QStringLiteral(" Always show legal warning at startup"));
    EXPECT_TRUE(box.TjsAfficher()->isChecked());
    EXPECT_EQ(box.Ok()->Caption(), QStringLiteral("Ok"));
    EXPECT_FALSE(box.Ok()->PictureUp().isNull());
    for (const QString &text : {box.messageText(), box.windowTitle(), box.Titre()->text(), box.TjsAfficher()->text()})
        EXPECT_FALSE(text.contains(QStringLiteral("[X]"))) << text.toStdString();

    // The box has only been built, not run, so the sound must already have been played by the
    // constructor.
    EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{1});
    EXPECT_TRUE(platform::SoundLog::files().isEmpty());
    EXPECT_EQ(box.parentWidget(), &owner);
    EXPECT_TRUE(box.isModal());
}

TEST_F(LegalWarningTest, EveryTextComesFromTheFrenchServerWhenItIsConnected)
{
    platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_EQ(shared::declare().Language, QStringLiteral("FR"));
    {
        // The box lives in its own scope so that it is destroyed before the language and the
        // program folder are put back.
        LegalWarning box(&owner);
        EXPECT_EQ(box.windowTitle(), QStringLiteral(" Avertissement"));
        EXPECT_TRUE(box.messageText().startsWith(QStringLiteral("CE LOGICIEL EST DESTIN")));
        EXPECT_EQ(box.messageText().count(QStringLiteral("\r\n\r\n")), 6);
        for (const QString &text :
             {box.messageText(), box.windowTitle(), box.Titre()->text(), box.TjsAfficher()->text()})
            EXPECT_FALSE(text.contains(QStringLiteral("[X]"))) << text.toStdString();
    }
    shared::SetLanguage(QString());
    platform::setProgramFolder(QString());
}

struct TickCase {
    bool ticked;
    const char *stored;
};
std::ostream &operator<<(std::ostream &os, const TickCase &c)
{
    return os << (c.ticked ? "ticked" : "unticked");
}

class LegalWarningOkTest : public LegalWarningTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(LegalWarningOkTest, OkStoresTheChoiceAndCloses)
{
    // Both starting values of the variable are tried, so the stored text has to come from the tick
    // box. A ticked box must store "0" even when HideWarning was true.
    for (const bool hideWarning : {false, true}) {
        shared::declare().HideWarning = hideWarning;
        // SetUp clears the log once per test, but this loop builds two boxes. Without this line
        // the second pass would count two sounds.
        platform::SoundLog::clear();
        LegalWarning box(&owner);
        // The answer is set up before execDialog, which returns only once the box has closed.
        ModalScript::answerDialog([&](QDialog &d) {
            EXPECT_TRUE(d.isVisible());
            box.TjsAfficher()->setChecked(GetParam().ticked);
            pressOk(box);
        });
        EXPECT_EQ(platform::execDialog(box), QDialog::Accepted);
        EXPECT_FALSE(box.isVisible());
        QSettings s(platform::RegistryStore::filePath(), QSettings::IniFormat);
        EXPECT_EQ(s.allKeys(), QStringList{QStringLiteral("Custom/HideWarning")});
        EXPECT_EQ(s.value(QStringLiteral("Custom/HideWarning")).toString(), QString::fromLatin1(GetParam().stored));
        EXPECT_EQ(shared::declare().HideWarning, hideWarning) << "the variable keeps its value";
        EXPECT_EQ(platform::SoundLog::systemSounds(), std::vector<int32_t>{1}) << "one asterisk";
        EXPECT_TRUE(platform::SoundLog::files().isEmpty()) << "no click sound";
    }
}

// The box asks whether to show the warning while the key says whether to hide it, so the stored
// value is the inverse of the tick.
INSTANTIATE_TEST_SUITE_P(Table, LegalWarningOkTest, ::testing::Values(TickCase{true, "0"}, TickCase{false, "1"}));

TEST_F(LegalWarningTest, EscapeDoesNotCloseItAndOnlyOkWrites)
{
    LegalWarning box(&owner);
    ModalScript::answerDialog([&](QDialog &d) {
        // A QDialog normally rejects itself on Escape. sendEvent delivers the key before it
        // returns, so the visibility check that follows already sees the result.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &escape);
        EXPECT_TRUE(d.isVisible());
        // The script then closes it as by its title bar.
    });
    EXPECT_EQ(platform::execDialog(box), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(platform::RegistryStore::filePath()));
}

TEST_F(LegalWarningTest, FallbackFontWithoutTahoma)
{
    shared::declare().TahomaInstalled = false;
    LegalWarning box(&owner);
    // Only direct children are visited, so the button inside the Ok control is not checked here.
    for (QWidget *control : box.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != box.Ok()) {
            EXPECT_EQ(control->font().family(), QStringLiteral("MS Sans Serif")) << control->objectName().toStdString();
        }
    // The picture button takes it through its Font property.
    EXPECT_EQ(box.Ok()->Font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(box.Titre()->font().bold()) << "only the family changes";
}

} // namespace
