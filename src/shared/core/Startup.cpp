#include "shared/core/Startup.h"

#include "platform/core/FileSystem.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"

namespace shared {

namespace {
std::function<void(const QString &)> &stepWriter()
{
    static std::function<void(const QString &)> writer;
    return writer;
}

void deleteIfExists(const QString &path)
{
    // Only the exact name is deleted: a file that merely matches it without
    // regard to case belongs to someone else.
    if (FileExists(path))
        (void)platform::deleteFile(path);
}
} // namespace

void SetStartupStep(const QString &text)
{
    if (stepWriter())
        stepWriter()(text);
}

void setStartupStepWriter(std::function<void(const QString &)> writer)
{
    stepWriter() = std::move(writer);
}

void DeleteTemporarySoundFiles()
{
    deleteIfExists(declare().AboutMidiFile);
    deleteIfExists(declare().ClickSoundFile);
    declare().TemporaryFileHolds.clear();
}

} // namespace shared
