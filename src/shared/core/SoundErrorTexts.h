#pragma once
// The texts of the sound layer's failures, in the language in force.

#include <QString>

namespace shared {

// The message for a media control error number (platform::mci); "" for 0,
// the unknown-error text for a number the control does not use.
QString mediaErrorText(int mciError);

} // namespace shared
