/*
 * Checks ProgressBar at several levels: the pixels of a grabbed bar, the rectangles and text from
 * the static layout(), and the effects of its setters, stored form and accessibility interface.
 * Most painting tests start from makeBar, whose pure red and blue let a pixel tell which side of
 * the fill edge it is on. Setters that can refuse a value return a status, with error 380 for a
 * value that breaks a rule and 6 for one that does not fit its type. The range has to stay
 * ordered, so raising both bounds means setting Max before Min. Loading differs from assigning: it
 * sends no signal and does not swap the bar's sides.
 */
#include "controls/ProgressBar.h"

#include "PaintCounter.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using controls::ProgressBar;
using controls::PropertyBag;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// The same red as kRed in the number form the setters take, with red in the low byte.
constexpr platform::WinColor kRedNumber = 0x000000FFu;

// A bar with no frame, red back and the default blue fore colour.
std::unique_ptr<ProgressBar> makeBar(int w, int h, float value)
{
    auto bar = std::make_unique<ProgressBar>();
    bar->resize(w, h);
    // Without the frame the fill starts at column 0, so expected edges follow directly from the
    // width. EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(bar->BorderStyle(0).ok());
    bar->BackColor(kRedNumber);
    bar->Value(value);
    return bar;
}

QImage picture(ProgressBar &bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

} // namespace

TEST(ProgressBarPaint, HalfOn200SplitsBarAndText)
{
    auto bar = makeBar(200, 20, 0.5f);
    const QImage img = picture(*bar);
    // Half of 200 columns is 100, so the fill covers 0 to 99 and column 100 is the first of the
    // rest. The two samples in row 2 rely on no text ink lying there.
    EXPECT_EQ(at(img, 99, 2), kBlue);
    EXPECT_EQ(at(img, 100, 2), kRed);

    // Ink: anything that is not the plain fill of its side.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    int inkLeft = 0, inkRight = 0, strongestRedLeft = 0, strongestBlueRight = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = at(img, x, y);
            const bool left = x < 100;
            // Each side is compared with its own fill, so what remains is text, including the
            // blended pixels at the glyph edges.
            if (c == (left ? kBlue : kRed))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            if (left) {
                ++inkLeft;
                // Edge pixels are weaker blends of text and fill, so only the strongest value on
                // each side tells whether the text has the opposite colour.
                strongestRedLeft = std::max(strongestRedLeft, c.red());
                // Neither red nor blue contains green, and no blend of the two does either; a
                // green value above 0 would mean that a third colour was drawn.
                EXPECT_EQ(c.green(), 0) << x << "," << y;
            } else {
                ++inkRight;
                strongestBlueRight = std::max(strongestBlueRight, c.blue());
                EXPECT_EQ(c.green(), 0) << x << "," << y;
            }
        }
    }
    ASSERT_GT(inkLeft, 0);
    ASSERT_GT(inkRight, 0);
    // Left of the edge the text is red on blue, right of it blue on red.
    EXPECT_GE(strongestRedLeft, 200);
    EXPECT_GE(strongestBlueRight, 200);
    // The + 1 turns the last ink column into an exclusive right edge. Ink in columns 86 to 113
    // gives (86 + 113 + 1) / 2 = 100, the middle of the bar. The tolerance of 2 in the check
    // allows for glyphs with uneven space at their sides.
    const double centre = (minX + maxX + 1) / 2.0;
    EXPECT_NEAR(centre, 100.0, 2.0);
    // The text's top is y, not its baseline: the ink stays inside the bar.
    EXPECT_GE(minY, 1);
    // The rows run from 0 to 19, so the text has to leave the top and the bottom row free.
    EXPECT_LE(maxY, 18);
}

struct EdgeCase {
    int width;
    // Last column still in the fore colour when the value is 0.5; the next one must show the back
    // colour.
    int lastFore;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay in the same
// namespace as the struct. Without it a failure would list the raw bytes of the case.
void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.width << " px";
}

class ProgressBarEdge : public testing::TestWithParam<EdgeCase> {};

