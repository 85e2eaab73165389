/*
 * Converts sample numbers to little-endian bytes and back, and makes repeatable data and sparse
 * wave files. The overloads for frames and byte arrays prepare their input and pass it to the
 * basic ones.
 */
#include "WaveFixtures.h"

#include <QFile>

#include <random>

namespace testsupport {

QByteArray pcm(const Samples &samples, int bits)
{
    QByteArray b;
    b.reserve(qsizetype(samples.size()) * (bits / 8));
    for (int s : samples) {
        // Widths other than 8 are written as 16 bits: -2 becomes FE FF.
        if (bits == 8)
            b.append(char(uint8_t(s)));
        else
            putU16(b, uint16_t(int16_t(s)));
    }
    return b;
}

QByteArray pcm(const Frames &frames, int bits)
{
    Samples s;
    s.reserve(frames.size() * 2);
    for (const auto &[l, r] : frames) {
        s.push_back(l);
        s.push_back(r);
    }
    return pcm(s, bits);
}

Samples samplesOf(const uint8_t *bytes, size_t count, int bits)
{
    if (bits == 8)
        return Samples(bytes, bytes + count);
    Samples s;
    s.reserve(count / 2);
    for (size_t i = 0; i + 1 < count; i += 2)
        s.push_back(int16_t(uint16_t(bytes[i] | (bytes[i + 1] << 8))));
    // The cast to int16_t restores the sign: FE FF gives -2.
    return s;
}

Samples samplesOf(const QByteArray &bytes, int bits)
{
    return samplesOf(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), bits);
}

QByteArray pattern(int64_t bytes)
{
    QByteArray d(qsizetype(bytes), '\0');
    // Neighbours differ by 221 or 222 modulo 256.
    for (int64_t i = 0; i < bytes; ++i)
        d[qsizetype(i)] = char((i * 7919) >> 3);
    return d;
}

QByteArray randomBytes(int64_t bytes, unsigned seed)
{
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // machine.
    std::mt19937 gen(seed);
    QByteArray b(qsizetype(bytes), Qt::Uninitialized);
    for (auto &c : b)
        c = char(gen() & 0xFF);
    return b;
}

bool writeSparseWave(const QString &path, int channels, int sampleRate, int bits, uint32_t dataBytes)
{
    QByteArray head = makeWave(channels, sampleRate, bits, QByteArray());
    // Drops the data size, the header's last four bytes, to state another.
    head.truncate(40);
    putU32(head, dataBytes);
    // The RIFF size as a writer that wraps it would leave it: only the data
    // chunk's size is read.
    QByteArray riffSize;
    // Wraps for large sizes: 4294967295 gives 35.
    putU32(riffSize, uint32_t(36 + uint64_t(dataBytes)));
    head.replace(4, 4, riffSize);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size()
        && f.resize(head.size() + int64_t(dataBytes));
}

} // namespace testsupport
