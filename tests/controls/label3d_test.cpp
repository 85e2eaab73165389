/*
 * Builds Label3D widgets and checks them from outside, through their inner QLabels, a grabbed
 * picture, the change signal, the property bag and the accessibility interface. Setters feed two
 * overlaid copies of one caption: ForeColor reaches the front copy, while the back copy keeps a
 * light grey. Stored properties go out through WriteProperties and come back through
 * ReadProperties, where the object name stands in for a missing caption. An object name therefore
 * has to be set before the properties are initialised or read.
 */
#include "controls/Label3D.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using controls::Label3D;
using controls::PropertyBag;

namespace {

// Matches exact colours only, so blended pixels at glyph edges do not count; at least one pixel
// must carry the full colour.
bool contains(const QImage &img, const QColor &c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

// grab() renders the label even when it was never shown. RGB32 pixels are opaque, so comparing
// them with a plain QColor cannot fail on alpha.
QImage picture(Label3D &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Label3D, CopiesLieOnePixelApart)
{
    Label3D label;
    label.resize(122, 48); // 1830 x 720 twips
    label.Caption(QStringLiteral("Left"));
    label.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    auto *front = label.findChild<QLabel *>(QStringLiteral("lblCaptionF"));
    auto *back = label.findChild<QLabel *>(QStringLiteral("lblCaptionB"));
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->geometry(), QRect(0, 0, 122, 48));
    // Same size as the front copy but shifted, so its last column and row fall outside the 122 x
    // 48 parent and are clipped.
    EXPECT_EQ(back->geometry(), QRect(1, 1, 122, 48));
    EXPECT_EQ(front->text(), QStringLiteral("Left"));
    EXPECT_EQ(back->text(), QStringLiteral("Left"));
    EXPECT_EQ(front->textFormat(), Qt::PlainText);
    EXPECT_EQ(back->textFormat(), Qt::PlainText);
    // The front copy lies over the back copy.
    EXPECT_GT(label.children().indexOf(front), label.children().indexOf(back));
}

TEST(Label3D, ForeColorPaintsTheFrontCopyOnly)
{
    Label3D label;
    label.resize(122, 48);
    label.Caption(QStringLiteral("Right"));
    const QImage black = picture(label);
    EXPECT_TRUE(contains(black, QColor(0, 0, 0)));
    EXPECT_FALSE(contains(black, QColor(255, 0, 0)));

    // Red sits in the low byte of the colour number, so 0x000000FF must show as QColor(255, 0, 0).
    label.ForeColor(0x000000FFu);
    EXPECT_EQ(label.ForeColor(), 0x000000FFu);
    const QImage red = picture(label);
    EXPECT_TRUE(contains(red, QColor(255, 0, 0)));
    EXPECT_TRUE(contains(red, QColor(224, 224, 224)));
    EXPECT_FALSE(contains(red, QColor(0, 0, 0)));
    auto *back = label.findChild<QLabel *>(QStringLiteral("lblCaptionB"));
    EXPECT_EQ(back->palette().color(QPalette::WindowText), QColor(224, 224, 224));
}

TEST(Label3D, EmptyCaptionDrawsOnlyBackground)
{
    Label3D label;
    label.resize(122, 48);
    label.Caption(QString());
    EXPECT_EQ(label.Caption(), QString());
    const QImage img = picture(label);
    // The reference colour comes from the picture itself, which keeps the test independent of the
    // palette in use.
    const QColor background = img.pixelColor(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), background) << x << "," << y;
}

TEST(Label3D, SettersSignalTheirNameOnce)
{
    Label3D label;
    QSignalSpy spy(&label, &Label3D::PropertyChanged);
    label.Caption(QStringLiteral("Left"));
    label.ForeColor(0x00808080u);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("Caption"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("ForeColor"));
}

TEST(Label3DBag, RoundTrip)
{
    Label3D label;
    label.setObjectName(QStringLiteral("Label3DLeft"));
    label.InitProperties();
    EXPECT_EQ(label.Caption(), QStringLiteral("Label3DLeft"));

    // A caption equal to the instance name is not written; ForeColor always is.
    PropertyBag fresh;
    label.WriteProperties(fresh);
    ASSERT_EQ(fresh.entries().size(), 1u);
    EXPECT_EQ(fresh.entries()[0].name, QStringLiteral("ForeColor"));
    // The fallback 1 differs from the expected 0, so a pass proves that the entry was found.
    EXPECT_EQ(fresh.read<uint>(QStringLiteral("ForeColor"), 1u), 0u);

    label.Caption(QStringLiteral("Left"));
    label.ForeColor(0x00808080u);
    PropertyBag bag;
    label.WriteProperties(bag);
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].name, QStringLiteral("Caption"));
    EXPECT_EQ(bag.entries()[1].name, QStringLiteral("ForeColor"));

    Label3D copy;
    copy.setObjectName(QStringLiteral("Label3DLeft"));
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Left"));
    EXPECT_EQ(copy.ForeColor(), 0x00808080u);
}

TEST(Label3DBag, NamesIgnoreCaseAndMissingValuesDefault)
{
    PropertyBag bag;
    bag.writeAlways(QStringLiteral("CAPTION"), QStringLiteral("Right"));
    bag.writeAlways(QStringLiteral("forecolor"), 0x00FF0000u);
    Label3D label;
    label.ReadProperties(bag);
    EXPECT_EQ(label.Caption(), QStringLiteral("Right"));
    EXPECT_EQ(label.ForeColor(), 0x00FF0000u);

    // No "ForeColor": the design black stays; no "Caption": the instance name.
    Label3D other;
    other.setObjectName(QStringLiteral("Label3DRight"));
    other.ReadProperties(PropertyBag{});
    EXPECT_EQ(other.ForeColor(), 0u);
    EXPECT_EQ(other.Caption(), QStringLiteral("Label3DRight"));
    auto *front = other.findChild<QLabel *>(QStringLiteral("lblCaptionF"));
    EXPECT_EQ(front->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST(Label3DAccessibility, OneStaticTextNamedByTheCaption)
{
    Label3D label;
    label.Caption(QStringLiteral("Left"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Left"));
    // The two inner labels must not show up as children, or a screen reader could meet the caption
    // more than once.
    EXPECT_EQ(iface->childCount(), 0);
}
