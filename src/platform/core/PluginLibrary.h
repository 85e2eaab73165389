#pragma once
// A plugin library (a shared object loaded at run time), owned for as long as
// the object lives.
//
// Only absolute paths to existing regular files are loaded: the name is never
// searched for along the system's library path, and no "lib" prefix or other
// suffix is tried. The library is unloaded when the object is destroyed, so
// every function pointer resolved from it, and everything it returned, must
// be done with (copied) before then.
//
// UI thread only.

#include <QString>

#include <functional>
#include <memory>

class QLibrary;

namespace platform {

class PluginLibrary {
public:
    // Loads the library at `absolutePath`; nullptr when the path is not
    // absolute, is no regular file, the load hook refuses it, or the system
    // cannot load it.
    static std::unique_ptr<PluginLibrary> load(const QString &absolutePath);

    ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // The address of the exported symbol `name`, or nullptr.
    void *resolve(const char *name) const;

    QString path() const;

private:
    explicit PluginLibrary(std::unique_ptr<QLibrary> library);
    std::unique_ptr<QLibrary> m_library;
};

// Tests: `hook` is called with the path before every load attempt that
// reaches the system loader's door (after the absolute-path check); returning
// false refuses the load. An empty function removes the hook.
void setPluginLoadHook(std::function<bool(const QString &path)> hook);

} // namespace platform