// Half of 201 is 100.5 and rounds down to 100, so the last filled column is 99. Half of 203 is
// 101.5 and rounds up to 102, so it is 101. Rounding halves up would move the first edge, and
// truncating would move the second.
TEST_P(ProgressBarEdge, FillEdgeRoundsHalvesToEven)
{
    const EdgeCase c = GetParam();
    auto bar = makeBar(c.width, 20, 0.5f);
    const QImage img = picture(*bar);
    EXPECT_EQ(at(img, c.lastFore, 2), kBlue);
    EXPECT_EQ(at(img, c.lastFore + 1, 2), kRed);
}

INSTANTIATE_TEST_SUITE_P(Widths, ProgressBarEdge,
                         testing::Values(EdgeCase{200, 99}, EdgeCase{201, 99}, EdgeCase{203, 101}),
                         [](const testing::TestParamInfo<EdgeCase> &i) { return "w" + std::to_string(i.param.width); });

TEST(ProgressBarPaint, VerticalFillsFromTheBottom)
{
    auto bar = makeBar(100, 20, 0.25f);
    // Assigning the orientation swaps the sides, which is why the bar is made 100 x 20 and then
    // measured as 20 x 100.
    bar->Orientation(1);
    ASSERT_EQ(bar->size(), QSize(20, 100));
    const QImage img = picture(*bar);
    // A quarter of 100 rows is 25, so the fill takes rows 75 to 99 and the back colour ends at row
    // 74.
    EXPECT_EQ(at(img, 10, 74), kRed);
    EXPECT_EQ(at(img, 10, 75), kBlue);
    // layout() takes value, lower bound, upper bound, orientation and size and needs no widget, so
    // the same numbers can be checked without painting.
    const auto pic = ProgressBar::layout(0.25f, 0, 1, 1, QSize(20, 100));
    EXPECT_EQ(pic.filled, QRect(0, 75, 20, 25));
    EXPECT_EQ(pic.rest, QRect(0, 0, 20, 75));
}

// Outside the range one colour covers the bar; the text is the only other
// ink and it is drawn in the other colour.
struct WholeCase {
    float value;
    QColor fill;
    // True when the text is short enough to stay within columns 40 to 159, so that the columns
    // outside must be plain fill. The text for 1e30 has more than 30 digits and gets no such
    // promise.
    bool narrowText;
};

void PrintTo(const WholeCase &c, std::ostream *os)
{
    *os << "value " << c.value;
}

class ProgressBarWhole : public testing::TestWithParam<WholeCase> {};

TEST_P(ProgressBarWhole, OneColourCoversTheBar)
{
    const WholeCase c = GetParam();
    auto bar = makeBar(200, 20, c.value);
    const QImage img = picture(*bar);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = at(img, x, y);
            // The top and bottom rows must be plain fill in every case. Elsewhere text may appear,
            // so only the absence of green is checked, which still rules out any colour not mixed
            // from red and blue.
            if ((c.narrowText && (x < 40 || x >= 160)) || y == 0 || y == 19)
                EXPECT_EQ(p, c.fill) << x << "," << y;
            else
                EXPECT_EQ(p.green(), 0) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressBarWhole,
                         testing::Values(WholeCase{1.5f, kBlue, true}, WholeCase{-0.1f, kRed, true},
                                         WholeCase{1e30f, kBlue, false}),
                         [](const testing::TestParamInfo<WholeCase> &i) { return std::to_string(i.index); });

TEST(ProgressBarPaint, DefaultBarIsBlueOnButtonFace)
{
    ProgressBar bar;
    bar.resize(200, 20);
    const QImage img = picture(bar);
    // The default value 0.5 puts the edge in the middle. Columns 5 and 194 lie on either side of
    // it, inside the frame and far from the centred text.
    EXPECT_EQ(at(img, 5, 10), kBlue);
    EXPECT_EQ(at(img, 194, 10), bar.palette().color(QPalette::Button));
    // The single-line frame.
    EXPECT_EQ(at(img, 0, 0), bar.palette().color(QPalette::WindowText));
    // One pixel of frame on each side leaves 200 - 2 = 198 by 20 - 2 = 18.
    EXPECT_EQ(bar.innerRect(), QRect(1, 1, 198, 18));
}

