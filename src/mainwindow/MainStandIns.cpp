#include "mainwindow/MainStandIns.h"

#include "shared/core/Declare.h"

#include <algorithm>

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

void RecentEntriesOnly::AddToRecentList(const QString &path)
{
    auto &d = shared::declare();
    int n = d.MRUSize;
    const int at = m_paths.mid(0, n).indexOf(path);
    if (at >= 0) {
        m_paths.move(at, 0);
    } else {
        n = std::min(n + 1, static_cast<int>(d.MaxMRUSize));
        m_paths.prepend(path);
    }
    // Entry 1 is kept even with a capacity of 0, but not counted.
    while (m_paths.size() > std::max(n, 1))
        m_paths.removeLast();
    d.MRUSize = static_cast<uint8_t>(n);
}

QStringList RecentEntriesOnly::entries() const
{
    return m_paths.mid(0, shared::declare().MRUSize);
}

void completeWithStandIns(MainParts &parts)
{
    if (!parts.recent)
        parts.recent = std::make_unique<RecentEntriesOnly>();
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
