// The start-up sequence, driven against a stand-in main window on a fast
// clock.

#include "StartupFixture.h"

#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PartialOutput.h"

#include "platform/core/InstanceLock.h"
#include "platform/core/ProgramFolder.h"

#include "TestSupport.h"
#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#include <csignal>
#include <ostream>

#include <sys/wait.h>
#include <unistd.h>

using namespace startuptest;
using platform::Clock;
using platform::ModalRecord;
using platform::ModalScript;

namespace {

// The expected legal notice, decoded once from UTF-8 and compared with both the splash caption and
// the shared program data.
const QString Notice = QString::fromUtf8(version::LegalNotice);

// The trace callback copies what the splash shows at chosen steps, and the checks after the run
// compare those copies. Reading the splash only at the end would not do, because later steps
// overwrite the same controls: the Etape label alone shows three different texts during one run.
TEST_F(StartupTest, SequenceRunsItsStepsInOrder)
{
    // The same log receives the warning's entry and the trace steps, so one list shows the order
    // across both.
    answerWarning(log);
    QMap<QString, double> at; // clock reading at each step
    QString captionAtStep4, etapeAtStep4, captionAtStep7, versionAtStep7, commentAtStep7, etapeAtStep10;
    // Starts as true so that the later check fails if the "first-scan" step is never reached.
    bool splashShownWhenMainShown = true;
    settings::SplashOptions options;
    // With no application icon at the start, the size measured at the caption step has to come
    // from an icon set during the run.
    QApplication::setWindowIcon(QIcon());
    QSize iconAtCaption;
    options.trace = [&](const QString &step) {
        log << step;
        at[step] = Clock::now();
        if (step == QLatin1String("caption")) {
            // The start-up window, the first the user sees, has the program's icon.
            iconAtCaption = splash->windowIcon().actualSize(QSize(256, 256));
            captionAtStep4 = splash->windowTitle();
            etapeAtStep4 = splash->Etape()->text();
        } else if (step == QLatin1String("texts")) {
            captionAtStep7 = splash->windowTitle();
            versionAtStep7 = splash->Version()->text();
            commentAtStep7 = splash->Comment()->text();
        } else if (step == QLatin1String("step")) {
            etapeAtStep10 = splash->Etape()->text();
        } else if (step == QLatin1String("first-scan")) {
            splashShownWhenMainShown = splash->isVisible();
            // The main window's load must still have found this flag clear, as
            // firstScanPendingAtLoad shows below, so it has to be raised between the load and this
            // step.
            EXPECT_TRUE(shared::declare().FirstScanPending);
        }
    };
    const double start = Clock::now();
    ASSERT_TRUE(runSplash(options));

    EXPECT_EQ(iconAtCaption, QSize(256, 256));
    const QStringList expected = {
        "language",     "font",  "caption",   "fade-in", "texts",      "files",      "wait",    "step",
        "aligned-wait", "store", "main-load", "closed",  "first-scan", "main-shown", "warning", "file-list-hidden",
        "start-folder"};
    // Comparing the whole list catches a missing, repeated or extra step as well as a wrong order.
    EXPECT_EQ(log, expected);

    EXPECT_EQ(captionAtStep4, QStringLiteral(" "));
    EXPECT_EQ(etapeAtStep4, QStringLiteral("Loading main module..."));
    EXPECT_EQ(captionAtStep7, QStringLiteral(" Sonvarik - ") + Notice);
    EXPECT_EQ(versionAtStep7,
              QStringLiteral("Version %1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Revision));
    EXPECT_EQ(commentAtStep7, QString::fromUtf8(version::Comments));
    EXPECT_EQ(etapeAtStep10, QStringLiteral("Workspace application initialization..."));
    // The main window's load wrote its own step.
    EXPECT_EQ(splash->Etape()->text(), QStringLiteral(" Loading user's settings..."));

    EXPECT_FALSE(main.firstScanPendingAtLoad);
    EXPECT_TRUE(shared::declare().FirstScanPending);
    // The splash must be hidden before the main window appears, so the two are not on screen
    // together.
    EXPECT_FALSE(splashShownWhenMainShown);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(main.widget()->isVisible());

    const auto &d = shared::declare();
    EXPECT_EQ(d.AppTitle, QStringLiteral("Sonvarik"));
    EXPECT_EQ(d.AppShortName, QStringLiteral("YRN"));
    EXPECT_EQ(d.AppLegalNotice, Notice);
    EXPECT_EQ(d.AppVersion, versionAtStep7);
    EXPECT_EQ(d.AppComments, commentAtStep7);
    EXPECT_EQ(d.TempFolder, tempFolder);

    // The waits: 0.5 s fade-in, 1 s, the second-aligned wait, the main
    // window's 1 s and the 0.5 s fade-out.
    // Started at 100.5, step 10 ends at 102.0 and the second-aligned wait
    // runs to 103.0.
    EXPECT_DOUBLE_EQ(at["fade-in"] - at["caption"], 0.5);
    // The "wait" step is reported when the wait is over, so the difference from "files" is the
    // length of the wait itself.
    EXPECT_DOUBLE_EQ(at["wait"] - at["files"], 1.0);
    EXPECT_DOUBLE_EQ(at["step"], 102.0);
    // The reading 102.0 rounds to 102, and the wait ends one second after that, at 103.0.
    EXPECT_DOUBLE_EQ(at["aligned-wait"], 103.0);
    // This is the main window's 1 s plus the 0.5 s fade-out, with the splash reported closed only
    // after both.
    EXPECT_DOUBLE_EQ(at["closed"] - at["store"], 1.5);
    const double total = at["first-scan"] - start;
    EXPECT_GE(total, 3.5);
    EXPECT_LE(total, 4.5);
    // The parts are 0.5 + 1.0 + 1.0 + 1.0 + 0.5 = 4.0. The range checked just before is the one
    // that holds for the other start times too.
    EXPECT_DOUBLE_EQ(total, 4.0);
}

struct TotalCase {
    double start;
    double total;
};
std::ostream &operator<<(std::ostream &os, const TotalCase &c)
{
    return os << "start " << c.start;
}

class StartupTimeTest : public StartupTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(StartupTimeTest, TheWaitsAddUpToThreeAndAHalfToFourAndAHalfSeconds)
{
    answerWarning(log);
    double shownAt = 0.0;
    settings::SplashOptions options;
    options.trace = [&](const QString &step) {
        log << step;
        if (step == QLatin1String("first-scan"))
            shownAt = Clock::now();
    };
    // The clock must be set before the run, since every wait is measured from this reading.
    Clock::setNow(GetParam().start);
    ASSERT_TRUE(runSplash(options));
    // Starts such as 100.1 have no exact binary form, so a small tolerance is used instead of an
    // exact comparison.
    EXPECT_NEAR(shownAt - GetParam().start, GetParam().total, 1e-9);
}

// Step 10 ends 1.5 s after the start; step 11 then waits to the second after
// that reading rounded half to even.
INSTANTIATE_TEST_SUITE_P(Starts, StartupTimeTest,
                         ::testing::Values(TotalCase{100.0, 4.5}, TotalCase{100.5, 4.0}, TotalCase{100.9, 3.6},
                                           TotalCase{101.0, 3.5}, TotalCase{100.1, 4.4}));

TEST_F(StartupTest, TheSplashIgnoresCloseRequestsAndEscapeWhileItRuns)
{
    answerWarning(log);
    // Both flags start as false, so a callback that never runs makes the test fail instead of
    // passing unnoticed.
    bool disabledDuringFadeIn = false;
    bool stillShown = false;
    settings::SplashOptions options;
    options.trace = [&](const QString &step) {
        log << step;
        if (step == QLatin1String("caption")) {
            // Runs inside the fade-in.
            QTimer::singleShot(0, [&] { disabledDuringFadeIn = !splash->isEnabled(); });
        } else if (step == QLatin1String("fade-in")) {
            // The splash is enabled and fully opaque again by now, so what follows tests its own
            // refusal to close and not the disabled state of the fade-in.
            EXPECT_TRUE(splash->isEnabled());
            EXPECT_DOUBLE_EQ(splash->windowOpacity(), 1.0);
            // close() and sendEvent both deliver their event before returning, so the visibility
            // read after them covers both requests.
            splash->close();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(splash.get(), &escape);
            stillShown = splash->isVisible();
        }
    };
    ASSERT_TRUE(runSplash(options));
    EXPECT_TRUE(disabledDuringFadeIn);
    EXPECT_TRUE(stillShown);
    // Refusing the user's requests must not stop the sequence from hiding the splash itself at the
    // end.
    EXPECT_FALSE(splash->isVisible());
}

struct FontCase {
    const char *name;
    QStringList families;
    // Whether the family list counts as having Tahoma, which needs the exact spelling: "tahoma" in
    // lower case does not count.
    bool tahoma;
};
std::ostream &operator<<(std::ostream &os, const FontCase &c)
{
    return os << c.name;
}

class TahomaTest : public StartupTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(TahomaTest, FallbackFontOnlyWithoutAnExactTahoma)
{
    answerWarning(log);
    settings::SplashOptions options;
    // The case's own list replaces the installed fonts, so the result does not depend on the
    // machine running the test.
    options.fontFamilies = [] { return GetParam().families; };
    ASSERT_TRUE(runSplash(options));
    EXPECT_EQ(shared::declare().TahomaInstalled, GetParam().tahoma);
    EXPECT_EQ(main.tahomaAtLoad, GetParam().tahoma) << "known before the main window loads";
    // With Tahoma present the controls keep the application's font family. Only its absence
    // switches them to the fallback.
    const QString expected = GetParam().tahoma ? QApplication::font().family() : QStringLiteral("MS Sans Serif");
    // Without the direct-children option this search goes through all levels, so nested controls
    // are checked as well.
    for (QWidget *control : splash->findChildren<QWidget *>())
        EXPECT_EQ(control->font().family(), expected) << control->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, TahomaTest,
                         ::testing::Values(FontCase{"Installed", {"DejaVu Sans", "Tahoma"}, true},
                                           FontCase{"OtherCase", {"tahoma", "DejaVu Sans"}, false},
                                           FontCase{"Missing", {"DejaVu Sans"}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- first run against later runs ------------------------------------------

struct StoreCase {
    const char *name;
    const char *locale;                                        // the user's
    std::vector<std::pair<const char *, const char *>> values; // "Section/Key", text
    const char *language;                                      // expected
    // Decides whether an answer is prepared for the box, whether the log must contain "warning",
    // and the expected HideWarning, which is its inverse.
    bool warning;                                              // expected
    bool startInInitialPath;                                   // else the program folder
};
std::ostream &operator<<(std::ostream &os, const StoreCase &c)
{
    return os << c.name;
}

// Each case fills the store, performs one complete start and then checks language, warning, start
// folder and window positions together. A case therefore has to be right in all of these, not only
// in the one its name mentions.
class StoreRunTest : public StartupTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreRunTest, StoreContentsDecideWhatTheStartDoes)
{
    const StoreCase &c = GetParam();
    QTemporaryDir folder;
    for (const auto &[key, text] : c.values) {
        const QString k = QString::fromLatin1(key);
        QString value = QString::fromUtf8(text);
        // The temporary folder's path is not known when the table is built, so the table holds
        // placeholders that are replaced here. One form ends in a separator and the other does
        // not, but both must lead to the same start folder.
        if (value == QLatin1String("<folder>"))
            value = folder.path() + QStringLiteral("/");
        else if (value == QLatin1String("<folder without separator>"))
            value = folder.path();
        // The key is split at its first slash: "Custom/InitialPath" becomes section "Custom" and
        // key "InitialPath".
        store(k.section(QLatin1Char('/'), 0, 0), k.section(QLatin1Char('/'), 1), value);
    }
    // The locale matters only when no language is stored. With fr_FR and the stored value "fr" the
    // result is US, not FR, so an unusable stored value does not fall back to the locale.
    platform::setUserLocaleNameOverride(QString::fromLatin1(c.locale));
    if (c.warning)
        answerWarning(log);
    ASSERT_TRUE(runSplash());

    const auto &d = shared::declare();
    EXPECT_EQ(d.Language, QString::fromLatin1(c.language));
    const bool french = d.Language == QLatin1String("FR");
    // A resource server is held for French only. US works without one, even in the case where its
    // library is asked for.
    EXPECT_EQ(d.ResServer != nullptr, french);
    // Only a language code's server is ever loaded, from the program folder.
    const QString program = platform::programFolder() + QStringLiteral("/");
    QStringList allowed = {program + QStringLiteral("YRN_US.clsResources.so")};
    if (french)
        allowed = {program + QStringLiteral("YRN_FR.clsResources.so")};
    // Every attempted load is checked, so a stored language such as "../../tmp/x" must not turn
    // into a library path.
    for (const QString &path : libraryLoads)
        EXPECT_TRUE(allowed.contains(path)) << path.toStdString();
    // The US library is asked for only when "US" itself was stored. An American locale or a
    // rejected language also ends as US, but without a load attempt. The comparison relies on the
    // case name, so renaming that case means changing this line too.
    EXPECT_EQ(libraryLoads.contains(allowed.front()),
              french || QLatin1String(c.name) == QLatin1String("StoredUSOverFrenchLocale"));
    EXPECT_EQ(shared::GetLocalString(146), french ? QStringLiteral("Avertissement") : QStringLiteral("Warning"));
    // The description in the language chosen.
    const QString description = french ? QString::fromUtf8("Transforme les enregistrements stéréo en versions karaoké")
                                       : QString::fromUtf8(version::Comments);
    EXPECT_EQ(splash->Comment()->text(), description);
    EXPECT_EQ(d.AppComments, description);
    // The sequence itself writes no language: the stored one stays as it was.
    QString storedLanguage;
    // Without a stored language the expected text stays empty, which equals what reading an absent
    // key gives. A language found from the locale and then saved would fail here.
    for (const auto &[key, text] : c.values)
        if (QLatin1String(key) == QLatin1String("Custom/Language"))
            storedLanguage = QString::fromUtf8(text);
    QSettings written(platform::RegistryStore::filePath(), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Custom/Language")).toString(), storedLanguage);
    EXPECT_EQ(log.contains(QStringLiteral("warning")), c.warning);
    EXPECT_EQ(d.HideWarning, !c.warning);
    // The stored folder counts only if it exists and is a folder. A missing path or the path of a
    // plain file gives the program folder instead.
    if (c.startInInitialPath)
        EXPECT_EQ(main.startFolder, folder.path() + QStringLiteral("/"));
    else
        EXPECT_EQ(main.startFolder, platform::programFolder() + QStringLiteral("/"));
    // No box but the warning.
    for (const auto &r : ModalScript::records())
        EXPECT_EQ(r.kind, ModalRecord::Kind::Dialog) << r.prompt.toStdString();

    // Every position is the stored number, or 0.
    const std::pair<const char *, int32_t> positions[] = {
        {"MainTop", d.MainTop},         {"MainLeft", d.MainLeft},    {"MainHeight", d.MainHeight},
        {"MainWidth", d.MainWidth},     {"DSPTop", d.DSPTop},        {"DSPLeft", d.DSPLeft},
        {"JukeTop", d.JukeTop},         {"JukeLeft", d.JukeLeft},    {"PreviewTop", d.PreviewTop},
        {"PreviewLeft", d.PreviewLeft}, {"CustomTop", d.CustomTop},  {"CustomLeft", d.CustomLeft},
        {"WizardTop", d.WizardTop},     {"WizardLeft", d.WizardLeft}};
    // The table pairs each key name with the field it should fill, so a position read into the
    // wrong field shows up under its name.
    for (const auto &[name, value] : positions) {
        int32_t expected = 0;
        for (const auto &[key, text] : c.values)
            if (QString::fromLatin1(key) == QStringLiteral("WindowsPos/") + QString::fromLatin1(name))
                expected = platform::storeNumber(QString::fromUtf8(text));
        EXPECT_EQ(value, expected) << name;
    }
}

// The cases go from an empty store to hand-edited values. The warning is hidden when the stored
// text reads as exactly 1: "1x" and " 1" do, while "2", "1.5", "x1" and an empty text leave it on.
// The "Saved" case gives every position a different text, including fractions, stray letters and
// numbers beyond the 16-bit and 32-bit ranges.
const StoreCase StoreCases[] = {
    {"EmptyFrenchLocale", "fr_FR", {}, "FR", true, false},
    {"EmptyBelgianLocale", "fr_BE", {}, "FR", true, false},
    {"EmptyAmericanLocale", "en_US", {}, "US", true, false},
    {"EmptyOtherLocale", "de_DE", {}, "US", true, false},
    {"Saved",
     "en_US",
     {{"Custom/Language", "FR"},
      {"WindowsPos/MainTop", "1500"},
      {"WindowsPos/MainLeft", "-150"},
      {"WindowsPos/MainHeight", "6510"},
      {"WindowsPos/MainWidth", "9480"},
      {"WindowsPos/DSPTop", "300"},
      {"WindowsPos/DSPLeft", "2.5"},
      {"WindowsPos/JukeTop", " 12"},
      {"WindowsPos/JukeLeft", "1x"},
      {"WindowsPos/PreviewTop", "x1"},
      {"WindowsPos/PreviewLeft", "3.5"},
      {"WindowsPos/CustomTop", "99999999999"},
      {"WindowsPos/CustomLeft", "-32769"},
      {"WindowsPos/WizardTop", "32768"},
      {"WindowsPos/WizardLeft", "40000"},
      {"Custom/InitialPath", "<folder>"},
      {"Custom/HideWarning", "1"}},
     "FR",
     false,
     true},
    {"StoredUSOverFrenchLocale", "fr_FR", {{"Custom/Language", "US"}, {"Custom/HideWarning", "1"}}, "US", false, false},
    // Written by hand without its final "/": the start folder gets it.
    {"FolderWithoutSeparator",
     "en_US",
     {{"Custom/InitialPath", "<folder without separator>"}, {"Custom/HideWarning", "1"}},
     "US",
     false,
     true},
    {"MissingFolder",
     "en_US",
     {{"Custom/InitialPath", "/nonexistent/folder/"}, {"Custom/HideWarning", "0"}},
     "US",
     true,
     false},
    {"InitialPathIsAFile", "en_US", {{"Custom/InitialPath", SONVARIK_SOURCE_DIR "/CMakeLists.txt"}}, "US", true, false},
    {"HideWarning1x", "en_US", {{"Custom/HideWarning", "1x"}}, "US", false, false},
    {"HideWarningBlank1", "en_US", {{"Custom/HideWarning", " 1"}}, "US", false, false},
    {"HideWarning2", "en_US", {{"Custom/HideWarning", "2"}}, "US", true, false},
    {"HideWarning15", "en_US", {{"Custom/HideWarning", "1.5"}}, "US", true, false},
    {"HideWarningX1", "en_US", {{"Custom/HideWarning", "x1"}}, "US", true, false},
    {"HideWarningEmpty", "en_US", {{"Custom/HideWarning", ""}}, "US", true, false},
    {"PathLanguage", "fr_FR", {{"Custom/Language", "../../tmp/x"}, {"Custom/HideWarning", "1"}}, "US", false, false},
    {"ShortLanguage", "fr_FR", {{"Custom/Language", "fr"}, {"Custom/HideWarning", "1"}}, "US", false, false},
    {"LongLanguage", "fr_FR", {{"Custom/Language", "FRA"}, {"Custom/HideWarning", "1"}}, "US", false, false},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Runs, StoreRunTest, ::testing::ValuesIn(StoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupTest, AFirstRunStoresOnlyTheWarningChoice)
{
    platform::setUserLocaleNameOverride(QStringLiteral("fr_FR"));
    answerWarning(log, true);
    ASSERT_TRUE(runSplash());
    QSettings s(platform::RegistryStore::filePath(), QSettings::IniFormat);
    // The single key shows that a start saves neither the language it found nor any window
    // position.
    EXPECT_EQ(s.allKeys(), QStringList{QStringLiteral("Custom/HideWarning")});
    EXPECT_EQ(s.value(QStringLiteral("Custom/HideWarning")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(shared::declare().HideWarning) << "the choice counts from the next start";
    EXPECT_EQ(shared::declare().Language, QStringLiteral("FR")) << "found from the locale, not stored";
}

// ---- second instance ---------------------------------------------------------

TEST_F(StartupTest, ASecondInstanceSaysSoUnloadsAndEnds)
{
    // Both locks are held in this one process, and the second object must still report the first.
    // They stay alive until the end of the test, so the first instance counts as running during
    // the whole start.
    const platform::InstanceLock first; // the instance that runs already
    ASSERT_TRUE(first.held());
    const platform::InstanceLock mine;
    ASSERT_TRUE(mine.anotherInstanceRunning());

    // A temporary sound file of the first instance.
    const QString theirs = tempFolder + QStringLiteral("YRN_theirs");
    // The name shares the YRN_ prefix with the program's own sound files, so a clean-up that
    // deleted by prefix alone would take it too.
    ASSERT_TRUE(testsupport::writeFile(theirs, "RIFF"));

    // Only the message gets an answer. No answer for the legal warning is prepared, because this
    // start must end before reaching it.
    ModalScript::answerMessage(platform::answer::Ok);
    settings::SplashOptions options;
    options.anotherInstanceRunning = mine.anotherInstanceRunning();
    EXPECT_FALSE(runSplash(options)) << "the program is asked to end";

    ASSERT_EQ(ModalScript::records().size(), 1u);
    const ModalRecord &box = ModalScript::records().front();
    EXPECT_EQ(box.kind, ModalRecord::Kind::Message);
    EXPECT_EQ(box.prompt, QStringLiteral("Sonvarik is already running !"));
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, QStringLiteral("Information"));

    // The steps match a normal start up to "main-load". The notice comes only then, so the main
    // window is already loaded and has to be unloaded before the splash closes. None of the steps
    // that show the main window follow.
    const QStringList expected = {"language",    "font",  "caption",      "fade-in", "texts",     "files",
                                  "wait",        "step",  "aligned-wait", "store",   "main-load", "already-running",
                                  "main-unload", "closed"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(main.widget()->isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(shared::declare().FirstScanPending);

    // Its own files are gone; the other instance's is untouched.
    EXPECT_FALSE(QFile::exists(shared::declare().ClickSoundFile));
    EXPECT_FALSE(QFile::exists(shared::declare().AboutMidiFile));
    // The listing says more than the two checks before it: exists() is also false for an empty
    // name, while a file left behind would still be listed here.
    EXPECT_EQ(temporaryFiles(), QStringList{QStringLiteral("YRN_theirs")});
    EXPECT_EQ(testsupport::readFile(theirs), QByteArray("RIFF"));
}

// ---- temporary sound files ----------------------------------------------------

TEST_F(StartupTest, TheSoundsAreWrittenToTwoOwnerOnlyFilesUntilTheUnload)
{
    answerWarning(log);
    QStringList filesAtStep8;
    settings::SplashOptions options;
    options.trace = [&](const QString &step) {
        log << step;
        // The folder is listed at this step to show that both files exist early in the start, well
        // before the main window loads.
        if (step == QLatin1String("files"))
            filesAtStep8 = temporaryFiles();
    };
    ASSERT_TRUE(runSplash(options));

    const auto &d = shared::declare();
    EXPECT_EQ(filesAtStep8.size(), 2);
    EXPECT_TRUE(d.ClickSoundFile.startsWith(tempFolder + QStringLiteral("YRN_")));
    EXPECT_TRUE(d.AboutMidiFile.startsWith(tempFolder + QStringLiteral("YRN_")));
    EXPECT_NE(d.ClickSoundFile, d.AboutMidiFile);
    const QString source = QStringLiteral(SONVARIK_SOURCE_DIR "/resources/sounds/");
    EXPECT_EQ(testsupport::readFile(d.ClickSoundFile), testsupport::readFile(source + QStringLiteral("click.wav")));
    EXPECT_EQ(testsupport::readFile(d.AboutMidiFile), testsupport::readFile(source + QStringLiteral("tune.mid")));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const QString &f : {d.ClickSoundFile, d.AboutMidiFile}) {
        // Qt reports the current user's rights in addition to the owner's. Those bits are masked
        // out, leaving owner, group and others, so any right given to group or others makes the
        // comparison fail.
        const auto perms = QFile::permissions(f) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        EXPECT_EQ(perms, ownerOnly) << f.toStdString();
    }

    // Still there after the start; gone after the main window's unload.
    EXPECT_TRUE(QFile::exists(d.ClickSoundFile));
    EXPECT_TRUE(QFile::exists(d.AboutMidiFile));
    // The start itself leaves the files in place. Deleting them belongs to the main window's
    // unload, so a start without an unload keeps both.
    main.unload();
    EXPECT_FALSE(QFile::exists(d.ClickSoundFile));
    EXPECT_FALSE(QFile::exists(d.AboutMidiFile));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(StartupTest, TheFilesOfAKilledProgramGoAtTheNextStart)
{
    // Two sound files nobody holds, as a killed program leaves them.
    const QStringList leftovers{tempFolder + QStringLiteral("YRN_0123abcd.tmp"),
                                tempFolder + QStringLiteral("YRN_89ABCDEF.tmp")};
    for (const QString &f : leftovers)
        ASSERT_TRUE(testsupport::writeFile(f, "RIFF"));
    answerWarning(log);
    ASSERT_TRUE(runSplash());
    const auto &d = shared::declare();
    // The two files counted are the new pair of this run, since the leftovers are checked to be
    // gone right after.
    EXPECT_EQ(temporaryFiles().size(), 2);
    for (const QString &f : leftovers)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();

    // The running program's own two stay, even when a second one starts.
    EXPECT_EQ(platform::removeLeftoverTemporaryFiles(tempFolder, QStringLiteral("YRN_")), 0);
    EXPECT_TRUE(QFile::exists(d.ClickSoundFile));
    EXPECT_TRUE(QFile::exists(d.AboutMidiFile));
    main.unload();
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

// A conversion's temporary output, left in the work folder by a program
// killed while it wrote it, goes at the next start; a file of that name
// that the program did not make stays.
TEST_F(StartupTest, TheOutputsAKilledProgramWasWritingGoAtTheNextStart)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString left = platform::PartialOutput::pathFor(work.path() + QStringLiteral("/song_YRN.wav"));
    // A real child process is needed, because the file has to outlive a program that ended without
    // any clean-up.
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        platform::PartialOutput partial(work.path() + QStringLiteral("/song_YRN.wav"));
        // SIGKILL cannot be caught, so no destructor runs and the partial file stays on disk as
        // after a real kill.
        if (partial.create())
            ::kill(::getpid(), SIGKILL);
        // Reached only when the file could not be created. _Exit ends the child at once, so it
        // does not return into the test runner and continue with the parent's tests.
        std::_Exit(1);
    }
    int status = 0;
    // Waiting for the child makes sure it is dead before its file is looked at, and leaves no
    // zombie process.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    // Tells the intended kill from the exit with code 1, which would mean that no partial file was
    // made.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFile::exists(left));
    // This name follows the same pattern as the abandoned output, but the file is written directly
    // by the test. The clean-up therefore cannot go by the name alone.
    const QString notOurs = platform::PartialOutput::pathFor(work.path() + QStringLiteral("/take_YRN.wav"));
    ASSERT_TRUE(testsupport::writeFile(notOurs, "the user's"));

    answerWarning(log);
    ASSERT_TRUE(runSplash());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(testsupport::readFile(notOurs), QByteArray("the user's"));
    main.unload();
}

TEST_F(StartupTest, AnUnwritableTemporaryFolderStaysSilent)
{
    // A path below a plain file can be neither created nor written, whatever rights the user has.
    // Removing write permission from a folder would not stop a root user.
    const QString blocker = tempFolder + QStringLiteral("plain-file");
    ASSERT_TRUE(testsupport::writeFile(blocker, "x"));
    qputenv("TEMP", (blocker + QStringLiteral("/sub")).toLocal8Bit());
    answerWarning(log);
    ASSERT_TRUE(runSplash());
    // Reaching the last step shows that the failure did not cut the start short.
    EXPECT_EQ(log.last(), QStringLiteral("start-folder"));
    const auto &d = shared::declare();
    // A file that could not be written leaves its name empty, which is what the later unload
    // finds.
    EXPECT_EQ(d.ClickSoundFile, QString());
    EXPECT_EQ(d.AboutMidiFile, QString());
    ASSERT_EQ(ModalScript::records().size(), 1u) << "only the warning";
    main.unload(); // deletes nothing, reports nothing
}

// This test uses no fixture, so it resets the shared data itself, first to drop what earlier tests
// left and later to try the deletion with empty names.
TEST(DeleteTemporarySoundFilesTest, DeletesOnlyFilesThatExistByTheirExactNames)
{
    shared::resetDeclare();
    QTemporaryDir dir;
    auto &d = shared::declare();
    d.ClickSoundFile = dir.path() + QStringLiteral("/YRN_click");
    d.AboutMidiFile = dir.path() + QStringLiteral("/YRN_missing");
    ASSERT_TRUE(testsupport::writeFile(d.ClickSoundFile, "x"));
    // This file differs from the missing one only in letter case. It must survive, so the deletion
    // may not match names without regard to case.
    ASSERT_TRUE(testsupport::writeFile(dir.path() + QStringLiteral("/yrn_MISSING"), "y"));
    shared::DeleteTemporarySoundFiles();
    EXPECT_FALSE(QFile::exists(d.ClickSoundFile));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/yrn_MISSING")));
    // The names are still set although the click file is already gone, so this second call covers
    // names without a file.
    shared::DeleteTemporarySoundFiles(); // nothing left: no error
    shared::resetDeclare();
    shared::DeleteTemporarySoundFiles(); // empty names: nothing happens
}

} // namespace
