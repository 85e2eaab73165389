#pragma once
// The main window's parts (MainParts) served by its WorkArea and its
// document commands: the file browser, the output choices and the playlist
// document. Each forwards to them; they must outlive it.

#include "mainwindow/MainParts.h"

#include <memory>

namespace mainwindow {

class DocumentCommands;
class WorkArea;

std::unique_ptr<FileBrowser> makeBrowserPart(WorkArea &work);
std::unique_ptr<OutputChoices> makeOutputPart(WorkArea &work);
// EnableFunctions goes to the playlist editing, LoadYRNFile and
// AskSaveChanges to the document commands, which must outlive the part.
std::unique_ptr<PlaylistDocument> makeDocumentPart(WorkArea &work, DocumentCommands &commands);

} // namespace mainwindow
