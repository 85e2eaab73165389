// The French language text server: GetResourceString over the table of
// fr.tsv, which the build embeds into this library.

#include "TextTable.h"
#include "shared/core/TextServerAbi.h"

#include <climits>
#include <cstring>

extern const char kFrenchTable[];
extern const std::size_t kFrenchTableSize;

int GetResourceString(int number, char *buffer, int bufferSize)
{
    std::string_view text;
    if (!textserver::findText(std::string_view(kFrenchTable, kFrenchTableSize), number, text))
        return -1;
    if (text.size() > std::size_t(INT_MAX))
        return -1;
    const int length = int(text.size());
    if (buffer != nullptr && length <= bufferSize)
        std::memcpy(buffer, text.data(), text.size());
    return length;
}
