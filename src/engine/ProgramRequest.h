#pragma once
// The conversion request of the program as it stands: the file pair, the
// audio-test segment, the channel-mode words and high quality of the
// program-wide variables, and the main window's three output lists.
//
// The engine reads none of these itself; the main window's run and the
// audio test build the request here, once per file, and hand it over.
//
// UI thread only (it reads the program-wide variables).

#include "engine/core/Conversion.h"

namespace shared {
struct OutputChoice;
}

namespace engine {

// What the main window's three list positions stand for.
OutputFormat outputFormatOf(const shared::OutputChoice &choice);

// The request of the program-wide variables with the output of `choice`.
ConversionRequest requestFromProgram(const shared::OutputChoice &choice);

} // namespace engine
