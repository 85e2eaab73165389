#pragma once

// The one way a playback window's rule switches its controls: from the states
// the controls have to the states the rule wants, telling the face first which
// controls are about to go off (so that the keyboard focus can leave them
// before they do), then switching only the controls whose state changes.
// Header only; UI thread, as the faces are.

#include <array>
#include <cstddef>
#include <vector>

namespace playback {

// Returns whether any control changed; `current` then holds `wanted`.
template <typename Control, std::size_t N, typename Face>
bool switchControls(std::array<bool, N> &current, const std::array<bool, N> &wanted, Face &face)
{
    if (wanted == current)
        return false;
    std::vector<Control> leaving;
    for (std::size_t i = 0; i < N; ++i)
        if (!wanted[i] && current[i])
            leaving.push_back(Control(i));
    face.controlsSwitching(leaving);
    for (std::size_t i = 0; i < N; ++i)
        if (wanted[i] != current[i]) {
            current[i] = wanted[i];
            face.enableControl(Control(i), wanted[i]);
        }
    return true;
}

} // namespace playback
