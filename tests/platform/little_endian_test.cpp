// The little-endian helpers every wave reader and writer uses.

#include "platform/core/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace le = platform::le;

struct Width {
    const char *name;
    int bytes;
    uint32_t value;
    std::array<uint8_t, 4> stored; // low byte first; unused bytes 0
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const Width &w, std::ostream *os)
{
    *os << w.name;
}

class LittleEndian : public ::testing::TestWithParam<Width> {};

TEST_P(LittleEndian, WritesLowByteFirstAndReadsItBack)
{
    const Width w = GetParam();
    // One byte longer than the widest field, so that even write32 has a byte behind it to check.
    // The filler is not 0, so a stray zero written there would show.
    std::array<uint8_t, 5> buffer{0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    switch (w.bytes) {
    case 2: le::write16(buffer.data(), uint16_t(w.value)); break;
    case 3: le::write24(buffer.data(), w.value); break;
    default: le::write32(buffer.data(), w.value); break;
    }
    for (int i = 0; i < w.bytes; ++i)
        EXPECT_EQ(buffer[size_t(i)], w.stored[size_t(i)]) << i;
    // Nothing past the field is touched.
    for (size_t i = size_t(w.bytes); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xAA) << i;
    const uint32_t back = w.bytes == 2 ? le::read16(buffer.data())
        : w.bytes == 3                 ? le::read24(buffer.data())
                                       : le::read32(buffer.data());
    EXPECT_EQ(back, w.value);
}

// Bits24 has its top bit set and must come back as 0x800001, not sign-extended to 0xFF800001.
// RiffSize is 176436 = 0x0002B134, stored as 34 B1 02 00.
INSTANTIATE_TEST_SUITE_P(Widths, LittleEndian,
                         ::testing::Values(Width{"Bits16", 2, 0xBEEF, {0xEF, 0xBE}},
                                           Width{"Bits24", 3, 0x800001, {0x01, 0x00, 0x80}},
                                           Width{"Bits32", 4, 0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}},
                                           Width{"RiffSize", 4, 176436, {0x34, 0xB1, 0x02, 0x00}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A record cut short reads its missing bytes as 0, never past the view.
TEST(LittleEndianView, BytesOutsideTheViewReadAsZero)
{
    // 0xB1 is negative where char is signed, so a reader that widens it without going through an
    // unsigned byte would spoil the higher bytes.
    const char bytes[] = {'\x34', '\xB1', '\x02'};
    const QByteArrayView view(bytes, 3);
    EXPECT_EQ(le::read32At(view, 0), 0x02B134u);
    EXPECT_EQ(le::read16At(view, 2), 0x0002u);
    EXPECT_EQ(le::read16At(view, 3), 0u);
    // Offset -1 makes the missing byte the lowest one: 00 34 B1 02 reads as 0x02B13400.
    EXPECT_EQ(le::read32At(view, -1), 0x02B13400u);
    EXPECT_EQ(le::read32At(QByteArrayView(), 0), 0u);
}

} // namespace
