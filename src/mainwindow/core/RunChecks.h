#pragma once
// Plain pieces of a processing run: output names and the disk-space test.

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
    int64_t needed = 0;   // bytes the outputs need
    int64_t freeBytes = 0; // available bytes of the work folder's volume
    int64_t sumLen = 0;   // lengths of the deletable inputs on that volume
    int64_t maxLen = 0;   // the largest of them
    bool autoDelete = false;
};

// Missing bytes, or nothing when the outputs fit. With AutoDelete each input
// is deleted after its conversion, so all but the largest input's room counts.
std::optional<int64_t> missingDiskBytes(const DiskSpaceInput &in);

// The missing size in MB for the message: one decimal, halves to even, no
// trailing zero, the locale's decimal mark ("12", "12.2", "1,9").
QString formatMissingMegabytes(int64_t missingBytes);

} // namespace mainwindow
