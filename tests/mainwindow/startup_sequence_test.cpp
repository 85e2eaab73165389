// The main window driven by the start-up sequence: a first run and Exit, then
// a second start from the store they left.

#include "MainTestSupport.h"
#include "TestSupport.h"

#include "settings/Splash.h"

#include "platform/core/FileFaults.h"
#include "platform/core/Locale.h"
#include "platform/core/RegistryStore.h"
#include "shared/core/Language.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

using maintest::MainTest;

// Runs whole starts of the main window and checks what they leave on disk: the settings store, the
// desktop entry, the sound files and the settings file. makeStartedMain() builds the window over
// document, output and media parts that record into the fixture's calls, and runSplash() then runs
// the start-up window over it. Modal boxes are answered from a script, so each answer is queued
// before the splash that opens the box. The first test starts twice with the shared declarations
// reset in between; the repair tests damage the settings file or the store first and then examine
// the message that follows.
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
        // Calls the real registration, so the desktop entry the first test looks for is written to
        // disk.
        o.registerFileType = [](const platform::FileTypeRegistration &r) { platform::RegisterFileType(r); };
        // Counts the request instead of ending the process that runs the tests.
        o.quit = [this] { ++calls.quits; };
        // The new window is built before the assignment drops a previous one, so a test that
        // starts twice resets m_main first. The reference returned below is valid only as long as
        // m_main keeps this window.
        m_main = mainfixture::makeMain(mainfixture::Start::Built, std::move(o));
        return *m_main;
    }

    bool runSplash(mainwindow::Main &m)
    {
        settings::Splash::Options options;
        // A fixed font list makes the start independent of the fonts installed on the machine.
        options.fontFamilies = [] { return QStringList{QStringLiteral("Tahoma")}; };
        settings::Splash splash(m, options);
        return splash.run();
    }
};

