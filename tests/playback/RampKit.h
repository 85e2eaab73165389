#pragma once
// The audio test suites' entry: 16-bit stereo frames whose every sample
// says where it stands, so that a converted segment shows which frames it
// came from.

#include <QByteArray>

#include <cstdint>

namespace rampkit {

constexpr int Yes = 6, No = 7;          // the box answers of a retry question
constexpr int64_t EntryFrames = 895230; // 20.3 s at 44.1 kHz

// Frame k holds L = k mod 32768 and R = -L.
inline QByteArray rampFrames(int64_t frames)
{
    QByteArray data(int(frames * 4), Qt::Uninitialized);
    for (int64_t k = 0; k < frames; ++k) {
        const int16_t l = int16_t(k % 32768);
        const int16_t r = int16_t(-l);
        char *p = data.data() + k * 4;
        p[0] = char(l & 0xFF);
        p[1] = char((l >> 8) & 0xFF);
        p[2] = char(r & 0xFF);
        p[3] = char((r >> 8) & 0xFF);
    }
    return data;
}

} // namespace rampkit
