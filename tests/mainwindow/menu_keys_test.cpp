// The main window's menus by keyboard alone, in both languages: F10 or Alt
// pressed and released alone highlights the first menu, the arrows move and
// open, Enter chooses, Escape backs out; Alt with a title's access letter
// opens that menu. Every command of the menus is reached each way. The keys
// go where the platform sends them: to the open menu, else to the widget
// with the focus.

#include "MainTestSupport.h"

#include "mainwindow/RecentMenu.h"
#include "mainwindow/core/MainTexts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace {

using maintest::MainTest;
using mainwindow::Main;

// The keys a row uses to get into the menus. F10 and AltAlone both stop on the bar's first title
// and walk on with the arrows, while AltLetter opens the wanted menu at once, so the test checks
// the bar's highlight for the first two alone.
enum class Way { F10, AltAlone, AltLetter };

// One row of the table below. Both strings are borrowed pointers: command points to a literal and
// name into the static list that everyRoute keeps, so neither is freed here and both must outlive
// the tests.
struct Route {
    const char *name;    // the test's own name of the row
    const char *command; // the entry's object name
    Way way;
    bool french;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside Route.
// Without it a failing row would be printed as raw bytes, pointers included.
void PrintTo(const Route &r, std::ostream *os)
{
    *os << r.name;
}

// A title as it shows: its access letter's "&" gone, a doubled "&" single.
QString shown(const QString &title)
{
    // Each "&" that has a character after it is skipped and that character is copied whatever it
    // is, which is how the second half of a pair survives: "&Rock && Roll" becomes "Rock & Roll".
    // An "&" at the very end has nothing to mark and is kept.
    QString out;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        out += title.at(i);
    }
    return out;
}

// The character after a title's single "&".
QChar accessLetter(const QString &title)
{
    // The loop stops one short of the end so that the character after an "&" can be read. An empty
    // title, or one with no single "&", gives a null QChar, which callers can test with isNull.
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&')) {
            if (title.at(i + 1) != QLatin1Char('&'))
                return title.at(i + 1);
            // Steps over the second half of a doubled "&". Otherwise, in "Rock && R&oll", that
            // half would be taken for a marker and the blank after it returned instead of the "o".
            ++i;
        }
    }
    return {};
}

// Shared ground of the window tests: ready() sets the scene, keyTarget, key and altAlone play the
// user, and chosen holds what the menus set off.
class MenuKeysTest : public MainTest {
protected:
    // A loaded, shown and active window in the language asked for, every
    // entry enabled and recording its choice instead of running it, one
    // playlist in the recent list.
    Main &ready()
    {
        // The order matters: the recent entry is added before the loop below rewires the actions,
        // and the window is shown and active before the focus is set, since an inactive window's
        // child does not become the application's focus widget.
        Main &m = loadMain();
        m.recent().AddToRecentList(programFolder() + QStringLiteral("/party.yrn"));
        m.show();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        for (QAction *action : m.findChildren<QAction *>()) {
            if (action->isSeparator() || action->objectName() == QLatin1String("RecentList(0)"))
                continue;
            action->setEnabled(true);
            // An action that carries a menu just opens it, so the recorder goes on the entries
            // that can be chosen.
            if (!action->menu()) {
                // A null slot removes whatever connects this signal to the given receiver. The
                // window and its recent list are each cut off, so choosing Exit or a language
                // entry has no effect there beyond being recorded.
                QObject::disconnect(action, &QAction::triggered, &m, nullptr);
                QObject::disconnect(action, &QAction::triggered, &m.recent(), nullptr);
                // The action is also the context object, so the connection ends with it. The
                // lambda writes to the fixture's own list, under the object name, which a change
                // of language does not translate.
                QObject::connect(action, &QAction::triggered, action,
                                 [this, action] { chosen << action->objectName(); });
            }
        }
        // Gives the keyboard a known home, against which the tests compare the focus once the
        // menus are left.
        m.ui().FileList->setFocus();
        return m;
    }

