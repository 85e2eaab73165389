/*
 * Copies the program-wide variables and the output choice into one ConversionRequest value. A
 * channel word that parseChannelModes does not know becomes an empty mode here without an error;
 * makeChannelPlan refuses it later, if the output needs it.
 */
#include "engine/ProgramRequest.h"

#include "shared/core/Declare.h"
#include "shared/core/MainWindowHost.h"

namespace engine {

OutputFormat outputFormatOf(const shared::OutputChoice &choice)
{
    return OutputFormat{choice.channels(), choice.sampleRate(), choice.bits()};
}

ConversionRequest requestFromProgram(const shared::OutputChoice &choice)
{
    const shared::Declare &d = shared::declare();
    ConversionRequest r;
    r.inputFile = d.InputFile;
    r.outputFile = d.OutputFile;
    r.format = outputFormatOf(choice);
    r.modes = parseChannelModes(d.LChannel, d.RChannel, d.MChannel);
    r.highQuality = d.HighQuality;
    r.previewMode = d.PreviewMode;
    r.previewStart = d.PreviewStart;
    r.previewEnd = d.PreviewEnd;
    return r;
}

} // namespace engine
