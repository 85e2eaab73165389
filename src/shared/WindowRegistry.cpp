/*
 * Holds the single registry; a reset assigns over it, so references from windows() stay valid.
 */
#include "shared/WindowRegistry.h"

namespace shared {

namespace {
WindowRegistry g_windows;
}

WindowRegistry &windows()
{
    return g_windows;
}

void resetWindows()
{
    g_windows = WindowRegistry{};
}

} // namespace shared
