/*
 * Builds the state on first use; a reset assigns in place, keeping earlier references valid.
 */
#include "shared/core/Declare.h"

namespace shared {

Declare &declare()
{
    static Declare d;
    return d;
}

void resetDeclare()
{
    declare() = Declare{};
}

} // namespace shared
