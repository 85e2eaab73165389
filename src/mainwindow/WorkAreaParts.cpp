/*
 * Adapts the work area's pieces to the interfaces FileBrowser, OutputChoices and PlaylistDocument.
 * Each part holds only references and forwards its calls, so it keeps no state of its own. The
 * factories return the interface type, so callers never depend on the classes below.
 */
#include "mainwindow/WorkAreaParts.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/OutputPanel.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"

namespace mainwindow {

namespace {

class BrowserPart : public FileBrowser {
public:
    explicit BrowserPart(WorkArea &work)
        : m_work(work)
    {}
    void hideFileListWhenEmpty() override { m_work.browser().hideFileListWhenEmpty(); }
    void setDriveAndFolder(const QString &folder) override { m_work.browser().setDriveAndFolder(folder); }

private:
    // Borrowed, not owned: each call reaches the browser through it, so the work area must outlive
    // this part.
    WorkArea &m_work;
};

class OutputPart : public OutputChoices {
public:
    explicit OutputPart(WorkArea &work)
        : m_work(work)
    {}
    void listClicked(QComboBox &list, int index) override { m_work.panel().listClicked(list, index); }

private:
    WorkArea &m_work;
};

// Joins two objects behind one interface: EnableFunctions goes to the playlist editor, loading and
// the save question to the document commands.
class DocumentPart : public PlaylistDocument {
public:
    DocumentPart(WorkArea &work, DocumentCommands &commands)
        : m_work(work)
        , m_commands(commands)
    {}
    void EnableFunctions(bool state) override { m_work.playlist().EnableFunctions(state); }
    void LoadYRNFile(const QString &path) override { m_commands.LoadYRNFile(path); }
    SaveResult AskSaveChanges() override { return m_commands.AskSaveChanges(); }

private:
    WorkArea &m_work;
    DocumentCommands &m_commands;
};

} // namespace

std::unique_ptr<FileBrowser> makeBrowserPart(WorkArea &work)
{
    return std::make_unique<BrowserPart>(work);
}

std::unique_ptr<OutputChoices> makeOutputPart(WorkArea &work)
{
    return std::make_unique<OutputPart>(work);
}

// The caller owns the returned part, but both arguments must stay alive while it is used.
std::unique_ptr<PlaylistDocument> makeDocumentPart(WorkArea &work, DocumentCommands &commands)
{
    return std::make_unique<DocumentPart>(work, commands);
}

} // namespace mainwindow
