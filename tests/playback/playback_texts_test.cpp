// The preview (on an entry with a long path) and the juke-box in English and
// in French: every text they build comes from the interface language's
// table, and every text is whole in its control, the status bar's message
// included.

#include "ClickByName.h"
#include "JukeKit.h"
#include "PreviewKit.h"
#include "StatusBarFit.h"
#include "TextFit.h"

#include "platform/core/ProgramFolder.h"
#include "playback/PlayJukeBox.h"
#include "shared/core/TextNumbers.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>

using namespace previewkit;

namespace {

using jukekit::SilentMedia;
using playback::PlayJukeBox;

// Runs the same text checks on both windows once per language, with each case holding the UTF-8
// wording expected on screen. The fixture fills a temporary program folder with the French library
// and chooses the language before a window opens. Each test then opens the long-path entry, and
// the juke-box, where used, takes its entries from that same path, so openLongPath() has to run
// first. Problems are gathered as lists and compared with an empty one, so a failure names the
// texts at fault.
struct LanguageCase {
    const char *code;
    const char *length; // the status text after the path, for 600 seconds
    const char *once;   // after a count of 1
    const char *times;  // after a count above 1
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << c.code;
}

class PlaybackTexts : public PreviewTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        ASSERT_TRUE(program.isValid());
        platform::setProgramFolder(program.path());
        // The copy has to be in place before SetLanguage() looks for the French table. It is made
        // for the US case too, so both languages run with the same folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SONVARIK_BINARY_DIR "/YRN_FR.clsResources.so"),
                                program.filePath(QStringLiteral("YRN_FR.clsResources.so"))));
        shared::SetLanguage(QString::fromLatin1(GetParam().code));
        // A language that was not taken over would leave the texts in another one, so the test
        // stops here.
        ASSERT_EQ(shared::declare().Language, QString::fromLatin1(GetParam().code));
    }
    void TearDown() override
    {
        // The juke-box closes before the language is reset and before the base fixture goes; a
        // null pointer is harmless here.
        delete box.data();
        shared::SetLanguage(QString());
        PreviewTest::TearDown();
    }

    // A ten-minute entry deep in folders with long names, as a user's music
    // collection has them, whatever the temporary folder is called.
    Preview_OutWave *openLongPath()
    {
        const QString folder = dir.path()
            + QStringLiteral("/Music/The Long Forgotten Orchestra of Winter Evenings"
                             "/Songs for a Slow Afternoon (Remastered Deluxe Edition) - Disc 2");
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(QDir().mkpath(folder));
        longPath = folder + QStringLiteral("/07 - The Last Light over the Harbour.wav");
        // 600 seconds x 44100 frames a second makes 26460000 frames, the length that the status
        // text shows as 00:10:00.
        EXPECT_TRUE(writeSparseWave(longPath, 44100, 600 * 44100));
        return openFile(longPath, 600);
    }

    PlayJukeBox &openJukeBox()
    {
        // Uses the path stored by openLongPath(); called before it, this would add two empty
        // entries.
        main.entries << longPath << longPath;
        box = PlayJukeBox::open(main, [] { return new SilentMedia; });
        return *box;
    }

    // Every text a user or a screen reader meets under `root` that the
    // table could not give ("[X]").
    static QStringList missingTexts(QWidget *root)
    {
        QStringList out;
        // findChildren() returns descendants only, so the root is put in by hand to have its own
        // window title checked.
        QList<QWidget *> widgets{root};
        widgets += root->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(widgets)) {
            QStringList texts{w->toolTip(), w->accessibleName(), w->windowTitle()};
            // Each cast gives null for a widget of another kind, so a widget adds only the texts
            // its class has.
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                texts << button->text();
            if (auto *frame = qobject_cast<QGroupBox *>(w))
                texts << frame->title();
            if (auto *bar = qobject_cast<QStatusBar *>(w))
                texts << bar->currentMessage();
            for (const QString &t : std::as_const(texts))
                if (t.contains(QLatin1String("[X]")))
                    out << w->objectName() + QStringLiteral(": ") + t;
        }
        return out;
    }

    QTemporaryDir program;
    QString longPath;
    QPointer<PlayJukeBox> box;
};

