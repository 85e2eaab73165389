// The main window's menus by keyboard alone, in both languages: F10 or Alt
// pressed and released alone highlights the first menu, the arrows move and
// open, Enter chooses, Escape backs out; Alt with a title's access letter
// opens that menu. Every command of the menus is reached each way. The keys
// go where the platform sends them: to the open menu, else to the widget
// with the focus.

#include "MainTestSupport.h"

#include "mainwindow/RecentMenu.h"
#include "mainwindow/core/MainTexts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace {

using maintest::MainTest;
using mainwindow::Main;

enum class Way { F10, AltAlone, AltLetter };

struct Route {
    const char *name;    // the test's own name of the row
    const char *command; // the entry's object name
    Way way;
    bool french;
};

void PrintTo(const Route &r, std::ostream *os)
{
    *os << r.name;
}

// A title as it shows: its access letter's "&" gone, a doubled "&" single.
QString shown(const QString &title)
{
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
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&')) {
            if (title.at(i + 1) != QLatin1Char('&'))
                return title.at(i + 1);
            ++i;
        }
    }
    return {};
}

class MenuKeysTest : public MainTest {
protected:
    // A loaded, shown and active window in the language asked for, every
    // entry enabled and recording its choice instead of running it, one
    // playlist in the recent list.
    Main &ready()
    {
        Main &m = loadMain();
        m.recent().AddToRecentList(programFolder() + QStringLiteral("/party.yrn"));
        m.show();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        for (QAction *action : m.findChildren<QAction *>()) {
            if (action->isSeparator() || action->objectName() == QLatin1String("RecentList(0)"))
                continue;
            action->setEnabled(true);
            if (!action->menu()) {
                QObject::disconnect(action, &QAction::triggered, &m, nullptr);
                QObject::disconnect(action, &QAction::triggered, &m.recent(), nullptr);
                QObject::connect(action, &QAction::triggered, action,
                                 [this, action] { chosen << action->objectName(); });
            }
        }
        m.ui().FileList->setFocus();
        return m;
    }

    static QWidget *keyTarget(QWidget &window)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        return &window;
    }

    static void key(QWidget &window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(window), k, modifiers);
    }

    // Alt pressed and released with nothing between. Desktops differ in
    // whether the press carries the Alt modifier it sets (the release never
    // does): the press comes with `pressModifiers`.
    static void altAlone(QWidget &window, Qt::KeyboardModifiers pressModifiers = Qt::AltModifier)
    {
        QTest::simulateEvent(keyTarget(window), true, Qt::Key_Alt, pressModifiers, QString(), false);
        QTest::simulateEvent(keyTarget(window), false, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    }

    // The top menu holding `action`, and the sub-menu between them if any.
    static QList<QMenu *> menusOf(Main &m, QAction *action)
    {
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

    QStringList chosen;
};

class EveryCommand : public MenuKeysTest, public ::testing::WithParamInterface<Route> {};

TEST_P(EveryCommand, IsReachedByKeyboardAlone)
{
    const Route &r = GetParam();
    if (r.french && !provideFrenchServer())
        GTEST_SKIP() << "The French text server is not built yet (YRN_FR.clsResources.so)";
    Main &m = ready();
    if (r.french)
        m.ChangeLanguage(QStringLiteral("FR"));
    auto *target = m.findChild<QAction *>(QString::fromLatin1(r.command));
    ASSERT_NE(target, nullptr) << r.command;
    const QList<QMenu *> chain = menusOf(m, target);
    ASSERT_FALSE(chain.isEmpty()) << r.command;
    QMenu *top = chain.first();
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
        key(m, Qt::Key_Down);
        break;
    case Way::AltLetter: {
        const QChar letter = accessLetter(top->title());
        ASSERT_FALSE(letter.isNull()) << top->title().toStdString();
        const int code = letter == QLatin1Char('?') ? int(Qt::Key_Question) : int(letter.toUpper().unicode());
        key(m, Qt::Key(code), Qt::AltModifier);
        break;
    }
    }
    ASSERT_EQ(QApplication::activePopupWidget(), top);

    // Down to the entry, into a sub-menu with Right, Enter on it.
    for (qsizetype level = 0; level < chain.size(); ++level) {
        QMenu *menu = chain[level];
        ASSERT_EQ(QApplication::activePopupWidget(), menu) << level;
        QAction *goal = level + 1 < chain.size() ? chain[level + 1]->menuAction() : target;
        for (int steps = 0; menu->activeAction() != goal && steps < 12; ++steps)
            key(m, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), goal) << level;
        if (level + 1 < chain.size())
            key(m, Qt::Key_Right);
    }
    key(m, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{QString::fromLatin1(r.command)});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(m.focusWidget(), m.ui().FileList) << "the focus is back where it was";
}

// Each command each way in each language.
std::vector<Route> everyRoute()
{
    static const char *const commands[] = {
        "MenuNew",  "MenuOpen",   "RecentList(1)", "MenuClearMRU",   "MenuWizard",     "MenuSave", "MenuSaveAs",
        "MenuExit", "MenuConfig", "MenuCustom",    "MenuLanguageFR", "MenuLanguageUS", "MenuWeb",  "MenuAbout"};
    static std::vector<std::string> names;
    std::vector<Route> routes;
    names.reserve(std::size(commands) * 6);
    for (bool french : {false, true}) {
        for (Way way : {Way::F10, Way::AltAlone, Way::AltLetter}) {
            for (const char *command : commands) {
                std::string name = std::string(french ? "FR_" : "US_")
                    + (way == Way::F10            ? "F10_"
                           : way == Way::AltAlone ? "Alt_"
                                                  : "Letter_")
                    + command;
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
    for (const QAction *a : bar->actions())
        words << shown(a->text());
    EXPECT_EQ(words, (QStringList{"Playlist", "Settings", "Language", "?"}));
    auto underlined = [bar] { return bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0; };
    EXPECT_FALSE(underlined());
    QTest::keyPress(keyTarget(m), Qt::Key_Alt);
    EXPECT_TRUE(underlined());
    QTest::keyRelease(keyTarget(m), Qt::Key_Alt);
    EXPECT_TRUE(underlined()) << "in keyboard mode";
    key(m, Qt::Key_Escape);
    EXPECT_FALSE(underlined());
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

class AccessLetters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(AccessLetters, AreChosenWithoutClashes)
{
    EXPECT_EQ(mainwindow::withAccessLetters(GetParam().titles), GetParam().marked);
}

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
