/*
 * Pins down when a property bag stores a value, how it matches names, and when a read falls back
 * to the caller's default.
 */
#include "controls/PropertyBag.h"

#include <gtest/gtest.h>

using controls::PropertyBag;

TEST(PropertyBag, DefaultsAreNotWritten)
{
    PropertyBag bag;
    bag.write<int>(QStringLiteral("Orientation"), 0, 0);
    bag.write<QString>(QStringLiteral("Caption"), QStringLiteral("Ok"), QStringLiteral("Ok"));
    EXPECT_TRUE(bag.isEmpty());
    // 0.25 differs from the default 0.5, so this one is stored.
    bag.write<float>(QStringLiteral("Value"), 0.25f, 0.5f);
    EXPECT_TRUE(bag.contains(QStringLiteral("Value")));
}

TEST(PropertyBag, NamesIgnoreCaseAndKeepTheirPlace)
{
    PropertyBag bag;
    bag.writeAlways(QStringLiteral("BackColor"), 1);
    bag.writeAlways(QStringLiteral("Value"), 0.5);
    // Matches the first entry despite its case: the value becomes 2, while position 0 and the
    // spelling BackColor stay.
    bag.writeAlways(QStringLiteral("BACKCOLOR"), 2);
    ASSERT_EQ(bag.entries().size(), 2u);
    EXPECT_EQ(bag.entries()[0].name, QStringLiteral("BackColor"));
    EXPECT_EQ(bag.read<int>(QStringLiteral("backcolor"), 0), 2);
    EXPECT_EQ(bag.read<double>(QStringLiteral("vAlUe"), 0.0), 0.5);
}

TEST(PropertyBag, MissingOrUnconvertibleReadsTheDefault)
{
    PropertyBag bag;
    bag.writeAlways(QStringLiteral("Font"), QStringLiteral("not a number"));
    EXPECT_EQ(bag.read<int>(QStringLiteral("Missing"), 7), 7);
    // The entry exists, but its text gives no double, so 1.5 comes back.
    EXPECT_EQ(bag.read<double>(QStringLiteral("Font"), 1.5), 1.5);
    EXPECT_EQ(bag.find(QStringLiteral("Missing")), nullptr);
    bag.clear();
    EXPECT_TRUE(bag.isEmpty());
}
