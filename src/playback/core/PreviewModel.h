#pragma once
// The preview window's position, selection, clock and balance, without the
// window: whole seconds on a slider from 0 to Duration, a selection on it,
// the mapping between seconds and the player's sample frames, the clock's
// bitmap numbers and the balance's volume word.
//
// Every mapping rounds to the nearest integer, halves to even, exactly in
// 64-bit integers (platform::nearestRatio); none divides by a Duration or a
// sample count of 0 (the answer is then 0). Durations and positions are
// 32-bit seconds, frames 64-bit.
//
// Plain values: no widget, no device. The window keeps one PreviewPosition
// in step with its slider.

#include <QString>

#include <array>
#include <cstdint>

namespace playback {

// The player frame of second `s`: nearest(s x sampleCount / duration).
int64_t frameOfSecond(int64_t s, int64_t sampleCount, int64_t duration);
// The second of player frame `f`: nearest(f x duration / sampleCount).
int64_t secondOfFrame(int64_t f, int64_t sampleCount, int64_t duration);

// The position slider's tick spacing: nearest(duration / 20), 0 for none.
int32_t tickFrequencyFor(int32_t duration);

// The status bar: file & " - " & hh:mm:ss & " - [" & seconds & " sec]",
// the unit in the interface language.
QString previewStatusText(const QString &inputFile, int32_t trackSeconds);
// The part after the file: " - hh:mm:ss - [seconds sec]".
QString previewStatusLength(int32_t trackSeconds);

// ---- the clock ------------------------------------------------------------

// Bitmap offsets of the clock's two styles (ClockStyle) and of yellow.
inline constexpr int ClockStyleDim = 0;    // digits with their unlit segments dim
inline constexpr int ClockStylePlain = 36; // lit segments only
inline constexpr int ClockYellowOffset = 11;

// Yellow when the selection is not empty and selStart <= value <=
// selStart + selLength (both ends included).
bool clockIsYellow(int64_t value, int64_t selStart, int64_t selLength);

// The bitmap numbers of the eight cells DH, UH, SEP1, DM, UM, SEP2, DS, US
// for `seconds`: a digit d is 101 + d + offset, a colon 111 + offset, with
// offset = (yellow ? 11 : 0) + clockStyle. Hours beyond 99 show their last
// two digits in the cells (the clock's text keeps them all).
std::array<int, 8> clockBitmaps(int64_t seconds, bool yellow, int clockStyle);

// ---- the balance -----------------------------------------------------------

inline constexpr int32_t FullChannelVolume = 32767; // &H7FFF, half the device's maximum
inline constexpr uint32_t MiddleVolume = 0x7FFF7FFFu;

struct ChannelVolumes {
    int32_t left = FullChannelVolume;
    int32_t right = FullChannelVolume;
    // High word right, low word left.
    uint32_t word() const { return (uint32_t(right) << 16) | uint32_t(left); }
};

// The volumes of balance value `v` on a slider of -max to max: the far
// channel at nearest((max - |v|) x volume / max), the near one at volume.
ChannelVolumes balanceVolumes(int32_t v, int32_t max = 10, int32_t volume = FullChannelVolume);

// ---- position and selection -----------------------------------------------

struct PreviewPosition {
    int32_t Value = 0;
    int32_t Min = 0;
    int32_t Duration = 0; // the slider's Max
    int32_t SelStart = 0;
    int32_t SelLength = 0;
    bool SelectionValid = false;

    int64_t selectionEnd() const { return int64_t(SelStart) + SelLength; }

    // The marker after or before Value among 0, SelStart, the selection's
    // end and Duration.
    int32_t nextMarker() const;
    int32_t previousMarker() const;

    // The begin marker to Value (the end stays), or the end marker to Value
    // (the begin stays). A selection that would be empty becomes an empty
    // one at Value. Returns SelectionValid.
    bool beginSelectionHere();
    bool endSelectionHere();

    // Where a paused playback goes on: inside [SelStart, end) for a
    // selection playback.
    bool insideSelection() const { return SelStart <= Value && Value < selectionEnd(); }

    // One fast-wind step: Value + 1 (never beyond Duration) or - 1 (never
    // below Min).
    void stepForward() { Value = Value < Duration ? Value + 1 : Duration; }
    void stepBack() { Value = Value > Min ? Value - 1 : Min; }
};

} // namespace playback