TEST_P(PlaybackTexts, EveryTextComesFromTheLanguagesTable)
{
    const LanguageCase &c = GetParam();
    ASSERT_NE(openLongPath(), nullptr);
    // Only the end is compared, because the path before it is shortened to fit the bar.
    EXPECT_TRUE(ui().StatusBar1->currentMessage().endsWith(QString::fromUtf8(c.length)))
        << ui().StatusBar1->currentMessage().toStdString();
    EXPECT_EQ(ui().DisplayHL->toolTip(), shared::GetLocalString(shared::txt::ClockDigitStyle));
    EXPECT_EQ(missingTexts(window.data()), QStringList());

    PlayJukeBox &juke = openJukeBox();
    EXPECT_EQ(juke.ui().LblFois1->text(), QString::fromUtf8(c.once));
    EXPECT_EQ(juke.ui().LblFois2->text(), QString::fromUtf8(c.once));
    // Going from 1 to 10 or 2 and back to 1 checks that the word follows the count both ways. Only
    // US can show the change, from loop to loops; in French both forms are "fois".
    ASSERT_TRUE(testsupport::pick(&juke, QStringLiteral("RepeatAll_Value"), QStringLiteral("10")));
    ASSERT_TRUE(testsupport::pick(&juke, QStringLiteral("RepeatSong_Value"), QStringLiteral("2")));
    EXPECT_EQ(juke.ui().LblFois1->text(), QString::fromUtf8(c.times));
    EXPECT_EQ(juke.ui().LblFois2->text(), QString::fromUtf8(c.times));
    ASSERT_TRUE(testsupport::pick(&juke, QStringLiteral("RepeatSong_Value"), QStringLiteral("1")));
    EXPECT_EQ(juke.ui().LblFois2->text(), QString::fromUtf8(c.once));
    EXPECT_EQ(missingTexts(&juke), QStringList());
}

TEST_P(PlaybackTexts, EveryTextIsWholeInItsControl)
{
    ASSERT_NE(openLongPath(), nullptr);
    EXPECT_EQ(testsupport::clippedTexts(window.data()), QStringList());
    // The status bar's message is checked by a helper of its own, apart from the texts of the
    // controls.
    EXPECT_EQ(testsupport::clippedStatusMessages(window.data()), QStringList());

    PlayJukeBox &juke = openJukeBox();
    EXPECT_EQ(testsupport::clippedTexts(&juke), QStringList()) << "counts of 1";
    // Larger counts bring a second digit and, in English, the longer word, so a layout that fits
    // at 1 may still cut them.
    ASSERT_TRUE(testsupport::pick(&juke, QStringLiteral("RepeatAll_Value"), QStringLiteral("10")));
    ASSERT_TRUE(testsupport::pick(&juke, QStringLiteral("RepeatSong_Value"), QStringLiteral("10")));
    EXPECT_EQ(testsupport::clippedTexts(&juke), QStringList()) << "counts of 10";
}

TEST_P(PlaybackTexts, LongPathElidedInItsMiddleWholeInToolTipAndName)
{
    ASSERT_NE(openLongPath(), nullptr);
    const QString length = QString::fromUtf8(GetParam().length);
    const QString shown = ui().StatusBar1->currentMessage();
    // Removes the length text from the end, leaving the path as shown. The size is taken from the
    // decoded string, because it must count characters and not UTF-8 bytes.
    const QString cut = shown.left(shown.size() - length.size());
    const qsizetype mark = cut.indexOf(QChar(0x2026));
    // A mark of -1 would mean the path was not shortened, and 0 that nothing of its start was
    // left.
    ASSERT_GT(mark, 0) << shown.toStdString();
    // The pieces on either side of the ellipsis must be the true start and end of the path:
    // "/a/b…r.wav" would fit "/a/bcd/her.wav".
    EXPECT_TRUE(longPath.startsWith(cut.left(mark))) << shown.toStdString();
    EXPECT_TRUE(longPath.endsWith(cut.mid(mark + 1))) << shown.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".wav"))) << "the file's own name stays in view";
    // The tool tip holds the full path alone, while the accessible name adds the length, so a
    // reader hears all that the bar stands for.
    EXPECT_EQ(ui().StatusBar1->toolTip(), longPath);
    EXPECT_EQ(testsupport::accessibleName(ui().StatusBar1), longPath + length);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackTexts,
                         ::testing::Values(LanguageCase{"US", " - 00:10:00 - [600 sec]", "loop", "loops"},
                                           LanguageCase{"FR", " - 00:10:00 - [600 s]", "fois", "fois"}),
                         [](const auto &info) { return std::string(info.param.code); });

} // namespace
