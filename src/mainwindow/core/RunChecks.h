#pragma once
// Plain pieces of a processing run: output names, the disk-space test and
// its message, and the file operations around one conversion (the format
// tag test, putting back what earlier versions moved aside; deleting a file and
// the size test of a finished output are platform::deleteFile and
// platform::outputIsComplete).
//
// No widget and no box here; file operations return run-time error numbers
// (platform::Status) and honour the injected faults of FileFaults.

#include "platform/core/ErrorCode.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace mainwindow {

// The base name of an entry: its path less the last four characters, less
// everything up to its last "/".
QString baseName(const QString &entryPath);

// `workFolder` (ending in "/") followed by the naming pattern of
// `namingOption` (1 "XXX_YRN.wav", 2 "_YRN_XXX.wav", 3 "YRN_XXX.wav") with
// "XXX" replaced once by the base name.
QString BuildOutputName(const QString &entryPath, const QString &workFolder, int namingOption);

struct DiskSpaceInput {
    int64_t needed = 0;    // bytes the outputs need
    int64_t freeBytes = 0; // available bytes of the work folder's volume
    int64_t sumLen = 0;    // lengths of the deletable inputs on that volume
    int64_t maxLen = 0;    // the largest of them
    bool autoDelete = false;
};

// Missing bytes, or nothing when the outputs fit. With AutoDelete each input
// is deleted after its conversion, so all but the largest input's room counts.
std::optional<int64_t> missingDiskBytes(const DiskSpaceInput &in);

// The missing size in MB for the message: one decimal, halves to even, no
// trailing zero, the interface language's decimal mark ("12", "12.2", "1,9").
QString formatMissingMegabytes(int64_t missingBytes);

// The disk-space message: text 182, `volumeRoot` glued on, text 238, the MB
// figure, text 169, ".", then the advice lines (text 233 only without
// AutoDelete), lines broken by CR LF.
QString diskSpaceMessage(const QString &volumeRoot, int64_t missingBytes, bool autoDelete);

// A size estimate as whole bytes, halves to even.
int64_t roundBytes(double bytes);

// The Windows read-only attribute, as this program maps it: the file's owner
// has no write permission (mode bit 0200 clear). It does not depend on who
// runs the program. A missing file is not read-only.
bool hasReadOnlyAttribute(const QString &path);

// The length of `path` in bytes; 0 when it is missing or no file.
int64_t fileLength(const QString &path);

// The format tag of the file's format record (bytes 20-21); nothing when the
// file cannot be opened or read.
std::optional<int16_t> readFormatTag(const QString &path);

// Outputs that an earlier version of the program moved aside for the time of
// their conversion ("NAME.<8 hexadecimal digits>.old", NAME an output name
// of one of the naming patterns) and left there when it was killed: each
// that nobody holds goes back under its name in `workFolder` when that name
// is free. Returns how many went back.
int putBackSetAsideOutputs(const QString &workFolder);

} // namespace mainwindow
