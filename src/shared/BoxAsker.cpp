/*
 * Passes questions put to an Asker on to the platform's message box.
 */
#include "shared/BoxAsker.h"

#include "platform/Modal.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"

namespace shared {

int BoxAsker::ask(const QString &prompt, int style, const QString &title)
{
    return platform::MessageBox(shared::windows().MainWindow, prompt, style, title);
}

void installBoxAsker()
{
    // Static, because setDefaultAsker gets a pointer and the object must outlive this call.
    static BoxAsker asker;
    setDefaultAsker(&asker);
}

} // namespace shared
