#include "platform/core/PluginLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

namespace {
std::function<bool(const QString &)> &loadHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}
} // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::load(const QString &absolutePath)
{
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath))
        return nullptr;
    if (loadHook() && !loadHook()(absolutePath))
        return nullptr;
    // QLibrary tries "lib" prefixes and other suffixes when the exact file
    // is missing; insisting on an existing file keeps the load to exactly the
    // name asked for.
    const QFileInfo info(absolutePath);
    if (!info.isFile())
        return nullptr;
    auto library = std::make_unique<QLibrary>(info.absoluteFilePath());
    if (!library->load())
        return nullptr;
    // When the exact file fails to load, QLibrary goes on to try variants of
    // the name; a variant that loaded is not the library asked for.
    if (QFileInfo(library->fileName()).canonicalFilePath() != info.canonicalFilePath()) {
        library->unload();
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(std::move(library)));
}

PluginLibrary::PluginLibrary(std::unique_ptr<QLibrary> library)
    : m_library(std::move(library))
{}

PluginLibrary::~PluginLibrary()
{
    m_library->unload();
}

void *PluginLibrary::resolve(const char *name) const
{
    return reinterpret_cast<void *>(m_library->resolve(name));
}

QString PluginLibrary::path() const
{
    return m_library->fileName();
}

void setPluginLoadHook(std::function<bool(const QString &)> hook)
{
    loadHook() = std::move(hook);
}

} // namespace platform
