/*
 * Gives the main window a do-nothing object for each interface piece left empty, so that it can
 * call them without testing for null.
 */
#include "mainwindow/MainStandIns.h"

#include "platform/core/MediaControl.h"

namespace mainwindow {

namespace {

class DocumentStandIn : public PlaylistDocument {
public:
    void EnableFunctions(bool) override {}
    void LoadYRNFile(const QString &) override {}
    // No playlist can change yet, so there is nothing to ask.
    SaveResult AskSaveChanges() override { return SaveResult::Proceed; }
};

class BrowserStandIn : public FileBrowser {
public:
    void hideFileListWhenEmpty() override {}
    void setDriveAndFolder(const QString &) override {}
};

class OutputStandIn : public OutputChoices {
public:
    void listClicked(QComboBox &, int) override {}
};

} // namespace

// Pieces already present are kept, so a caller's own objects must be in place before this call.
void completeWithStandIns(MainParts &parts)
{
    if (!parts.document)
        parts.document = std::make_unique<DocumentStandIn>();
    if (!parts.browser)
        parts.browser = std::make_unique<BrowserStandIn>();
    if (!parts.output)
        parts.output = std::make_unique<OutputStandIn>();
    // Unlike the other three, this default is the real media control.
    if (!parts.media)
        parts.media = std::make_unique<platform::MediaControl>();
}

} // namespace mainwindow
