#pragma once
// Builders for small wave files with chosen header fields, chunks and
// damage, for the RIFF walk and header-check suites.

#include "TestSupport.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testsupport {

struct ExtraChunk {
    QByteArray id;      // four bytes
    uint32_t size = 0;  // as written in the header
    QByteArray body;    // bytes written after the header (may differ from size)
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
    bool avgGiven = false;   // use avgBytes as it stands, 0 included
    uint16_t blockAlign = 0;
    bool blockAlignGiven = false; // use blockAlign as it stands, 0 included
    std::vector<ExtraChunk> beforeFmt; // chunks between "WAVE" and the format chunk
    QByteArray fmtExtra;     // bytes after the 16-byte format record (grown to fmtLength - 16 if shorter)
    std::vector<ExtraChunk> before; // chunks between the format chunk and "data"
    bool withData = true;
    uint32_t dataSize = 0;   // as written in the "data" header
    bool dataSizeGiven = false;
    int dataBytes = 44100;   // sample bytes actually written
    QByteArray samples;      // when not empty: the sample bytes written (dataBytes is then ignored)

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
        for (const ExtraChunk &c : before) {
            b.append(c.id.left(4));
            putU32(b, c.size);
            b.append(c.body);
        }
        if (withData) {
            const QByteArray body = samples.isEmpty() ? QByteArray(dataBytes, '\x11') : samples;
            b.append("data");
            putU32(b, dataSizeGiven ? dataSize : uint32_t(body.size()));
            b.append(body);
        }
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

} // namespace testsupport
