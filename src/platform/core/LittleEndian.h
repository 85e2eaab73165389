#pragma once
// Little-endian integers in byte buffers: the RIFF fields, the wave header
// and the samples of a wave file are all stored low byte first.
//
// The plain forms read or write exactly 2, 3 or 4 bytes at `p`; the caller
// guarantees they are there. The `At` forms read from a view and take a
// byte outside it as 0, for records that may be cut short (a truncated
// header reads as zeros, never past its buffer).

#include <QByteArrayView>

#include <cstdint>

namespace platform::le {

inline uint16_t read16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t read24(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

inline uint32_t read32(const uint8_t *p)
{
    return read24(p) | uint32_t(p[3]) << 24;
}

inline void write16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void write24(uint8_t *p, uint32_t v)
{
    write16(p, uint16_t(v));
    p[2] = uint8_t(v >> 16);
}

inline void write32(uint8_t *p, uint32_t v)
{
    write24(p, v);
    p[3] = uint8_t(v >> 24);
}

inline uint8_t byteAt(QByteArrayView b, qsizetype at)
{
    return at >= 0 && at < b.size() ? uint8_t(b[at]) : 0;
}

inline uint16_t read16At(QByteArrayView b, qsizetype at)
{
    const uint8_t bytes[2] = {byteAt(b, at), byteAt(b, at + 1)};
    return read16(bytes);
}

inline uint32_t read32At(QByteArrayView b, qsizetype at)
{
    const uint8_t bytes[4] = {byteAt(b, at), byteAt(b, at + 1), byteAt(b, at + 2), byteAt(b, at + 3)};
    return read32(bytes);
}

} // namespace platform::le