// Equal bounds, or a fraction beyond the 32-bit float range, or not a
// number: the whole bar in the back colour, no text, and nothing undefined.
struct BlankCase {
    const char *name;
    float value, min, max;
};

void PrintTo(const BlankCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressBarBlank : public testing::TestWithParam<BlankCase> {};

TEST_P(ProgressBarBlank, AllBackColourWithoutText)
{
    const BlankCase c = GetParam();
    auto bar = makeBar(200, 20, 0.5f);
    // A new bar has the range 0 to 1. Every Max in the table is at least 0 and every Min is at
    // most its Max, so both calls pass in this order.
    ASSERT_TRUE(bar->Max(c.max).ok());
    ASSERT_TRUE(bar->Min(c.min).ok());
    bar->Value(c.value);
    const QImage img = picture(*bar);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(at(img, x, y), kRed) << c.name << " " << x << "," << y;
    // The same case goes through layout() directly, so a wrong picture can be traced either to the
    // calculation or to the painting.
    const auto pic = ProgressBar::layout(c.value, c.min, c.max, 0, QSize(200, 20));
    EXPECT_TRUE(pic.blank);
    EXPECT_TRUE(pic.text.isEmpty());
}

// The third case divides 3e38 by 1e-37, about 3e75, while a float ends near 3.4e38. Infinite
// bounds give infinity over infinity, which is not a number. Tests are named by index because
// GoogleTest does not accept spaces or commas in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarBlank,
                         testing::Values(BlankCase{"equal bounds", 0.5f, 1.0f, 1.0f},
                                         BlankCase{"equal bounds, huge value", 1e30f, 0.0f, 0.0f},
                                         BlankCase{"fraction beyond float", 3e38f, 0.0f, 1e-37f},
                                         BlankCase{"value not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f,
                                                   1.0f},
                                         BlankCase{"infinite bounds", 0.5f, -std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()}),
                         [](const testing::TestParamInfo<BlankCase> &i) { return std::to_string(i.index); });

TEST(ProgressBarPaint, HugeValueClampsTheEdges)
{
    // Unlike the blank cases, 1e30 still fits a float, so the bar is drawn: the edge is held at
    // 200 and the text shows the true percentage.
    const auto pic = ProgressBar::layout(1e30f, 0, 1, 0, QSize(200, 20));
    EXPECT_FALSE(pic.blank);
    EXPECT_EQ(pic.filled, QRect(0, 0, 200, 20));
    EXPECT_TRUE(pic.rest.isEmpty());
    EXPECT_TRUE(pic.text.endsWith('%'));
    EXPECT_GT(pic.text.size(), 30); // 1e32 written out, no 32-bit cast
    // Far below the range the edge is held at the other end, so nothing is filled and the rest
    // covers all 100 rows.
    const auto down = ProgressBar::layout(-1e30f, 0, 1, 1, QSize(20, 100));
    EXPECT_TRUE(down.filled.isEmpty());
    EXPECT_EQ(down.rest, QRect(0, 0, 20, 100));
}

struct PercentCase {
    float frac;
    const char *text;
};

void PrintTo(const PercentCase &c, std::ostream *os)
{
    *os << c.frac << " -> " << c.text;
}

class ProgressBarPercent : public testing::TestWithParam<PercentCase> {};

