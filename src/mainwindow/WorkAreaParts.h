#pragma once
// The main window's parts (MainParts.h) served by its WorkArea: the file
// browser, the output choices, and the EnableFunctions of the playlist
// document. Each forwards to the WorkArea, which must outlive it.

#include "mainwindow/MainParts.h"

#include <memory>

namespace mainwindow {

class WorkArea;

std::unique_ptr<FileBrowser> makeBrowserPart(WorkArea &work);
std::unique_ptr<OutputChoices> makeOutputPart(WorkArea &work);
// Playlist files are not read or written yet: LoadYRNFile does nothing and
// AskSaveChanges lets every command go on.
std::unique_ptr<PlaylistDocument> makeDocumentPart(WorkArea &work);

} // namespace mainwindow
