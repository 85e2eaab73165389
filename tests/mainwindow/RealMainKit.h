#pragma once
// The program's real main window in a test, set up one way: over a program
// folder of its own, with the program's name as its only argument (no
// playlist to open), no file-type registration and no program end.

#include "BrowserKit.h"
#include "MainFixture.h"

#include "mainwindow/Main.h"
#include "platform/core/ProgramFolder.h"

#include <QStringList>

#include <memory>

namespace browserkit {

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
    static mainwindow::MainOptions options() { return mainfixture::testOptions(); }
    // Builds, loads and shows the window.
    mainwindow::Main &loadMain(mainwindow::MainOptions o = options())
    {
        m_main = mainfixture::makeMain(mainfixture::Start::Shown, std::move(o));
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
