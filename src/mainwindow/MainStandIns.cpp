#include "mainwindow/MainStandIns.h"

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

class MediaStandIn : public MediaControl {
public:
    void setDeviceType(const QString &) override {}
    void setNotify(bool) override {}
    void setWait(bool) override {}
    void command(const QString &) override {}
};

} // namespace

void completeWithStandIns(MainParts &parts)
{
    if (!parts.document)
        parts.document = std::make_unique<DocumentStandIn>();
    if (!parts.browser)
        parts.browser = std::make_unique<BrowserStandIn>();
    if (!parts.output)
        parts.output = std::make_unique<OutputStandIn>();
    if (!parts.media)
        parts.media = std::make_unique<MediaStandIn>();
}

} // namespace mainwindow