    // QTest delivers a key to the very widget it is handed, so the routing is done here, anew for
    // each event. An open popup comes first because the focus widget may still be one beneath it;
    // the window itself is the last resort when nothing has the focus.
    static QWidget *keyTarget(QWidget &window)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        return &window;
    }

    // A key typed as a user types it: what it sets off (a menu's window
    // activated, the focus moved) is done before the next key comes.
    static void key(QWidget &window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(window), k, modifiers);
        QApplication::processEvents();
    }

    // Alt pressed and released with nothing between. Desktops differ in
    // whether the press carries the Alt modifier it sets (the release never
    // does): the press comes with `pressModifiers`.
    static void altAlone(QWidget &window, Qt::KeyboardModifiers pressModifiers = Qt::AltModifier)
    {
        // simulateEvent sends this one event as given. keyPress with an Alt modifier would add an
        // Alt press of its own before the key, and the bar would see Alt go down twice.
        QTest::simulateEvent(keyTarget(window), true, Qt::Key_Alt, pressModifiers, QString(), false);
        // The target is looked up again, because the press may already have moved the focus.
        QTest::simulateEvent(keyTarget(window), false, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    }

    // The top menu holding `action`, and the sub-menu between them if any.
    static QList<QMenu *> menusOf(Main &m, QAction *action)
    {
        // Searches two levels, the bar's menus and their direct sub-menus, and lists the result
        // from the outside in: {top} or {top, sub-menu}. Each title on the bar must own a menu, as
        // it is used unchecked; an action found in neither level gives an empty list.
        for (QAction *title : m.menuBar()->actions()) {
            QMenu *top = title->menu();
            if (top->actions().contains(action))
                return {top};
            for (QAction *entry : top->actions())
                if (entry->menu() && entry->menu()->actions().contains(action))
                    return {top, entry->menu()};
        }
        return {};
    }

    // Object names of the entries triggered, in order. A list rather than a single name lets a
    // test notice an entry that fires twice or a second one that fires along with it.
    QStringList chosen;
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// GoogleTest's Test class; TestWithParam would bring in a second one.
class EveryCommand : public MenuKeysTest, public ::testing::WithParamInterface<Route> {};

// Finds the way to the entry first, then opens its top menu by the row's keys, walks down to the
// entry and presses Enter.
TEST_P(EveryCommand, IsReachedByKeyboardAlone)
{
    const Route &r = GetParam();
    if (r.french && !provideFrenchServer())
        GTEST_SKIP() << "The French text server is not built yet (YRN_FR.clsResources.so)";
    Main &m = ready();
    // Called directly, since ready() has already cut the language entries off from what they do.
    // It comes before the lookup, so that the titles read below are the French ones.
    if (r.french)
        m.ChangeLanguage(QStringLiteral("FR"));
    auto *target = m.findChild<QAction *>(QString::fromLatin1(r.command));
    ASSERT_NE(target, nullptr) << r.command;
    const QList<QMenu *> chain = menusOf(m, target);
    ASSERT_FALSE(chain.isEmpty()) << r.command;
    QMenu *top = chain.first();
    // The position of the title is the number of Right presses needed from the first one:
    // Language, third on the bar, has index 2 and takes two.
    const int topIndex = int(m.menuBar()->actions().indexOf(top->menuAction()));
    ASSERT_GE(topIndex, 0);

    switch (r.way) {
    case Way::F10:
    case Way::AltAlone:
        if (r.way == Way::F10)
            key(m, Qt::Key_F10);
        else
            altAlone(m);
        ASSERT_TRUE(m.menuBar()->hasFocus()) << "the bar is in keyboard mode";
        ASSERT_EQ(m.menuBar()->activeAction(), m.menuBar()->actions().first());
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "highlighted, not opened";
        for (int i = 0; i < topIndex; ++i)
            key(m, Qt::Key_Right);
        ASSERT_EQ(m.menuBar()->activeAction(), top->menuAction());
        // The bar has been highlighted without opening anything so far; Down is what opens the
        // menu.
        key(m, Qt::Key_Down);
        break;
    case Way::AltLetter: {
        const QChar letter = accessLetter(top->title());
        ASSERT_FALSE(letter.isNull()) << top->title().toStdString();
        // Qt's key codes for A to Z equal the capitals' character codes, so the "a" of "L&angue"
        // becomes "A", 65, which is Qt::Key_A. Hence the change to upper case before the cast.
        const int code = letter == QLatin1Char('?') ? int(Qt::Key_Question) : int(letter.toUpper().unicode());
        key(m, Qt::Key(code), Qt::AltModifier);
        break;
    }
    }
    // The three ways meet here: whatever the keys, the wanted top menu is now open, and the rest
    // of the walk is the same.
    ASSERT_EQ(QApplication::activePopupWidget(), top);

    // Down to the entry, into a sub-menu with Right, Enter on it.
    for (qsizetype level = 0; level < chain.size(); ++level) {
        QMenu *menu = chain[level];
        ASSERT_EQ(QApplication::activePopupWidget(), menu) << level;
        // On the way down the goal is the entry that holds the next menu, and on the last level
        // the command itself. For a chain of two menus, round 0 looks for the sub-menu's entry and
        // round 1 for the target.
        QAction *goal = level + 1 < chain.size() ? chain[level + 1]->menuAction() : target;
        // The test comes before the key, so an entry that is already highlighted on opening is not
        // stepped past. Twelve presses are the limit, which turns an entry that cannot be reached
        // into a failed assertion instead of an endless loop; a menu with more entries to cross
        // needs a higher one.
        for (int steps = 0; menu->activeAction() != goal && steps < 12; ++steps)
            key(m, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), goal) << level;
        // Right opens the sub-menu, and the first assertion of the next round confirms it.
        if (level + 1 < chain.size())
            key(m, Qt::Key_Right);
    }
    key(m, Qt::Key_Return);
    // Compares the whole list, so the command must have fired exactly once and no other entry with
    // it.
    EXPECT_EQ(chosen, QStringList{QString::fromLatin1(r.command)});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QApplication::processEvents();
    // Asks the window for its own focus child rather than the application for the current focus.
    EXPECT_EQ(m.focusWidget(), m.ui().FileList) << "the focus is back where it was";
}