// 0.125 is exact in binary, so 12.5 is a true half and must give 13, where rounding to even would
// give 12. The text thus follows another rule than the fill edge, and the two must not share one
// rounding call. -0.004 rounds to zero and must not keep a minus sign.
TEST_P(ProgressBarPercent, RoundsHalvesAwayFromZero)
{
    const PercentCase c = GetParam();
    EXPECT_EQ(ProgressBar::percentText(c.frac), QString::fromLatin1(c.text));
    // With the range 0 to 1 the fraction equals the value, so layout() has to produce the same
    // text as percentText().
    EXPECT_EQ(ProgressBar::layout(c.frac, 0, 1, 0, QSize(200, 20)).text, QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressBarPercent,
                         testing::Values(PercentCase{0.125f, "13%"}, PercentCase{1.0f / 3, "33%"},
                                         PercentCase{0.004f, "0%"}, PercentCase{-0.1f, "-10%"},
                                         PercentCase{1.5f, "150%"}, PercentCase{0.5f, "50%"}, PercentCase{0.0f, "0%"},
                                         PercentCase{1.0f, "100%"}, PercentCase{-0.004f, "0%"}),
                         [](const testing::TestParamInfo<PercentCase> &i) { return std::to_string(i.index); });

// --- setters -------------------------------------------------------------

struct ErrorCase {
    const char *name;
    std::function<platform::Status(ProgressBar &)> call;
    int error;
};

void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressBarErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ProgressBarErrors, NothingChanges)
{
    const ErrorCase c = GetParam();
    ProgressBar bar;
    bar.resize(200, 20);
    bar.show();
    // The first paint has to be over before the counter is installed, or it could be counted as an
    // effect of the call under test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Declared after the bar, so it is destroyed first; Qt drops a destroyed event filter from the
    // object it watched.
    testsupport::PaintCounter counter;
    bar.installEventFilter(&counter);
    QSignalSpy spy(&bar, &ProgressBar::PropertyChanged);
    const platform::Status s = c.call(bar);
    EXPECT_EQ(s.error, c.error) << c.name;
    EXPECT_EQ(spy.count(), 0);
    // These are the defaults of a new bar, so they show that the refused value was not stored.
    EXPECT_EQ(bar.Min(), 0.0f);
    EXPECT_EQ(bar.Max(), 1.0f);
    EXPECT_EQ(bar.BorderStyle(), 1);
    // Lets a paint that was only scheduled arrive, so that the count of 0 covers delayed repaints
    // too.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
}

// The border style goes through two checks. 32768 and -32769 lie just outside the signed 16-bit
// range and give 6, while 2 fits but is not a known style and gives 380.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressBarErrors,
    testing::Values(ErrorCase{"Min above Max", [](ProgressBar &b) { return b.Min(5.0f); }, 380},
                    ErrorCase{"Max below Min", [](ProgressBar &b) { return b.Max(-0.5f); }, 380},
                    ErrorCase{"BorderStyle over 16 bits", [](ProgressBar &b) { return b.BorderStyle(32768); }, 6},
                    ErrorCase{"BorderStyle under 16 bits", [](ProgressBar &b) { return b.BorderStyle(-32769); }, 6},
                    ErrorCase{"BorderStyle unknown", [](ProgressBar &b) { return b.BorderStyle(2); }, 380}),
    [](const testing::TestParamInfo<ErrorCase> &i) { return std::to_string(i.index); });

TEST(ProgressBarSetters, RaisingTheRangeSetsMaxFirst)
{
    ProgressBar bar;
    // The upper bound is still 1 here, so 5 is refused; the same call passes once Max is 10.
    EXPECT_EQ(bar.Min(5.0f).error, 380);
    EXPECT_TRUE(bar.Max(10.0f).ok());
    EXPECT_TRUE(bar.Min(5.0f).ok());
    EXPECT_TRUE(bar.Max(5.0f).ok()); // equal bounds pass both ways
    EXPECT_TRUE(bar.Min(5.0f).ok());
    EXPECT_EQ(bar.Min(), 5.0f);
    EXPECT_EQ(bar.Max(), 5.0f);
}

TEST(ProgressBarSetters, RepaintBeforeReturning)
{
    ProgressBar bar;
    bar.resize(200, 20);
    bar.show();
    // Qt does not repaint a hidden widget, so the bar has to be on screen before paints are
    // counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    testsupport::PaintCounter counter;
    bar.installEventFilter(&counter);
    const std::function<void()> setters[] = {[&] { bar.BackColor(0x00123456u); },
                                             [&] { bar.ForeColor(0x00654321u); },
                                             [&] { bar.Font(QFont(QStringLiteral("DejaVu Serif"), 12)); },
                                             [&] { bar.Value(0.7f); },
                                             [&] { (void)bar.Min(0.1f); },
                                             [&] { (void)bar.Max(2.0f); }};
    for (const auto &set : setters) {
        const int before = counter.paints;
        set();
        // Exactly one more paint is expected: none would mean that the repaint was left to the
        // event loop, two that the setter painted twice.
        EXPECT_EQ(counter.paints, before + 1); // no event loop ran in between
    }
}

