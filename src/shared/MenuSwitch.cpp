#include "shared/MenuSwitch.h"

#include "shared/core/Declare.h"

#include <QAction>
#include <QMenu>

namespace shared {

void EnableMainMenus(bool state)
{
    const Declare &d = declare();
    for (QMenu *menu : {d.MenuCompil, d.MenuOptions, d.MenuLanguage, d.MenuHelp}) {
        // The menu bar shows a menu through its menuAction(); disabling the
        // menu widget alone would grey its items but not its title.
        if (menu)
            menu->menuAction()->setEnabled(state);
    }
}

} // namespace shared