// Each command each way in each language.
std::vector<Route> everyRoute()
{
    static const char *const commands[] = {
        "MenuNew",  "MenuOpen",   "RecentList(1)", "MenuClearMRU",   "MenuWizard",     "MenuSave", "MenuSaveAs",
        "MenuExit", "MenuConfig", "MenuCustom",    "MenuLanguageFR", "MenuLanguageUS", "MenuWeb",  "MenuAbout"};
    // Owns the text that Route::name points to. It is static because the rows are still used long
    // after this function has returned.
    static std::vector<std::string> names;
    std::vector<Route> routes;
    // Room for all rows at once: 14 commands, two languages and three ways make 84. Were the
    // vector to grow while being filled, the strings would move and the pointers already taken
    // would dangle, so a new way or language must raise the factor 6.
    names.reserve(std::size(commands) * 6);
    for (bool french : {false, true}) {
        for (Way way : {Way::F10, Way::AltAlone, Way::AltLetter}) {
            for (const char *command : commands) {
                std::string name = std::string(french ? "FR_" : "US_")
                    + (way == Way::F10            ? "F10_"
                           : way == Way::AltAlone ? "Alt_"
                                                  : "Letter_")
                    + command;
                // GoogleTest accepts letters, digits and underscores in a parameter's name, so
                // brackets are replaced: the French row for RecentList(1) by letter is named
                // FR_Letter_RecentList_1_.
                for (char &c : name)
                    if (c == '(' || c == ')')
                        c = '_';
                names.push_back(name);
                routes.push_back({names.back().c_str(), command, way, french});
            }
        }
    }
    return routes;
}

