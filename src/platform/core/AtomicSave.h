#pragma once
// Saving a whole file by temporary file and rename.
//
// The bytes go to a temporary file beside `path`, which replaces the old
// file only when every byte was written and flushed. On any failure the old
// file is unchanged and no temporary file is left; a kill half-way leaves
// one (".NAME.XXXXXXXX.save"), recorded, which the next start removes
// (platform::removeLeftoverPartialOutputs()). Every open, block write
// and rename asks the fault seam (FileFaults) first, so tests can make a
// save fail half-way.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The size of the blocks saveFileAtomically() writes; each block write is one
// operation for the fault seam.
inline constexpr qsizetype AtomicSaveBlockBytes = 512;

// Returns the run-time error number of the first failure (61 for a full disk).
Status saveFileAtomically(const QString &path, const QByteArray &bytes);

// Removes, in `folder`, the temporary files that saves of `fileName` by
// earlier versions of the program left when they were killed: `fileName`, a
// dot and six ASCII letters (such a save held no record), regular files of
// the user's that nobody holds. Returns how many were removed.
int removeLeftoverSaveTemporaries(const QString &folder, const QString &fileName);

} // namespace platform
