#pragma once
// The program's real main window in a test, set up one way: over a program
// folder of its own, with the program's name as its only argument (no
// playlist to open), no file-type registration and no program end.

#include "BrowserKit.h"

#include "mainwindow/Main.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/ProgramFolder.h"

#include <QStringList>

#include <memory>

namespace browserkit {

// The main window's options for a test; `arguments` after the program name.
inline mainwindow::MainOptions realMainOptions(const QStringList &arguments = {})
{
    mainwindow::MainOptions o;
    o.arguments = QStringList{QStringLiteral("sonvarik")} + arguments;
    o.registerFileType = [](const platform::FileTypeRegistration &) {};
    o.quit = [] {};
    return o;
}

class RealMainTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        platform::setProgramFolder(folder(QStringLiteral("program")));
    }
    void TearDown() override
    {
        m_main.reset();
        platform::setProgramFolder(QString());
        BrowserTest::TearDown();
    }
    static mainwindow::MainOptions options() { return realMainOptions(); }
    // Builds, loads and shows the window.
    mainwindow::Main &loadMain(mainwindow::MainOptions o = options())
    {
        m_main = std::make_unique<mainwindow::Main>(std::move(o));
        m_main->load();
        m_main->showWindow();
        return *m_main;
    }
    // The file list's ticked rows, by name.
    QStringList tickedRows() const
    {
        QStringList out;
        for (int i = 0; i < m_main->ui().FileList->topLevelItemCount(); ++i)
            if (m_main->ui().FileList->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << m_main->ui().FileList->topLevelItem(i)->text(0);
        return out;
    }

    std::unique_ptr<mainwindow::Main> m_main;
};

} // namespace browserkit