// The row's name ends the test's name, so a filter can pick a language, a way or one command.
INSTANTIATE_TEST_SUITE_P(Menus, EveryCommand, ::testing::ValuesIn(everyRoute()),
                         [](const ::testing::TestParamInfo<Route> &info) { return std::string(info.param.name); });

TEST_F(MenuKeysTest, EscapeBacksOutStepByStepAndGivesTheFocusBack)
{
    Main &m = ready();
    QWidget *before = QApplication::focusWidget();
    ASSERT_EQ(before, m.ui().FileList);
    key(m, Qt::Key_F10);
    key(m, Qt::Key_Right);
    key(m, Qt::Key_Down);
    ASSERT_EQ(QApplication::activePopupWidget(), m.ui().MenuOptions);
    // Two Escapes are needed from an open menu: this one closes the menu and leaves its title
    // highlighted, the next leaves the bar.
    key(m, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(m.menuBar()->activeAction(), m.ui().MenuOptions->menuAction()) << "back on the bar";
    key(m, Qt::Key_Escape);
    EXPECT_EQ(m.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(MenuKeysTest, F10AndAltAloneLeaveTheBarAsTheyEnterIt)
{
    Main &m = ready();
    key(m, Qt::Key_F10);
    ASSERT_TRUE(m.menuBar()->hasFocus());
    key(m, Qt::Key_F10);
    EXPECT_FALSE(m.menuBar()->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), m.ui().FileList);
    // Both kinds of desktop are played. The explicit type gives the two list elements the same
    // type, which the loop needs.
    for (Qt::KeyboardModifiers press : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
        altAlone(m, press);
        ASSERT_TRUE(m.menuBar()->hasFocus()) << int(press);
        EXPECT_EQ(m.menuBar()->activeAction(), m.ui().MenuCompil->menuAction());
        altAlone(m, press);
        EXPECT_FALSE(m.menuBar()->hasFocus()) << int(press);
        EXPECT_EQ(QApplication::focusWidget(), m.ui().FileList);
    }
    // Alt with another key between its press and release is no Alt alone.
    QTest::keyPress(keyTarget(m), Qt::Key_Alt);
    // Z is the access letter of none of the English titles, so the combination opens no menu and
    // the test sees just its effect on the Alt key.
    QTest::keyClick(keyTarget(m), Qt::Key_Z, Qt::AltModifier);
    QTest::keyRelease(keyTarget(m), Qt::Key_Alt);
    EXPECT_FALSE(m.menuBar()->hasFocus());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MenuKeysTest, TheWordsStayAndOnlyTheUnderlineShowsWhileAltIsHeld)
{
    Main &m = ready();
    QMenuBar *bar = m.menuBar();
    QStringList words;
    // The titles are compared without their marks, as the user reads them.
    for (const QAction *a : bar->actions())
        words << shown(a->text());
    EXPECT_EQ(words, (QStringList{"Playlist", "Settings", "Language", "?"}));
    // Asks the style with the bar as the widget, so the answer is the one that holds for this bar.
    auto underlined = [bar] { return bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0; };
    EXPECT_FALSE(underlined());
    QTest::keyPress(keyTarget(m), Qt::Key_Alt);
    EXPECT_TRUE(underlined());
    // The release ends the holding but also makes it an Alt alone, which enters keyboard mode; the
    // underline therefore stays until Escape.
    QTest::keyRelease(keyTarget(m), Qt::Key_Alt);
    EXPECT_TRUE(underlined()) << "in keyboard mode";
    key(m, Qt::Key_Escape);
    EXPECT_FALSE(underlined());
}

// How the bar draws its title `action` now.
QImage titleAsDrawn(QMenuBar *bar, QAction *action)
{
    // grab renders the widget through its own paint code, so the result does not depend on what
    // covers the window on screen.
    return bar->grab(bar->actionGeometry(action)).toImage();
}

// The share of a title's pixels in the highlight colour.
double highlightShare(QMenuBar *bar, QAction *action)
{
    const QImage image = titleAsDrawn(bar, action);
    // Both sides of the comparison below are opaque: qRgb sets full alpha, as rgb() does here. The
    // match is exact, so text and blended edges do not count and a highlighted title stays below
    // 1; 480 matching pixels in a 40 by 20 title give 0.6. The tests draw the line at 0.3.
    const QRgb highlight = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    qint64 hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += qRgb(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y))) == highlight;
    // A null image has no pixels, and the early 0.0 avoids dividing by zero.
    return image.isNull() ? 0.0 : double(hits) / (double(image.width()) * image.height());
}

