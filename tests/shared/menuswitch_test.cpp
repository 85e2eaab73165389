// EnableMainMenus greys the titles of the main window's four top menus.

#include "shared/MenuSwitch.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <vector>

using namespace shared;

namespace {

// Runs EnableMainMenus on a real menu bar. The fixture puts four menus in the window registry,
// leaves a fifth unregistered among them and logs each registered title's changed signal, so a
// test can compare both the final states and the order of the changes. Registry pointers are then
// cleared to show that absent menus are passed over.
class MenuSwitch : public testing::Test {
protected:
    void SetUp() override
    {
        QMenuBar *bar = window.menuBar();
        shared::windows().MenuCompil = bar->addMenu(QStringLiteral("Compilation"));
        shared::windows().MenuOptions = bar->addMenu(QStringLiteral("Options"));
        // Sits third on the bar, so titles() has five entries with this one at index 2, while the
        // numbers in changes count only the four registered menus.
        other = bar->addMenu(QStringLiteral("Other"));
        shared::windows().MenuLanguage = bar->addMenu(QStringLiteral("Language"));
        shared::windows().MenuHelp = bar->addMenu(QStringLiteral("?"));
        shared::windows().MenuCompil->addAction(QStringLiteral("Start"));
        const QMenu *menus[] = {shared::windows().MenuCompil, shared::windows().MenuOptions,
                                shared::windows().MenuLanguage, shared::windows().MenuHelp};
        // Connected after the menus are built, so set-up leaves no entries in changes.
        for (int i = 0; i < 4; ++i)
            QObject::connect(menus[i]->menuAction(), &QAction::changed, [this, i] { changes.push_back(i); });
    }

    // The enabled state of the titles as the menu bar shows them.
    std::vector<bool> titles() const
    {
        std::vector<bool> out;
        for (const QAction *a : window.menuBar()->actions())
            out.push_back(a->isEnabled());
        return out;
    }

    QMainWindow window;
    QMenu *other = nullptr;
    std::vector<int> changes;
};

TEST_F(MenuSwitch, FalseGreysTheFourTitlesInOrder)
{
    EnableMainMenus(false);
    EXPECT_EQ(titles(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(other->menuAction()->isEnabled());

    changes.clear();
    EnableMainMenus(true);
    EXPECT_EQ(titles(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MenuSwitch, MenusNotHandedOverAreSkipped)
{
    shared::windows().MenuOptions = nullptr;
    EnableMainMenus(false);
    EXPECT_EQ(titles(), (std::vector<bool>{false, true, true, false, false}));

    // Nothing handed over: no title changes, whatever its state.
    shared::resetWindows();
    // The call above has already logged its own changes; without clearing them the emptiness check
    // below would fail.
    changes.clear();
    EnableMainMenus(true);
    // The titles greyed earlier stay grey although true was passed, since the registry no longer
    // leads to them.
    EXPECT_EQ(titles(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_TRUE(changes.empty());
}

} // namespace
