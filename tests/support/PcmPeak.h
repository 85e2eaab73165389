#pragma once
// The loudest sample of captured 16-bit PCM, for tests that check a sound
// was heard (or was not).

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace testsupport {

// The largest magnitude among the little-endian 16-bit samples of `pcm`.
inline int peak16(const QByteArray &pcm)
{
    int most = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, pcm.constData() + i, 2);
        most = std::max(most, std::abs(int(s)));
    }
    return most;
}

} // namespace testsupport
