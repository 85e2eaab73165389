// A language text server for tests. It answers "<SERVER_CODE> <number>" for
// every text number 101 to 345 except 253, 340 and MISSING_NUMBER; 160 is an
// empty text, and 777 a text of 1500 "é" (3000 bytes), longer than any
// first buffer a caller is likely to offer.

#include "shared/core/TextServerAbi.h"

#include <cstdio>
#include <cstring>

#ifndef SERVER_CODE
#error SERVER_CODE must be defined
#endif
#ifndef MISSING_NUMBER
#define MISSING_NUMBER 0
#endif

int GetResourceString(int number, char *buffer, int bufferSize)
{
    char text[3001] = {};
    int length = 0;
    if (number == 777) {
        for (int i = 0; i < 1500; ++i) {
            text[2 * i] = char(0xC3);
            text[2 * i + 1] = char(0xA9);
        }
        length = 3000;
    } else if (number == 160) {
        length = 0;
    } else if (number >= 101 && number <= 345 && number != 253 && number != 340 && number != MISSING_NUMBER) {
        length = std::snprintf(text, sizeof text, "%s %d", SERVER_CODE, number);
    } else {
        return -1;
    }
    if (buffer != nullptr && length <= bufferSize)
        std::memcpy(buffer, text, std::size_t(length));
    return length;
}
