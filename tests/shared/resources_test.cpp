// The resources known by number: every number a window asks for has its
// data, and the same number is the same picture everywhere.

#include "TestSupport.h"

#include "shared/Resources.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using shared::ResourceKind;

namespace {

// Checks the lookup of resources by kind and number. Pictures are held to an expected pixel size,
// the record's frames are compared pair by pair, and the sound and tune must match their files in
// the source tree byte for byte. Numbers or kinds without a match have to give null pictures,
// empty paths or empty bytes.
struct Numbered {
    ResourceKind kind;
    int number;
    QSize size; // pictures only
};

TEST(Resources, EveryNumberTheWindowsUseHasItsData)
{
    const Numbered pictures[] = {
        {ResourceKind::Icon, 101, {32, 32}},   {ResourceKind::Icon, 102, {32, 32}},
        {ResourceKind::Icon, 103, {32, 32}},   {ResourceKind::Icon, 104, {32, 32}},
        {ResourceKind::Icon, 105, {32, 32}},   {ResourceKind::Icon, 106, {32, 32}},
        {ResourceKind::Icon, 107, {32, 32}},   {ResourceKind::Icon, 108, {32, 32}},
        {ResourceKind::Icon, 109, {32, 32}},   {ResourceKind::Icon, 110, {32, 32}},
        {ResourceKind::Icon, 111, {32, 32}},   {ResourceKind::Icon, 112, {32, 32}},
        {ResourceKind::Bitmap, 131, {31, 66}}, {ResourceKind::Bitmap, 132, {31, 66}},
        {ResourceKind::Bitmap, 133, {32, 46}}, {ResourceKind::Bitmap, 134, {32, 46}},
        {ResourceKind::Bitmap, 135, {32, 46}}, {ResourceKind::Bitmap, 136, {32, 46}},
    };
    for (const Numbered &p : pictures) {
        // A null pixmap has size 0x0, so a number without data fails the size check too, and the
        // message names the number.
        const QPixmap picture = shared::resourcePicture(p.kind, p.number);
        EXPECT_EQ(picture.size(), p.size) << p.number;
    }
    // The eight frames of the turning record differ from each other and
    // from the record at rest.
    QList<QImage> frames;
    for (int n = 101; n <= 108; ++n)
        frames << shared::resourceIcon(n).toImage();
    // Makes nine images, the last being the record at rest. The loops below start j after i and so
    // compare 36 pairs, each once.
    frames << shared::resourceIcon(112).toImage();
    for (qsizetype i = 0; i < frames.size(); ++i)
        for (qsizetype j = i + 1; j < frames.size(); ++j)
            EXPECT_NE(frames[i], frames[j]) << i << " " << j;
}

TEST(Resources, SoundAndTuneAreTheProgramsFiles)
{
    const QByteArray click = shared::resourceBytes(ResourceKind::Wave, 101);
    EXPECT_EQ(click, testsupport::readFile(QStringLiteral(SONVARIK_SOURCE_DIR "/resources/sounds/click.wav")));
    // Equality alone would also hold for two empty arrays; the file signature shows that real data
    // came back.
    EXPECT_TRUE(click.startsWith("RIFF"));
    const QByteArray tune = shared::resourceBytes(ResourceKind::Midi, 101);
    EXPECT_EQ(tune, testsupport::readFile(QStringLiteral(SONVARIK_SOURCE_DIR "/resources/sounds/tune.mid")));
    EXPECT_TRUE(tune.startsWith("MThd"));
}

TEST(Resources, UnknownNumbersGiveNothing)
{
    // 100 and 113 lie just outside the icon numbers 101 to 112 used above, which catches a range
    // check that is off by one.
    EXPECT_TRUE(shared::resourceIcon(100).isNull());
    EXPECT_TRUE(shared::resourceIcon(113).isNull());
    EXPECT_TRUE(shared::resourceBitmap(100).isNull()) << "the clock's bitmaps start at 101";
    EXPECT_TRUE(shared::resourceBitmap(159).isNull());
    EXPECT_TRUE(shared::resourcePath(ResourceKind::Wave, 102).isEmpty());
    EXPECT_TRUE(shared::resourceBytes(ResourceKind::Midi, 0).isEmpty());
    // Number 101 does exist as a Wave, so the null result must come from the kind, not from the
    // number.
    EXPECT_TRUE(shared::resourcePicture(ResourceKind::Wave, 101).isNull()) << "a sound is no picture";
}

} // namespace
