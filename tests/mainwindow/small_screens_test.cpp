// Windows on small screens stay whole on them: the playlist wizard when a
// scan makes it grow, the main window opened from a saved size below its
// minimum; the French configuration tabs show both lines of their captions
// at scale 1 and 2. The desktop: an 800 x 600 primary screen, a 1024 x 768 one to its
// right and a 1600 x 1200 one at scale 2 (800 x 600 in the program's pixels)
// beyond. The offscreen platform lists its screens by name: the names keep
// the small one first, the primary screen.

#include "MainTestSupport.h"
#include "RecordingMainWindow.h"
#include "TestSupport.h"
#include "TextFit.h"

#include "controls/GraphicButton.h"
#include "mainwindow/Wizard.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Twips.h"
#include "settings/Configuration.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Opens the program's windows on a simulated desktop and compares their frames with the available
// area of the screen each was meant for. The desktop is a namespace-scope object, so it is
// described during static initialisation, ahead of the tests that look its screens up by name. The
// wizard and main window tests turn a case's offset from a screen corner into twips, put it in the
// shared declarations and only then build the window, which takes its place from them. The tab
// test changes the process-wide language and program folder, then puts both back.
const testsupport::Desktop desktop(R"({"screens": [
    {"name": "1 small", "x": 0, "y": 0, "width": 800, "height": 600},
    {"name": "3 double", "x": 1824, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 192, "logicalBaseDpi": 96},
    {"name": "2 xga", "x": 800, "y": 0, "width": 1024, "height": 768}
]})");

// The name must match exactly; an unknown one gives nullptr, which the wizard and main window
// tests assert on before they use the screen.
QScreen *screenNamed(const char *name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

std::string describe(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

TEST(SmallScreens, TheDesktopIsAsDescribed)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 3);
    EXPECT_EQ(QGuiApplication::primaryScreen()->name(), QStringLiteral("1 small"));
    EXPECT_EQ(screenNamed("2 xga")->geometry(), QRect(800, 0, 1024, 768));
    // Qt halves the size, 192 / 96 being a scale of 2, but leaves the corner at 800 + 1024 = 1824.
    // Offsets from a corner are therefore added unscaled.
    EXPECT_EQ(screenNamed("3 double")->geometry(), QRect(1824, 0, 800, 600));
    EXPECT_EQ(screenNamed("3 double")->devicePixelRatio(), 2.0);
}

// ---------------------------------------------------------------- wizard

struct WizardCase {
    const char *name;
    const char *screen;
    // The saved frame position, pixels from the screen's top-left corner;
    // none: the window opens centred (on the primary screen).
    bool saved;
    QPoint fromCorner;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const WizardCase &c, std::ostream *os)
{
    *os << c.name;
}

class Wizard : public ::testing::TestWithParam<WizardCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-small-screen-tests.wav");
        QFile::remove(platform::RegistryStore::filePath());
        for (const char *name : {"a.wav", "b.wav"})
            ASSERT_TRUE(testsupport::writeFile(temp.filePath(QString::fromLatin1(name)),
                                               testsupport::makeWave(2, 44100, 16, QByteArray(400, '\x10'))));
    }

    QTemporaryDir temp;
    testsupport::RecordingMainWindow main;
};

TEST_P(Wizard, AScanGrowsItOnItsScreen)
{
    const WizardCase &c = GetParam();
    const QScreen *screen = screenNamed(c.screen);
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    if (c.saved) {
        const QPoint at = screen->geometry().topLeft() + c.fromCorner;
        // The shared declarations hold twips, 15 to a pixel: on the 1024 x 768 screen 800 + 200 =
        // 1000 pixels become 15000. They are set before the wizard is built.
        shared::declare().WizardLeft = platform::pixelsToTwips(at.x());
        shared::declare().WizardTop = platform::pixelsToTwips(at.y());
    }
    mainwindow::Wizard w(main);
    w.show();
    QCoreApplication::processEvents();
    const QRect before = w.frameGeometry();
    // If the window did not start inside the area, the checks after the scan would say nothing
    // about its growth.
    ASSERT_TRUE(area.contains(before)) << describe(before);

    w.ui().SearchFrom->setText(temp.path() + QLatin1Char('/'));
    emit w.ui().ScanBtn->Click();
    QCoreApplication::processEvents();

    ASSERT_EQ(w.ui().MatchList->count(), 2);
    const QRect after = w.frameGeometry();
    EXPECT_EQ(w.height(), platform::twipsToPixels(mainwindow::Wizard::ExpandedHeightTwips));
    EXPECT_TRUE(area.contains(after)) << describe(after) << " on " << describe(area);
    // Moved up just enough, not sideways.
    EXPECT_EQ(after.bottom(), area.bottom());
    EXPECT_EQ(after.left(), before.left());
    // The button's position counts from the client area, so it is shifted by geometry(), which
    // leaves the window frame out, not by frameGeometry().
    EXPECT_TRUE(area.contains(w.ui().CloseWizardBtn->geometry().translated(w.geometry().topLeft())));
}