TEST_F(StartupSequence, FirstRunAndExitLeaveTheStoreAndASecondStartRestoresIt)
{
    // The legal warning, answered with its box ticked.
    platform::ModalScript::answerDialog([](QDialog &dialog) {
        // The tick leaves HideWarning at 0 in the store, so the warning comes back on the second
        // start.
        dialog.findChild<QCheckBox *>(QStringLiteral("TjsAfficher"))->setChecked(true);
        QWidget *ok = dialog.findChild<QWidget *>(QStringLiteral("Ok"));
        QTest::mouseClick(ok->findChild<QPushButton *>(QStringLiteral("Bouton")), Qt::LeftButton, {}, QPoint(10, 10));
    });
    mainwindow::Main &first = makeStartedMain();
    ASSERT_TRUE(runSplash(first));
    ASSERT_TRUE(first.isVisible());
    const auto &d = shared::declare();
    // Copied now, because the paths are needed after Exit to see that both files are gone.
    const QString clickFile = d.ClickSoundFile;
    const QString tuneFile = d.AboutMidiFile;
    EXPECT_TRUE(QFile::exists(clickFile));
    EXPECT_TRUE(QFile::exists(tuneFile));
    const QString entry = platform::userDataFolder() + QStringLiteral("/applications/sonvarik.desktop");
    ASSERT_TRUE(QFileInfo::exists(entry)); // registered on the first run
    // Compared after the second start: an unchanged time shows that the entry is not written
    // again.
    const QDateTime registeredAt = QFileInfo(entry).lastModified();

    const QPoint position = first.pos();
    const QSize size = first.size();
    // Drops what the start-up recorded, so that the exit alone accounts for the single Close
    // expected below.
    calls.media.clear();
    first.ui().MenuExit->trigger();

    EXPECT_EQ(calls.quits, 1);
    EXPECT_EQ(calls.media, QStringList{QStringLiteral("Close")});
    EXPECT_FALSE(QFile::exists(clickFile));
    EXPECT_FALSE(QFile::exists(tuneFile));
    // The whole store is compared, so a key too many fails as well as one missing. Positions and
    // sizes are kept in twips, 15 to a pixel: a width of 800 is stored as 12000.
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
    // Without the reset the second window could take its position and size from values still in
    // memory, and the store would go untested.
    shared::resetDeclare();
    shared::declare().TahomaInstalled = true;
    // The tick box is left as it opens this time, yet the store must still hold HideWarning=0
    // after the unload.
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

// What the start repairs of the settings is told once, in one box in the
// language in force, after the main window is shown; the repair itself stays
// (the defaults are used and written back).
enum class Damage { InvalidKeys, UnreadableFile, FileNotWritable, StoreIsAFolder };

struct RepairCase {
    const char *name;
    const char *language;
    Damage damage;
    std::vector<const char *> lines; // the box's lines; "%I" the settings file, "%S" the store's file
    const char *title;
};

void PrintTo(const RepairCase &c, std::ostream *os)
{
    *os << c.name << " " << c.language;
}

class StartupRepairs : public StartupSequence, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(StartupRepairs, AreToldOnceInTheLanguageInForce)
{
    const RepairCase &c = GetParam();
    // The language of the user's locale; English again after the test.
    struct EnglishAfter {
        // A destructor does this because a failed ASSERT returns from the test body at once.
        ~EnglishAfter()
        {
            platform::setUserLocaleNameOverride(QString());
            shared::SetLanguage(QStringLiteral("US"));
        }
    } englishAfter;
    const bool french = QString::fromLatin1(c.language) == QLatin1String("FR");
    if (french) {
        ASSERT_TRUE(provideFrenchServer());
    }
    platform::setUserLocaleNameOverride(french ? QStringLiteral("fr_FR") : QStringLiteral("en_US"));
    // Keeps the legal warning away, so the repair message is the one box to answer, except where
    // the store itself cannot be read.
    platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"), QStringLiteral("1"));
    const QString ini = programFolder() + QStringLiteral("/YRN.ini");
    const QString store = platform::RegistryStore::filePath();
    // Complete and valid, so the box can name only what a case breaks afterwards.
    const QByteArray valid = "[General Settings]\nWorkFolder=" + QFile::encodeName(programFolder())
        + "/\nAutoLoad=False\nAutoDelete=False\n[Stereo Settings]\nLChannel=Mix\nRChannel=Karaoke\n"
          "[Mono Settings]\nMChannel=Karaoke\n[Advanced Settings]\nNamingOption=2\nHideNonSupported=True\n"
          "HighQuality=True\n";
    QByteArray file = valid;
    platform::ScopedFileFaults faults;
    switch (c.damage) {
    case Damage::InvalidKeys:
        file.replace("WorkFolder=" + QFile::encodeName(programFolder()), "WorkFolder=/no/such/folder");
        // The value is case-sensitive: the lower-case word is refused, and the default Karaoke
        // differs from the Mix it replaces, which makes the repair visible.
        file.replace("LChannel=Mix", "LChannel=karaoke");
        break;
    case Damage::UnreadableFile: {
        // The same text saved as UTF-16 without its byte-order mark.
        const QString text = QString::fromUtf8(valid);
        // size() counts 16-bit units, so the byte count is twice that; QByteArray copies the bytes
        // and does not depend on text afterwards.
        file = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        break;
    }
    case Damage::FileNotWritable:
        file.replace("NamingOption=2", "NamingOption=7");
        // The bad key gives the start something to repair and the fault stops it from saving, so
        // one box carries both messages with an empty line between them.
        platform::FileFaults::add({ini, platform::FileOperation::Open, 75, 0, platform::FileFaults::Always});
        break;
    case Damage::StoreIsAFolder: break;
    }
    ASSERT_TRUE(testsupport::writeFile(ini, file));

    if (c.damage == Damage::StoreIsAFolder) {
        // Nothing is read from it or written to it, so the legal warning
        // shows; the box comes after it.
        QFile::remove(store);
        // SaveSetting() above left a file at this path, and mkpath() cannot make a folder where a
        // file stands.
        ASSERT_TRUE(QDir().mkpath(store));
        platform::ModalScript::answerDialog([](QDialog &dialog) {
            QWidget *ok = dialog.findChild<QWidget *>(QStringLiteral("Ok"));
            QTest::mouseClick(ok->findChild<QPushButton *>(QStringLiteral("Bouton")), Qt::LeftButton, {},
                              QPoint(10, 10));
        });
    }
    mainwindow::Main &m = makeStartedMain();
    platform::ModalScript::answerMessage(1);
    ASSERT_TRUE(runSplash(m));

    QStringList lines;
    for (const char *line : c.lines)
        lines << QString::fromUtf8(line).replace(QStringLiteral("%I"), ini).replace(QStringLiteral("%S"), store);
    const auto boxes = platform::ModalScript::records(platform::ModalRecord::Kind::Message);
    // Two repaired keys still make one box, with a line for each.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.title));

    // The repair itself: the settings in force, the file repaired in place.
    const auto &d = shared::declare();
    if (c.damage == Damage::InvalidKeys) {
        EXPECT_EQ(d.WorkFolder, programFolder() + QLatin1Char('/'));
        EXPECT_EQ(d.LChannel, QStringLiteral("Karaoke"));
        EXPECT_FALSE(d.AutoLoad);
        EXPECT_TRUE(testsupport::readFile(ini).contains("LChannel=Karaoke\n"));
    }
    if (c.damage == Damage::UnreadableFile) {
        // A file still in UTF-16 would have a zero byte next to the first bracket and fail this.
        EXPECT_TRUE(testsupport::readFile(ini).startsWith("[General Settings]\nWorkFolder="));
    }
    if (c.damage == Damage::FileNotWritable) {
        EXPECT_EQ(testsupport::readFile(ini), file);
    }
    m.unload();
    // A folder left at the store's path would keep later tests from writing their settings.
    if (c.damage == Damage::StoreIsAFolder)
        QDir(store).removeRecursively();
}

// Name and language together form the test's name, as in invalid_keys_FR, so each pair must be
// unique. An empty entry among the lines stands for a blank line in the box.
INSTANTIATE_TEST_SUITE_P(
    Damages, StartupRepairs,
    ::testing::Values(
        RepairCase{"invalid_keys",
                   "US",
                   Damage::InvalidKeys,
                   {"Some settings could not be read and were set back to their defaults:", "- Work folder",
                    "- Stereo output settings - Left"},
                   "Warning"},
        RepairCase{"invalid_keys",
                   "FR",
                   Damage::InvalidKeys,
                   {"Certains réglages n'ont pas pu être lus et ont repris leur valeur par défaut :",
                    "- Dossier de travail", "- Réglages de la sortie stéréo - Gauche"},
                   "Avertissement"},
        RepairCase{"unreadable_file",
                   "US",
                   Damage::UnreadableFile,
                   {"The settings file could not be read and was replaced with the default settings:", "%I"},
                   "Warning"},
        RepairCase{"file_not_writable",
                   "FR",
                   Damage::FileNotWritable,
                   {"Certains réglages n'ont pas pu être lus et ont repris leur valeur par défaut :",
                    "- Nommage des fichiers", "",
                    "Le fichier de configuration ne peut pas être écrit : les modifications des réglages ne seront "
                    "pas conservées :",
                    "%I"},
                   "Avertissement"},
        RepairCase{"store_is_a_folder",
                   "US",
                   Damage::StoreIsAFolder,
                   {"The window positions and the recent playlists cannot be kept, because this file cannot be "
                    "written:",
                    "%S"},
                   "Warning"},
        RepairCase{"store_is_a_folder",
                   "FR",
                   Damage::StoreIsAFolder,
                   {"Les positions des fenêtres et les listes de lecture récentes ne peuvent pas être conservées, "
                    "car ce fichier ne peut pas être écrit :",
                    "%S"},
                   "Avertissement"}),
    [](const auto &info) { return std::string(info.param.name) + "_" + info.param.language; });

} // namespace