// The bar's entry a screen reader finds focused.
QString focusedTitle(QMenuBar *bar)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(bar);
    // The loop condition also covers a bar without an accessible interface: nothing is visited and
    // the result is empty, as it is when no child is focused.
    for (int i = 0; reader && i < reader->childCount(); ++i)
        if (reader->child(i)->state().focused)
            return reader->child(i)->text(QAccessible::Name);
    return {};
}

// Ways to arrive at a highlighted first title. The third comes from the other side: a menu is
// opened by its letter and closed again, which leaves the bar highlighted without F10 or Alt
// alone.
enum class Entry { F10, AltAlone, EscapeFromMenu };

struct HighlightCase {
    const char *name;
    Entry entry;
    bool french;
};

void PrintTo(const HighlightCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each row checks three views of the same state: the active action, what the screen reader finds
// focused, and the pixels drawn.
class Highlight : public MenuKeysTest, public ::testing::WithParamInterface<HighlightCase> {};

// The entry that Enter or Down would open is drawn highlighted, where the
// screen reader hears it, and no other.
TEST_P(Highlight, TheTitleThatEnterWouldOpenIsDrawnHighlighted)
{
    const HighlightCase &c = GetParam();
    if (c.french && !provideFrenchServer())
        GTEST_SKIP() << "The French text server is not built yet (YRN_FR.clsResources.so)";
    Main &m = ready();
    if (c.french)
        m.ChangeLanguage(QStringLiteral("FR"));
    QMenuBar *bar = m.menuBar();
    QAction *playlist = m.ui().MenuCompil->menuAction();
    QAction *settings = m.ui().MenuOptions->menuAction();
    // The baseline: it shows that a title at rest stays under the limit, so a larger share later
    // does come from the highlight.
    EXPECT_LT(highlightShare(bar, playlist), 0.3) << "nothing highlighted at rest";
    switch (c.entry) {
    case Entry::F10: key(m, Qt::Key_F10); break;
    case Entry::AltAlone: altAlone(m); break;
    case Entry::EscapeFromMenu:
        // The letter is read from the title because it differs by language, P in "&Playlist" but L
        // in "&Liste de lecture".
        key(m, Qt::Key(accessLetter(m.ui().MenuCompil->title()).toUpper().unicode()), Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), m.ui().MenuCompil);
        key(m, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        break;
    }
    ASSERT_EQ(bar->activeAction(), playlist);
    EXPECT_EQ(focusedTitle(bar), shown(playlist->text()));
    EXPECT_GT(highlightShare(bar, playlist), 0.3) << "the first title is drawn highlighted";
    key(m, Qt::Key_Right);
    ASSERT_EQ(bar->activeAction(), settings);
    EXPECT_EQ(focusedTitle(bar), shown(settings->text()));
    EXPECT_GT(highlightShare(bar, settings), 0.3) << "the highlight follows Right";
    // The old title is measured again, as a bar that forgot to repaint it would show two
    // highlights.
    EXPECT_LT(highlightShare(bar, playlist), 0.3) << "and leaves the title before";
    key(m, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_LT(highlightShare(bar, settings), 0.3) << "none once the bar is left";
    EXPECT_EQ(QApplication::focusWidget(), m.ui().FileList);
}

INSTANTIATE_TEST_SUITE_P(Ways, Highlight,
                         ::testing::Values(HighlightCase{"US_F10", Entry::F10, false},
                                           HighlightCase{"US_Alt", Entry::AltAlone, false},
                                           HighlightCase{"US_EscapeFromMenu", Entry::EscapeFromMenu, false},
                                           HighlightCase{"FR_F10", Entry::F10, true},
                                           HighlightCase{"FR_EscapeFromMenu", Entry::EscapeFromMenu, true}),
                         [](const ::testing::TestParamInfo<HighlightCase> &info) { return std::string(info.param.name); });

// Alt held: pressed in the window, its release goes where the keyboard is
// then (an open menu, another window) or never comes (the desktop took the
// keyboard). Either way the next Alt alone enters keyboard mode at once.
enum class AltEnd { ReleasedInMenu, CommandChosen, ReleasedInOtherWindow, WindowDeactivated };

// A row pairs a name with the way in which the held Alt ends; the key press that starts it is the
// same for all.
struct AltCase {
    const char *name;
    AltEnd end;
};

void PrintTo(const AltCase &c, std::ostream *os)
{
    *os << c.name;
}

class AltState : public MenuKeysTest, public ::testing::WithParamInterface<AltCase> {};

// Presses Alt, ends it in the row's way, brings the window back to rest with the focus in the file
// list, and then checks that a single Alt alone works.
TEST_P(AltState, FollowsTheRealKey)
{
    Main &m = ready();
    QMenuBar *bar = m.menuBar();
    auto underlined = [bar] { return bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0; };
    // A second top-level window to take the keyboard away. It lives on the stack, so it goes when
    // the test returns, early returns included.
    QWidget other;
    other.setObjectName(QStringLiteral("Other"));
    other.resize(200, 100);

    // A press with no release: from here on the window takes Alt as held, until one of the
    // branches below ends it.
    QTest::keyPress(keyTarget(m), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(underlined());
    switch (GetParam().end) {
    case AltEnd::ReleasedInMenu:
    case AltEnd::CommandChosen:
        QTest::keyPress(keyTarget(m), Qt::Key_P, Qt::AltModifier);
        QTest::keyRelease(keyTarget(m), Qt::Key_P, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), m.ui().MenuCompil);
        // The menu is open, so this release goes to the popup and the main window does not receive
        // it directly.
        QTest::keyRelease(keyTarget(m), Qt::Key_Alt, Qt::NoModifier);
        // Choosing an entry closes menu and bar together, whereas the other branch needs one
        // Escape for the menu and one for the bar.
        if (GetParam().end == AltEnd::CommandChosen) {
            key(m, Qt::Key_Down);
            key(m, Qt::Key_Return);
            ASSERT_FALSE(chosen.isEmpty());
        } else {
            key(m, Qt::Key_Escape);
            key(m, Qt::Key_Escape);
        }
        break;
    case AltEnd::ReleasedInOtherWindow:
    case AltEnd::WindowDeactivated:
        // Alt+Tab: the desktop gives the keyboard to another window.
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // In the remaining case no release is sent at all, so losing the activation is the sole
        // sign that Alt is no longer held here.
        if (GetParam().end == AltEnd::ReleasedInOtherWindow)
            QTest::keyRelease(&other, Qt::Key_Alt, Qt::NoModifier);
        other.hide();
        m.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        // The checks after the switch start from the file list, so the focus is put there if the
        // activation did not bring it back.
        if (!m.ui().FileList->hasFocus())
            m.ui().FileList->setFocus();
        break;
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(underlined()) << "Alt is up";
    EXPECT_FALSE(bar->hasFocus());

    // One Alt alone enters keyboard mode.
    altAlone(m);
    // Checked after one tap on purpose: a second would hide a leftover held state that had
    // swallowed the first.
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), m.ui().MenuCompil->menuAction());
    key(m, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), m.ui().FileList);
}