TEST(ProgressBarSetters, OrientationSwapsOnEveryAssignment)
{
    ProgressBar bar;
    bar.resize(200, 20);
    bar.Orientation(1);
    EXPECT_EQ(bar.size(), QSize(20, 200));
    // Assigning the value it already has still swaps the sides, so 20 x 200 turns back into 200 x
    // 20 while the orientation stays 1. A shortcut for unchanged values would break this.
    bar.Orientation(1);
    EXPECT_EQ(bar.size(), QSize(200, 20));
    EXPECT_EQ(bar.Orientation(), 1);

    ProgressBar square;
    square.resize(30, 30);
    square.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&square));
    testsupport::PaintCounter counter;
    square.installEventFilter(&counter);
    QSignalSpy spy(&square, &ProgressBar::PropertyChanged);
    // Swapping equal sides changes no size, so no paint follows, yet the property signal is still
    // sent.
    square.Orientation(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(square.size(), QSize(30, 30));
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(spy.count(), 1);
}

struct SetterCase {
    // Serves both as the expected signal argument and as the test name, so it has to match the
    // property name exactly.
    const char *name;
    std::function<void(ProgressBar &)> call;
};

void PrintTo(const SetterCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressBarSignals : public testing::TestWithParam<SetterCase> {};

TEST_P(ProgressBarSignals, EverySetterSignalsItsNameOnce)
{
    const SetterCase c = GetParam();
    ProgressBar bar;
    bar.resize(100, 20);
    QSignalSpy spy(&bar, &ProgressBar::PropertyChanged);
    c.call(bar);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.name));
}

// Each value is one the setter accepts on a new bar, such as Min 0.5 below the default Max of 1; a
// refused value sends no signal.
INSTANTIATE_TEST_SUITE_P(Table, ProgressBarSignals,
                         testing::Values(SetterCase{"BackColor", [](ProgressBar &b) { b.BackColor(1); }},
                                         SetterCase{"ForeColor", [](ProgressBar &b) { b.ForeColor(1); }},
                                         SetterCase{"Font", [](ProgressBar &b) { b.Font(QFont()); }},
                                         SetterCase{"Value", [](ProgressBar &b) { b.Value(0.2f); }},
                                         SetterCase{"Min", [](ProgressBar &b) { (void)b.Min(0.5f); }},
                                         SetterCase{"Max", [](ProgressBar &b) { (void)b.Max(3.0f); }},
                                         SetterCase{"Orientation", [](ProgressBar &b) { b.Orientation(1); }},
                                         SetterCase{"BorderStyle", [](ProgressBar &b) { (void)b.BorderStyle(0); }}),
                         [](const testing::TestParamInfo<SetterCase> &i) { return std::string(i.param.name); });

// --- stored form ---------------------------------------------------------

TEST(ProgressBarBag, DefaultsAreNotWritten)
{
    ProgressBar bar;
    PropertyBag bag;
    bar.WriteProperties(bag);
    // Defaults are left out of the bag, so changing one in the control would also change how bars
    // saved without that entry load.
    EXPECT_TRUE(bag.isEmpty());
}

