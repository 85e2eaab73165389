#pragma once
// The processing window's caption for a step, in the language in force.
// The engine announces a step by its text number; the words are looked up
// where the step is shown.
//
// UI thread only (it reads the language in force).

#include "engine/core/Conversion.h"

#include <QString>

namespace engine {

// " " & text & " - [Step " & n & suffix & "]".
QString stepCaption(const StepStart &step);

} // namespace engine