INSTANTIATE_TEST_SUITE_P(Ends, AltState,
                         ::testing::Values(AltCase{"ReleasedInMenu", AltEnd::ReleasedInMenu},
                                           AltCase{"CommandChosen", AltEnd::CommandChosen},
                                           AltCase{"ReleasedInOtherWindow", AltEnd::ReleasedInOtherWindow},
                                           AltCase{"WindowDeactivated", AltEnd::WindowDeactivated}),
                         [](const ::testing::TestParamInfo<AltCase> &info) { return std::string(info.param.name); });

// Alt+P, Escape, Alt+S, Escape, Escape: each Escape backs out one step, and
// the last gives the focus back to the control that had it.
TEST_F(MenuKeysTest, EscapeAfterMenusOpenedByLetterGivesTheFocusBack)
{
    Main &m = ready();
    QMenuBar *bar = m.menuBar();
    // Two starting controls show that the focus returns to the one that had it and not to a fixed
    // one. The casts give the list a common element type.
    for (QWidget *start : {static_cast<QWidget *>(m.ui().FileList), static_cast<QWidget *>(m.ui().DriveList)}) {
        start->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), start);
        key(m, Qt::Key_P, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), m.ui().MenuCompil);
        key(m, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(bar->activeAction(), m.ui().MenuCompil->menuAction());
        // Typed while the bar is still highlighted from the first menu. The focus to give back
        // must remain the one from before Alt+P, not the bar that has the keyboard now.
        key(m, Qt::Key_S, Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), m.ui().MenuOptions);
        key(m, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(bar->activeAction(), m.ui().MenuOptions->menuAction());
        EXPECT_GT(highlightShare(bar, m.ui().MenuOptions->menuAction()), 0.3);
        // Down opens the highlighted menu again, Escape closes it.
        key(m, Qt::Key_Down);
        EXPECT_EQ(QApplication::activePopupWidget(), m.ui().MenuOptions);
        // Closes the reopened menu; the Escape after it leaves the bar.
        key(m, Qt::Key_Escape);
        QApplication::processEvents();
        key(m, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), start) << start->objectName().toStdString();
    }
    EXPECT_TRUE(chosen.isEmpty());
}

