#pragma once
// The header check of an input wave file and its two reporters.
//
// ReadInputFileFormat reads the first 36 bytes of a file (RiffHeader and
// FormatRecord; bytes past the end read as zero) and tests, in this order,
// "RIFF", "WAVE", "fmt ", the format chunk length and the format tag (a
// failure is a damaged header: ReportWrongHeader), then the channels, the
// rate and the bits (a failure is a usable but incompatible file:
// ReportNotCompatible). It stops at the first failure. Results go to
// declare().HeaderError and declare().NotCompatibleFound, both False when
// the file passes; a caller lists a file with NotCompatibleFound only when
// declare().NotCompatibleAnswer is then Yes or Yes to All.
//
// Errors follow the ReadInputFileFormat row of the error convention: the
// device question (57, 68, 71, 75, 76) and the locked-file question (70),
// where Yes repeats the failing open or read; No ends the check with the file
// counted as damaged (HeaderError True, no other box). Any other error is
// shown in the error box (title text 242) and the check goes on: after a
// failed open the first read fails too (52, another box) and the header then
// reads as zeros ("RIFF" not found).
//
// Silent (the wizard's search) shows neither reporter's box and leaves
// NotCompatibleAnswer alone; the retry questions and error boxes still show.
//
// The boxes are owned by shared::windows().MainWindow (none in tests). UI thread only.

#include "platform/core/RiffWalk.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/HeaderFile.h"

#include <QString>

namespace shared {

void ReadInputFileFormat(const QString &fileName, bool silent, Asker &asker = defaultAsker());

// The same check for a caller that reads more of the header next (the folder
// scan): `file` opens `fileName`, one block read gives both records, which
// land in `riff` and `format`, and a file whose header passes or is only
// incompatible stays open with that block held. Boxes and flags as above.
void ReadInputFileFormat(HeaderFile &file, const QString &fileName, bool silent, platform::RiffHeader &riff,
                         platform::FormatRecord &format);

// A damaged or non-PCM header: HeaderError True; the WrongHeader box unless
// silent or switched off (ShowHeaderWarning False); after the box the busy
// pointer is set and the main window repaints at once.
void ReportWrongHeader(const QString &message, bool silent);

// A PCM file the conversion cannot take. During the refresh after a run
// (PostProcessRefresh) only NotCompatibleFound = HideNonSupported. Else
// NotCompatibleFound True, then: silent, or a Yes to All or No to All
// standing, ends here; HideNonSupported answers No to All without a box;
// otherwise the NotCompatible box asks and its answer becomes
// NotCompatibleAnswer (None when it was closed without a button), the busy
// pointer is set and pending events run.
void ReportNotCompatible(const QString &message, bool silent);

} // namespace shared
