#pragma once
// Saving a whole file by temporary file and rename.
//
// The bytes go to a temporary file beside `path`, which replaces the old
// file only when every byte was written and flushed. On any failure the old
// file is unchanged and no temporary file is left. Every open, block write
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

} // namespace platform
