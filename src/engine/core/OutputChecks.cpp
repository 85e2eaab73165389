#include "engine/core/OutputChecks.h"

#include "platform/core/ErrorCode.h"
#include "platform/core/FileSystem.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

namespace engine {

namespace txt = shared::txt;
namespace err = platform::err;

std::optional<OutputRefusal> refusedOutput(const QString &input, const QString &output)
{
    if (platform::nameTooLong(output))
        return OutputRefusal{err::BadFileName, txt::NameTooLong, output};
    // Written first, such an output would be emptied before a byte of the
    // input was read.
    if (platform::isSameFile(input, output))
        return OutputRefusal{err::PathFileAccess, txt::OutputIsInput, output};
    // Only the final rename would fail, after the whole conversion.
    if (platform::pathInfo(output).isFolder)
        return OutputRefusal{err::PathFileAccess, txt::OutputIsAFolder, output};
    return std::nullopt;
}

std::optional<OutputRefusal> missingOutputFolder(const QString &output)
{
    const qsizetype slash = output.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : output.left(slash);
    if (platform::pathInfo(folder).isFolder)
        return std::nullopt;
    return OutputRefusal{err::PathNotFound, txt::OutputFolderMissing, output};
}

QString refusalWords(const OutputRefusal &refusal)
{
    return shared::GetLocalString(refusal.text) + QStringLiteral("\r\n\r\n") + refusal.named;
}

} // namespace engine
