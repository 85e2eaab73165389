#include "shared/MenuSwitch.h"

#include "shared/WindowRegistry.h"

#include <QAction>
#include <QMenu>

namespace shared {

void EnableMainMenus(bool state)
{
    const WindowRegistry &w = windows();
    for (QMenu *menu : {w.MenuCompil, w.MenuOptions, w.MenuLanguage, w.MenuHelp}) {
        // The menu bar shows a menu through its menuAction(); disabling the
        // menu widget alone would grey its items but not its title.
        if (menu)
            menu->menuAction()->setEnabled(state);
    }
}

} // namespace shared
