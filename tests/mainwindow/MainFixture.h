#pragma once
// The one way the tests build the program's real main window.
//
// What a test chooses is given as parameters: its stand-in pieces and
// windows, the program file it registers, what the registration and the
// program's end do (all in MainOptions), the command line and how far the
// window is taken. What it leaves out is the same for every test: the
// program's name alone on the command line, no file-type registration and
// no program end after the unload.

#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace mainfixture {

// How far the window is taken once built.
enum class Start { Built, Loaded, Shown };

// `options` with the common choices wherever the test left them empty;
// `arguments` come after the program's name (unless `options` has its own
// command line).
inline mainwindow::MainOptions testOptions(mainwindow::MainOptions options = {}, const QStringList &arguments = {})
{
    if (!options.arguments)
        options.arguments = QStringList{QStringLiteral("sonvarik")} + arguments;
    if (!options.registerFileType)
        options.registerFileType = [](const platform::FileTypeRegistration &) {};
    if (!options.quit)
        options.quit = [] {};
    return options;
}

// The window of testOptions(options, arguments), loaded and shown as `start`
// says.
inline std::unique_ptr<mainwindow::Main> makeMain(Start start, mainwindow::MainOptions options = {},
                                                  const QStringList &arguments = {})
{
    auto main = std::make_unique<mainwindow::Main>(testOptions(std::move(options), arguments));
    if (start != Start::Built)
        main->load();
    if (start == Start::Shown)
        main->showWindow();
    return main;
}

} // namespace mainfixture
