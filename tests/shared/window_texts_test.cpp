/*
 * Checks that the text numbers kept in a widget's tag property become visible texts, in English
 * and in French. SmallWindow builds a window with one control of each kind, plus tags that have no
 * text or are no number; ApplyWindowTexts fills it and the tests read the controls back. The
 * fixture points the program folder at an empty temporary folder, so French needs its library
 * copied there before SetLanguage. After a language change the texts are applied again. Language
 * and program folder are shared by the whole process, which is why TearDown resets both.
 */
#include "platform/core/ProgramFolder.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A small window built the way every window is: controls carry text
// numbers in their Tag, no text of their own.
struct SmallWindow {
    SmallWindow()
    {
        shared::setTextTag(&window, 309);
        shared::setTextTag(label, 270);
        shared::setTextTag(button, 136);
        shared::setTextTag(check, 325);
        shared::setTextTag(option, 119);
        shared::setTextTag(frame, 191);
        // No text has this number, so the label is expected to show "[X]" in both languages.
        shared::setTextTag(missing, 999);
        label->setObjectName(QStringLiteral("label"));
        // This mark sends the text to the tool tip and leaves the button's face without words.
        picture->setProperty(shared::kPictureButtonProperty, true);
        picture->setProperty(shared::kTagProperty, QStringLiteral("165")); // Tag kept as text
        untagged->setText(QStringLiteral("as designed"));
        notANumber->setProperty(shared::kTagProperty, QStringLiteral("x12"));
        notANumber->setText(QStringLiteral("kept"));
        shared::setTextTag(menu, 270);
        shared::setTextTag(action, 272);
        shared::setTextTag(&owned, 289);
        shared::setTextTag(ownedLabel, 283);
    }

    // Must stay the first member: the controls below take its address as parent, and it deletes
    // those made with new.
    QWidget window;
    QLabel *label = new QLabel(&window);
    QPushButton *button = new QPushButton(&window);
    QCheckBox *check = new QCheckBox(&window);
    QRadioButton *option = new QRadioButton(&window);
    QGroupBox *frame = new QGroupBox(&window);
    // Sits inside the frame, so it gets its text only if the walk goes deeper than the window's
    // direct children.
    QLabel *missing = new QLabel(frame);
    QPushButton *picture = new QPushButton(&window);
    QLabel *untagged = new QLabel(&window);
    QLabel *notANumber = new QLabel(&window);
    QMenu *menu = new QMenu(&window);
    QAction *action = menu->addAction(QString());
    // A member by value that also has a parent. Declared after window, it is destroyed first and
    // takes itself off the parent's list; in the other order window would delete an object that
    // was not made with new.
    QDialog owned{&window};
    QLabel *ownedLabel = new QLabel(&owned);
};

} // namespace

class WindowTextsTest : public testing::Test {
protected:
    void SetUp() override { platform::setProgramFolder(dir.path()); }
    void TearDown() override
    {
        // The temporary folder is removed with the fixture, so neither setting may outlive it.
        shared::SetLanguage(QString());
        platform::setProgramFolder(QString());
    }
    QTemporaryDir dir;
};

TEST_F(WindowTextsTest, TagsGiveTheTextsOfTheCurrentLanguage)
{
    SmallWindow w;
    shared::ApplyWindowTexts(&w.window);
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" PlaylistWizard"));
    EXPECT_EQ(w.label->text(), QStringLiteral("Playlist"));
    EXPECT_EQ(w.button->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(w.check->text(), QStringLiteral("Don't show this warning anymore"));
    EXPECT_EQ(w.option->text(), QStringLiteral("Mono"));
    EXPECT_EQ(w.frame->title(), QStringLiteral("Work folder"));
    EXPECT_EQ(w.missing->text(), QStringLiteral("[X]"));
    EXPECT_EQ(w.picture->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(w.picture->text(), QString()) << "a picture button shows its picture alone";
    EXPECT_EQ(w.untagged->text(), QStringLiteral("as designed"));
    EXPECT_EQ(w.notANumber->text(), QStringLiteral("kept"));
    EXPECT_EQ(w.menu->title(), QStringLiteral("Playlist"));
    EXPECT_EQ(w.action->text(), QStringLiteral("Open..."));
    EXPECT_EQ(w.owned.windowTitle(), QString()) << "an owned window applies its own texts";
    EXPECT_EQ(w.ownedLabel->text(), QString());

    shared::ApplyWindowTexts(&w.owned);
    EXPECT_EQ(w.owned.windowTitle(), QStringLiteral(" Custom settings"));
    EXPECT_EQ(w.ownedLabel->text(), QStringLiteral("Go directly to the current folder on next start"));
}

TEST_F(WindowTextsTest, ReapplyingAfterALanguageChangeGivesFrench)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so"),
                            dir.filePath(QStringLiteral("YRN_FR.clsResources.so"))));
    SmallWindow w;
    // English is applied first, so the French pass has to replace texts already set. It can,
    // because the numbers stay in the tag property.
    shared::ApplyWindowTexts(&w.window);
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_EQ(shared::declare().Language, QStringLiteral("FR"));
    shared::ApplyWindowTexts(&w.window);
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral(" Assistant de liste de lecture"));
    EXPECT_EQ(w.label->text(), QStringLiteral("Liste de lecture"));
    EXPECT_EQ(w.button->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(w.picture->toolTip(), QStringLiteral("Fermer"));
    EXPECT_EQ(w.missing->text(), QStringLiteral("[X]"));
    EXPECT_EQ(w.action->text(), QStringLiteral("Ouvrir..."));

    shared::SetLanguage(QStringLiteral("US"));
    shared::ApplyWindowTexts(&w.window);
    EXPECT_EQ(w.label->text(), QStringLiteral("Playlist"));
}

TEST(WindowTexts, TagReadsWholeNumbersOnly)
{
    QObject o;
    int n = -1;
    EXPECT_FALSE(shared::textTag(&o, n));
    // Spaces around a number are accepted, but the whole text must be numeric: "12a" is refused,
    // not read as 12.
    for (const auto &[tag, ok, value] :
         {std::tuple{"223", true, 223}, std::tuple{" 136 ", true, 136}, std::tuple{"", false, 0},
          std::tuple{"[223]", false, 0}, std::tuple{"12a", false, 0}}) {
        o.setProperty(shared::kTagProperty, QString::fromLatin1(tag));
        // Reset on each pass, so a value left from the previous tag cannot pass for a fresh one.
        n = -1;
        EXPECT_EQ(shared::textTag(&o, n), ok) << tag;
        if (ok) {
            EXPECT_EQ(n, value) << tag;
        }
    }
    shared::setTextTag(&o, 240);
    EXPECT_TRUE(shared::textTag(&o, n));
    EXPECT_EQ(n, 240);
}
