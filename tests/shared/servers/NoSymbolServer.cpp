// A library that looks like a text server by its name but exports no
// GetResourceString.

#include "shared/core/TextServerAbi.h"

extern "C" SONVARIK_TEXTSERVER_EXPORT int GetResourceStrings(int, char *, int)
{
    return -1;
}
