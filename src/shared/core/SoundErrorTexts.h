#pragma once
// The texts of the sound layer's failures, in the language in force.

#include <QString>

#include <cstdint>

namespace shared {

// The message for a media control error number (platform::mci); "" for 0,
// the unknown-error text for a number the control does not use.
QString mediaErrorText(int mciError);

// The message for a wave-out result (platform::WaveResult), 0 included; the
// unknown-error text for a number the layer does not use.
QString waveOutErrorText(int32_t result);

} // namespace shared