TEST(ProgressBarBag, RoundTripInOrder)
{
    QWidget host;
    // The host owns both bars and deletes them at the end of the test.
    auto *bar = new ProgressBar(&host);
    bar->resize(120, 20);
    bar->BackColor(0x00102030u);
    // A system colour is stored as its number and must come back as that number, not as the colour
    // it currently stands for.
    bar->ForeColor(platform::syscolor::Highlight);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(13.5);
    bar->Font(font);
    ASSERT_TRUE(bar->Max(10.0f).ok());
    ASSERT_TRUE(bar->Min(-2.5f).ok());
    bar->Value(7.25f);
    // This assignment turns 120 x 20 into 20 x 120, the size the copy is given below before it
    // loads.
    bar->Orientation(3);
    ASSERT_TRUE(bar->BorderStyle(0).ok());

    PropertyBag bag;
    bar->WriteProperties(bag);
    QStringList names;
    for (const auto &e : bag.entries())
        names << e.name;
    // The order of the entries is part of the stored form, so the names are compared as a list.
    EXPECT_EQ(names,
              (QStringList{"BackColor", "ForeColor", "Font", "Value", "Min", "Max", "Orientation", "BorderStyle"}));

    // The inert drag and drop modes travel through a load and a save.
    bag.writeAlways(QStringLiteral("OLEDragMode"), 1);
    bag.writeAlways(QStringLiteral("OLEDropMode"), 2);
    auto *copy = new ProgressBar(&host);
    copy->resize(bar->size());
    QSignalSpy spy(copy, &ProgressBar::PropertyChanged);
    EXPECT_TRUE(copy->ReadProperties(bag).ok());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(copy->size(), QSize(20, 120)); // stored shape, no swap
    EXPECT_EQ(copy->BackColor(), 0x00102030u);
    EXPECT_EQ(copy->ForeColor(), platform::syscolor::Highlight);
    EXPECT_EQ(copy->Font(), font);
    EXPECT_EQ(copy->Value(), 7.25f);
    EXPECT_EQ(copy->Min(), -2.5f);
    EXPECT_EQ(copy->Max(), 10.0f);
    EXPECT_EQ(copy->Orientation(), 3);
    EXPECT_EQ(copy->BorderStyle(), 0);
    PropertyBag again;
    copy->WriteProperties(again);
    // The eight properties above plus the two drag and drop modes make ten entries.
    ASSERT_EQ(again.entries().size(), 10u);
    EXPECT_EQ(again.read<int>(QStringLiteral("OLEDragMode"), 0), 1);
    EXPECT_EQ(again.read<int>(QStringLiteral("OLEDropMode"), 0), 2);
    EXPECT_EQ(picture(*copy), picture(*bar));
}

TEST(ProgressBarBag, NamesIgnoreCase)
{
    PropertyBag bag;
    bag.writeAlways(QStringLiteral("bACKcOLOR"), 0x000000FFu);
    // Stored as a double but read into a float; 0.25 is exact in both, so the comparison below can
    // be exact.
    bag.writeAlways(QStringLiteral("VALUE"), 0.25);
    bag.writeAlways(QStringLiteral("orientation"), 1);
    bag.writeAlways(QStringLiteral("borderstyle"), 0);
    ProgressBar bar;
    EXPECT_TRUE(bar.ReadProperties(bag).ok());
    EXPECT_EQ(bar.BackColor(), 0x000000FFu);
    EXPECT_EQ(bar.Value(), 0.25f);
    EXPECT_EQ(bar.Orientation(), 1);
    EXPECT_EQ(bar.BorderStyle(), 0);
}

TEST(ProgressBarBag, UnusableStoredValuesAreSkipped)
{
    PropertyBag bag;
    bag.writeAlways(QStringLiteral("Value"), 1e300);
    bag.writeAlways(QStringLiteral("BorderStyle"), 70000);
    ProgressBar bar;
    // 1e300 is too large for a float and 70000 for a signed 16-bit number. The call returns 6, and
    // both properties still hold the defaults of a new bar.
    EXPECT_EQ(bar.ReadProperties(bag).error, 6);
    EXPECT_EQ(bar.Value(), 0.5f);
    EXPECT_EQ(bar.BorderStyle(), 1);
}

TEST(ProgressBarAccessibility, ReportsRoleAndValue)
{
    ProgressBar bar;
    bar.resize(200, 20);
    bar.Value(0.25f);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
    ASSERT_NE(iface->valueInterface(), nullptr);
    // 0.25 survives the step from float to double unchanged; a value such as 0.2 would not compare
    // equal here.
    EXPECT_DOUBLE_EQ(iface->valueInterface()->currentValue().toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(iface->valueInterface()->minimumValue().toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(iface->valueInterface()->maximumValue().toDouble(), 1.0);
    // The text gives the percentage that the bar draws, while the value interface reports the
    // plain value and its bounds.
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("25%"));
}