// The low case puts the frame's top at 570 of 768, leaving 198 rows: enough for the collapsed
// wizard, too few for the expanded one. Centring is automatic only on the primary screen, so the
// scale 2 case passes its position as a saved one, in the program's pixels.
const WizardCase wizardCases[] = {
    {"CentredOn800x600", "1 small", false, {}},
    {"LowOn1024x768", "2 xga", true, {200, 570}},
    {"Centred1600x1200Scale2", "3 double", true, {180, 206}},
};

INSTANTIATE_TEST_SUITE_P(Screens, Wizard, ::testing::ValuesIn(wizardCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- main window

struct MainCase {
    const char *name;
    const char *screen;
    QPoint fromCorner; // the saved position, pixels from the screen's corner
    QSize saved;
};

void PrintTo(const MainCase &c, std::ostream *os)
{
    *os << c.name;
}

// MainTest already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class MainWindow : public maintest::MainTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainWindow, SmallSavedSizeOnItsScreen)
{
    const MainCase &c = GetParam();
    const QScreen *screen = screenNamed(c.screen);
    ASSERT_NE(screen, nullptr);
    const QPoint at = screen->geometry().topLeft() + c.fromCorner;
    auto &d = shared::declare();
    d.MainLeft = platform::pixelsToTwips(at.x());
    d.MainTop = platform::pixelsToTwips(at.y());
    d.MainWidth = platform::pixelsToTwips(c.saved.width());
    d.MainHeight = platform::pixelsToTwips(c.saved.height());

    mainwindow::Main &m = loadMain();
    const QRect area = screen->availableGeometry();
    const QSize minimum = m.minimumSize();
    EXPECT_EQ(m.size(), minimum);
    EXPECT_TRUE(area.contains(m.frameGeometry())) << describe(m.frameGeometry()) << " on " << describe(area);

    m.showWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.size(), minimum);
    EXPECT_TRUE(area.contains(m.frameGeometry())) << describe(m.frameGeometry()) << " on " << describe(area);
    EXPECT_EQ(m.screen(), screen);
}

// At 600, 400 on the 1024 x 768 screen a saved 400 x 300 ends at 1000, 700 and would fit, so the
// position has to be worked out from the size after it is raised to the minimum. At 700, 550 on
// the small screen only 100 x 50 pixels are left, which calls for a move both left and up.
const MainCase mainCases[] = {
    {"Saved400x300On1024x768", "2 xga", {600, 400}, {400, 300}},
    {"Saved1x1On1024x768", "2 xga", {600, 400}, {1, 1}},
    {"Saved1x1LowOn800x600", "1 small", {700, 550}, {1, 1}},
    {"Saved400x300Scale2", "3 double", {500, 400}, {400, 300}},
};

INSTANTIATE_TEST_SUITE_P(Screens, MainWindow, ::testing::ValuesIn(mainCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tabs

class FrenchTabs : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The French texts come from a library in the program folder, so the folder is set before
        // the language.
        platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
        shared::SetLanguage(QStringLiteral("FR"));
        ASSERT_EQ(shared::declare().Language, QStringLiteral("FR"));
        shared::declare().TahomaInstalled = true;
    }
    // Runs even when SetUp stopped at its assertion, so a failed switch to French does not leak
    // into later tests.
    void TearDown() override
    {
        shared::SetLanguage(QStringLiteral("US"));
        platform::setProgramFolder(QString());
    }
};

// The French tab captions take two lines; both show, above the page.
TEST_P(FrenchTabs, ShowBothLinesOfTheirCaptions)
{
    QWidget owner;
    owner.move(screenNamed(GetParam())->geometry().topLeft() + QPoint(20, 20));
    settings::Configuration dialog(&owner);
    dialog.move(owner.pos());
    dialog.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.screen(), screenNamed(GetParam()));
    QTabBar *tabs = dialog.ui().TabStrip;
    // With a caption on one line the test would pass without measuring what it is for.
    ASSERT_TRUE(tabs->tabText(0).contains(QLatin1Char('\n')));
    // Comparing the joined list with an empty text makes a failure print each clipped caption.
    EXPECT_EQ(testsupport::clippedTexts(tabs).join(QLatin1Char('\n')).toStdString(), "");
    const QWidget *page = dialog.findChild<QWidget *>(QStringLiteral("TabPanel"));
    ASSERT_NE(page, nullptr);
    EXPECT_GE(page->y(), tabs->geometry().bottom());
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
}

// Screen names contain spaces, which a googletest name may not, so the leading digit picks the
// suffix: "1 small" gives Scale1, "3 double" gives Scale2.
INSTANTIATE_TEST_SUITE_P(Scales, FrenchTabs, ::testing::Values("1 small", "3 double"),
                         [](const auto &info) { return std::string(info.param[0] == '1' ? "Scale1" : "Scale2"); });

} // namespace
