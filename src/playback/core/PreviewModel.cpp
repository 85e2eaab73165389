/*
 * Does the preview's arithmetic on plain integers, so none of it needs a window or a device. The
 * free functions turn seconds into frames, status text, clock bitmaps and channel volumes. The
 * PreviewPosition methods read or rewrite the slider's value and selection, and they share
 * selectionEnd(), a 64-bit sum that two large 32-bit fields cannot overflow.
 */
#include "playback/core/PreviewModel.h"

#include "platform/core/Rounding.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"

#include <algorithm>
#include <cstdlib>

namespace playback {

int64_t frameOfSecond(int64_t s, int64_t sampleCount, int64_t duration)
{
    if (duration <= 0)
        return 0;
    return platform::nearestRatio(s * sampleCount, duration);
}

int64_t secondOfFrame(int64_t f, int64_t sampleCount, int64_t duration)
{
    if (sampleCount <= 0)
        return 0;
    return platform::nearestRatio(f * duration, sampleCount);
}

int32_t tickFrequencyFor(int32_t duration)
{
    return int32_t(platform::nearestRatio(duration, 20));
}

QString previewStatusText(const QString &inputFile, int32_t trackSeconds)
{
    return inputFile + previewStatusLength(trackSeconds);
}

QString previewStatusLength(int32_t trackSeconds)
{
    return QStringLiteral(" - ") + shared::formatHms(trackSeconds) + QStringLiteral(" - [")
        + QString::number(trackSeconds) + shared::GetLocalString(shared::txt::SecondsUnit) + QLatin1Char(']');
}

bool clockIsYellow(int64_t value, int64_t selStart, int64_t selLength)
{
    return selLength != 0 && selStart <= value && value <= selStart + selLength;
}

std::array<int, 8> clockBitmaps(int64_t seconds, bool yellow, int clockStyle)
{
    if (seconds < 0)
        seconds = 0;
    // Yellow and style add up: yellow in the plain style gives 11 + 36 = 47, so digit 3 is bitmap
    // 151 and the colon 158.
    const int offset = (yellow ? ClockYellowOffset : 0) + clockStyle;
    const int64_t hours = seconds / 3600;
    const int minutes = int(seconds / 60 % 60);
    const int secs = int(seconds % 60);
    const auto digit = [offset](int64_t d) { return 101 + int(d) + offset; };
    const int colon = 111 + offset;
    return {digit(hours / 10 % 10), digit(hours % 10), colon, digit(minutes / 10), digit(minutes % 10), colon,
            digit(secs / 10),       digit(secs % 10)};
}

ChannelVolumes balanceVolumes(int32_t v, int32_t max, int32_t volume)
{
    ChannelVolumes out{volume, volume};
    if (max <= 0)
        return out;
    // Widened before abs(), as the lowest 32-bit value has no positive counterpart; the cap at max
    // keeps the far volume from going negative.
    const int64_t distance = std::min<int64_t>(std::abs(int64_t(v)), max);
    // With v = 3, max = 10 and volume 32767 this is 7 x 32767 / 10 = 22936.9, so 22937.
    const int32_t far = int32_t(platform::nearestRatio((max - distance) * int64_t(volume), max));
    if (v > 0)
        out.left = far;
    else if (v < 0)
        out.right = far;
    return out;
}

int32_t PreviewPosition::nextMarker() const
{
    // With a selection from 10 to 15, Value 4 goes to 10, 10 to 15, and 15 to Duration.
    const int64_t end = selectionEnd();
    if (Value < end)
        return Value < SelStart ? SelStart : int32_t(end);
    return Duration;
}

int32_t PreviewPosition::previousMarker() const
{
    // The same selection backwards: 20 goes to 15, 15 to 10, and 10 to Min.
    const int64_t end = selectionEnd();
    if (Value > end)
        return int32_t(end);
    return Value > SelStart ? SelStart : Min;
}

bool PreviewPosition::beginSelectionHere()
{
    const int64_t end = selectionEnd();
    if (Value >= end) {
        SelectionValid = false;
        SelLength = 0;
        SelStart = Value;
    } else {
        SelectionValid = true;
        // Uses the end read before SelStart moves: for 10 to 15, Value 12 leaves length 3 and
        // Value 4 stretches it to 11.
        SelLength = int32_t(end - Value);
        SelStart = Value;
    }
    return SelectionValid;
}

bool PreviewPosition::endSelectionHere()
{
    if (Value > SelStart) {
        SelectionValid = true;
        SelLength = Value - SelStart;
    } else {
        SelectionValid = false;
        SelLength = 0;
        SelStart = Value;
    }
    return SelectionValid;
}

} // namespace playback