// The access letters of the four titles, per language: none shared.
struct LetterCase {
    const char *name;
    QStringList titles;
    QStringList marked;
};

void PrintTo(const LetterCase &c, std::ostream *os)
{
    *os << c.name;
}

// Needs no window, since the function under test works on a list of titles alone.
class AccessLetters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(AccessLetters, AreChosenWithoutClashes)
{
    // The order of the titles counts: an earlier one takes its letter first and a later one has to
    // make do with what is left.
    EXPECT_EQ(mainwindow::withAccessLetters(GetParam().titles), GetParam().marked);
}

// In French "Langue" finds L taken and falls back to its "a". "Play mode" prefers the start of its
// second word to a letter inside the first, so "m" comes before "l". "Sound set" finds both word
// starts taken by the S of "Save" and uses "o". A literal "&" comes back doubled. Upper and lower
// case count as one letter, so the second "a" stays unmarked.
INSTANTIATE_TEST_SUITE_P(Titles, AccessLetters,
                         ::testing::Values(LetterCase{"English",
                                                      {"Playlist", "Settings", "Language", "?"},
                                                      {"&Playlist", "&Settings", "&Language", "&?"}},
                                           LetterCase{"French",
                                                      {"Liste de lecture", "Réglages", "Langue", "?"},
                                                      {"&Liste de lecture", "&Réglages", "L&angue", "&?"}},
                                           LetterCase{
                                               "WordStart", {"Play list", "Play mode"}, {"&Play list", "Play &mode"}},
                                           LetterCase{"AnyLetter", {"Save", "Sound set"}, {"&Save", "S&ound set"}},
                                           LetterCase{"Ampersand", {"Rock & Roll", "Roll"}, {"&Rock && Roll", "R&oll"}},
                                           LetterCase{"NothingLeft", {"A", "a"}, {"&A", "a"}}),
                         [](const ::testing::TestParamInfo<LetterCase> &info) { return std::string(info.param.name); });

} // namespace
