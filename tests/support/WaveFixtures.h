#pragma once
// The one place the suites build sample data and wave files: samples as
// bytes and back, repeatable data of any length, and wave files with chosen
// header fields, chunks and damage (WaveSpec, the one builder; makeWave and
// silentWave are its canonical files).

#include "TestSupport.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

// ---- sample data ----

// Interleaved samples of any width as plain numbers: 8-bit samples are the
// unsigned bytes 0 to 255, 16-bit samples are signed.
using Samples = std::vector<int>;
using Frames = std::vector<std::pair<int, int>>; // (left, right)

// The little-endian bytes of `samples` at `bits` (8 or 16) per sample.
QByteArray pcm(const Samples &samples, int bits);
inline QByteArray pcm16(const Samples &samples)
{
    return pcm(samples, 16);
}
inline QByteArray pcm8(const Samples &samples)
{
    return pcm(samples, 8);
}
// Stereo frames, left sample first.
QByteArray pcm(const Frames &frames, int bits);

// The samples held in `bytes`; a trailing odd byte of 16-bit data is left out.
Samples samplesOf(const QByteArray &bytes, int bits);
Samples samplesOf(const uint8_t *bytes, size_t count, int bits);

// The same bytes as a plain buffer, for the block kernels.
inline std::vector<uint8_t> rawBytes(const QByteArray &bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// `bytes` bytes of varied, repeatable data (no two neighbours alike).
QByteArray pattern(int64_t bytes);
// `bytes` pseudo-random bytes, the same for the same seed.
QByteArray randomBytes(int64_t bytes, unsigned seed);

// A canonical file of `dataBytes` bytes of silence (zero bytes).
inline QByteArray silentWave(int channels, int sampleRate, int bits, int dataBytes)
{
    return makeWave(channels, sampleRate, bits, QByteArray(dataBytes, '\0'));
}

// Writes a canonical header stating `dataBytes` of data at `path` and makes
// the file that long without writing them: a sparse file, so that a size
// near the format's 4 GiB costs no disk. False when it cannot be made.
bool writeSparseWave(const QString &path, int channels, int sampleRate, int bits, uint32_t dataBytes);

// ---- wave files field by field ----

struct ExtraChunk {
    QByteArray id;     // four bytes
    uint32_t size = 0; // as written in the header
    QByteArray body;   // bytes written after the header (may differ from size)

    QByteArray bytes() const
    {
        QByteArray b = id.left(4);
        putU32(b, size);
        return b + body;
    }
};

// A wave file laid out field by field. Defaults: a canonical 16-bit stereo
// 44100 Hz PCM file holding `dataBytes` bytes of samples.
struct WaveSpec {
    QByteArray riffId = "RIFF";
    QByteArray waveId = "WAVE";
    QByteArray fmtId = "fmt ";
    uint32_t fmtLength = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint16_t bits = 16;
    // 0: derived from channels, rate and bits.
    uint32_t avgBytes = 0;
    bool avgGiven = false; // use avgBytes as it stands, 0 included
    uint16_t blockAlign = 0;
    bool blockAlignGiven = false;      // use blockAlign as it stands, 0 included
    std::vector<ExtraChunk> beforeFmt; // chunks between "WAVE" and the format chunk
    QByteArray fmtExtra;               // bytes after the 16-byte format record (grown to fmtLength - 16 if shorter)
    std::vector<ExtraChunk> before;    // chunks between the format chunk and "data"
    bool withData = true;
    uint32_t dataSize = 0; // as written in the "data" header
    bool dataSizeGiven = false;
    int dataBytes = 44100;          // sample bytes actually written (filler), unless `data` is given
    std::optional<QByteArray> data; // the sample bytes written after the "data" header
    QByteArray after;               // bytes after the samples

    QByteArray bytes() const
    {
        QByteArray b;
        b.append(riffId.left(4));
        putU32(b, 0); // RIFF size, patched below
        b.append(waveId.left(4));
        for (const ExtraChunk &c : beforeFmt) {
            b.append(c.id.left(4));
            putU32(b, c.size);
            b.append(c.body);
        }
        b.append(fmtId.left(4));
        putU32(b, fmtLength);
        const uint16_t align = blockAlignGiven ? blockAlign : uint16_t(channels * bits / 8);
        putU16(b, formatTag);
        putU16(b, channels);
        putU32(b, sampleRate);
        putU32(b, avgGiven ? avgBytes : uint32_t(sampleRate * uint32_t(channels * bits / 8)));
        putU16(b, align);
        putU16(b, bits);
        QByteArray extra = fmtExtra;
        if (fmtLength > 16 && fmtLength < 0x10000 && extra.size() < int(fmtLength - 16))
            extra.append(QByteArray(int(fmtLength - 16) - extra.size(), '\0'));
        b.append(extra);
        for (const ExtraChunk &c : before)
            b.append(c.bytes());
        if (withData) {
            const QByteArray samples = data ? *data : QByteArray(dataBytes, '\x11');
            b.append("data");
            putU32(b, dataSizeGiven ? dataSize : uint32_t(samples.size()));
            b.append(samples);
        }
        b.append(after);
        const uint32_t riffSize = uint32_t(b.size() - 8);
        for (int i = 0; i < 4; ++i)
            b[4 + i] = char((riffSize >> (8 * i)) & 0xFF);
        return b;
    }
};

// A chunk whose header states `size` and whose body holds `size` filler
// bytes, plus `pad` more bytes.
inline ExtraChunk fillerChunk(const char *id, uint32_t size, QByteArray pad = {})
{
    ExtraChunk c{QByteArray(id, 4), size, QByteArray(int(size), 'x')};
    c.body.append(pad);
    return c;
}

// A chunk around `body`, with the pad byte after an odd body when `padded`.
inline ExtraChunk chunk(const char *id, const QByteArray &body, bool padded)
{
    ExtraChunk c{QByteArray(id, 4), uint32_t(body.size()), body};
    if (padded && body.size() % 2 == 1)
        c.body.append('\0');
    return c;
}

} // namespace testsupport
