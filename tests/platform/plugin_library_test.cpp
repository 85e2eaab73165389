/*
 * Loads a small plugin as a shared library and checks which file names the loader accepts. Each
 * test copies the built plugin into a temporary folder of its own, so it decides exactly which
 * names exist there, and then asks platform::PluginLibrary for one of them. Success is a non-null
 * library whose function can be resolved and called; refusal is a null pointer. The load hook is
 * set apart from any library object, so the test that installs it also clears it.
 */
#include "platform/core/PluginLibrary.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kServer = QStringLiteral(SONVARIK_BINARY_DIR "/tests/servers/YRN_TS.clsResources.so");

using Function = int (*)(int, char *, int);
} // namespace

TEST(PluginLibrary, LoadsByAbsolutePathAndResolves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.so"));
    ASSERT_TRUE(QFile::copy(kServer, path));
    const auto library = platform::PluginLibrary::load(path);
    ASSERT_NE(library, nullptr);
    // resolve() gives an address without a type, so the cast must match the plugin's exported
    // signature; nothing checks it.
    const auto get = reinterpret_cast<Function>(library->resolve("GetResourceString"));
    ASSERT_NE(get, nullptr);
    char buffer[16] = {};
    // The call returns the text's length, 6 for "TS 121", and the next check compares just those 6
    // bytes.
    EXPECT_EQ(get(121, buffer, int(sizeof buffer)), 6);
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray("TS 121"));
    EXPECT_EQ(library->resolve("NoSuchSymbol"), nullptr);
}

TEST(PluginLibrary, RefusesWhatIsNotAnExistingAbsoluteFile)
{
    QTemporaryDir dir;
    // The two lib-prefixed copies are real libraries: a loader that added "lib" to server.so or
    // junk.so would find one and return non-null.
    ASSERT_TRUE(QFile::copy(kServer, dir.filePath(QStringLiteral("libserver.so"))));
    ASSERT_TRUE(QFile::copy(kServer, dir.filePath(QStringLiteral("libjunk.so"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.so")));
    QFile junk(dir.filePath(QStringLiteral("junk.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();

    const QString cases[] = {
        QString(),
        QStringLiteral("server.so"),               // relative
        QStringLiteral("YRN_TS.clsResources.so"),  // relative, would be searched for
        dir.filePath(QStringLiteral("server.so")), // only libserver.so exists: no prefix is tried
        dir.filePath(QStringLiteral("server")),    // no suffix is tried
        dir.filePath(QStringLiteral("folder.so")), // not a file
        dir.filePath(QStringLiteral("junk.so")),   // not a library, and libjunk.so is not tried
    };
    for (const QString &path : cases)
        EXPECT_EQ(platform::PluginLibrary::load(path), nullptr) << path.toStdString();
}

TEST(PluginLibrary, HookSeesAndMayRefuseEveryLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.so"));
    ASSERT_TRUE(QFile::copy(kServer, path));
    QStringList seen;
    bool allow = false;
    platform::setPluginLoadHook([&](const QString &p) {
        seen << p;
        return allow;
    });
    EXPECT_EQ(platform::PluginLibrary::load(path), nullptr);
    allow = true;
    EXPECT_NE(platform::PluginLibrary::load(path), nullptr);
    EXPECT_EQ(platform::PluginLibrary::load(QStringLiteral("relative.so")), nullptr);
    // The hook holds references to seen and allow, so it must go before they do.
    platform::setPluginLoadHook({});
    EXPECT_EQ(seen, QStringList({path, path})) << "relative names never reach the loader";
}
