// File names as bytes: every byte string comes back exactly, valid UTF-8 reads
// as Qt reads it, and the escapes cannot be confused with a real name.

#include "platform/core/PathCodec.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct CodecCase {
    const char *what;
    QByteArray bytes;
    std::u16string decoded; // the code units of the path
};

class PathCodec : public ::testing::TestWithParam<CodecCase> {};

QByteArray raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

std::u16string unitsOf(const QString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}

} // namespace

TEST_P(PathCodec, DecodesAsExpectedAndComesBackExactly)
{
    const CodecCase &c = GetParam();
    const QString path = pathFromBytes(c.bytes);
    EXPECT_EQ(unitsOf(path), c.decoded) << c.what;
    EXPECT_EQ(pathBytes(path), c.bytes) << c.what;
    EXPECT_EQ(pathFromBytes(c.bytes.constData()), path) << c.what;
    // A path made of the escapes holds the same name again, whatever it is.
    EXPECT_EQ(pathFromBytes(pathBytes(path)), path) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathCodec,
    ::testing::Values(
        CodecCase{"empty", QByteArray(), u""}, CodecCase{"ascii", QByteArray("/music/a b.wav"), u"/music/a b.wav"},
        CodecCase{"two-byte UTF-8", QByteArray("caf\xc3\xa9"), u"caf\u00e9"},
        CodecCase{"three-byte UTF-8", QByteArray("\xe2\x82\xac"), u"\u20ac"},
        CodecCase{"four-byte UTF-8", QByteArray("\xf0\x9f\x8e\xb5"), u"\U0001F3B5"},
        CodecCase{"byte-order mark kept", QByteArray("\xef\xbb\xbfx"), u"\ufeffx"},
        CodecCase{"noncharacter", QByteArray("\xef\xbf\xbf"), u"\uffff"},
        CodecCase{"Latin-1 folder and file", QByteArray("m\xfasica/caf\xe9.wav"), u"m\xdcfasica/caf\xdce9.wav"},
        CodecCase{"lone high bytes", raw({0x80, 0xff, 0xfe}), u"\xdc80\xdcff\xdcfe"},
        CodecCase{"truncated two-byte", raw({'a', 0xc3}), u"a\xdcc3"},
        CodecCase{"truncated three-byte", raw({0xe2, 0x82, 'b'}),
                  u"\xdce2\xdc82"
                  u"b"},
        CodecCase{"truncated four-byte", raw({0xf0, 0x9f, 0x8e}), u"\xdcf0\xdc9f\xdc8e"},
        CodecCase{"overlong slash", raw({0xc0, 0xaf}), u"\xdcc0\xdcaf"},
        CodecCase{"overlong three-byte", raw({0xe0, 0x80, 0xaf}), u"\xdce0\xdc80\xdcaf"},
        CodecCase{"overlong four-byte", raw({0xf0, 0x82, 0x82, 0xac}), u"\xdcf0\xdc82\xdc82\xdcac"},
        CodecCase{"above U+10FFFF", raw({0xf4, 0x90, 0x80, 0x80}), u"\xdcf4\xdc90\xdc80\xdc80"},
        CodecCase{"encoded high surrogate", raw({0xed, 0xa0, 0x80}), u"\xdced\xdca0\xdc80"},
        // The UTF-8 form of an escape's own code point is no valid UTF-8, so
        // it is three escaped bytes, never the escape of one byte.
        CodecCase{"encoded escape code point", raw({0xed, 0xb3, 0xa9}), u"\xdced\xdcb3\xdca9"},
        CodecCase{"encoded surrogate pair", raw({0xed, 0xa0, 0xbc, 0xed, 0xbe, 0xb5}),
                  u"\xdced\xdca0\xdcbc\xdced\xdcbe\xdcb5"},
        CodecCase{"escape after a supplementary character", raw({0xf0, 0x9f, 0x8e, 0xb5, 0xe9}), u"\U0001F3B5\xdce9"},
        CodecCase{"continuation alone between ASCII", raw({'a', 0xa9, 'b'}),
                  u"a\xdca9"
                  u"b"}));

TEST(PathCodecText, ValidUtf8ReadsAsQtReadsIt)
{
    for (const char *name : {"plain.wav", "caf\xc3\xa9/\xe2\x82\xac.wav", "\xf0\x9f\x8e\xb5"})
        EXPECT_EQ(pathFromBytes(QByteArray(name)), QFile::decodeName(name)) << name;
}

TEST(PathCodecText, OtherLoneSurrogatesAreWrittenAsQtWritesThem)
{
    // No decoded name holds these; a text typed or made elsewhere may.
    const QString highAlone = QString(QChar(char16_t(0xD800))) + QLatin1Char('a');
    EXPECT_EQ(pathBytes(highAlone),
              QByteArray("\xef\xbf\xbd"
                         "a"));
    EXPECT_EQ(pathBytes(QString(QChar(char16_t(0xDC7F)))), QByteArray("\xef\xbf\xbd"));
}

TEST(PathCodecText, FoldingKeepsTheEscapedBytes)
{
    const QString upper = pathFromBytes(QByteArray("CAF\xc9\xe9.WAV"));
    EXPECT_EQ(pathBytes(foldedName(upper)), QByteArray("caf\xc9\xe9.wav"));
    EXPECT_NE(foldedName(upper), foldedName(pathFromBytes(QByteArray("CAF\xc9\xe8.WAV"))));
    EXPECT_EQ(foldedName(QString::fromUtf8("\xc3\x89T\xc3\x89")), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
}
