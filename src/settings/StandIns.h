#pragma once
// Temporary stand-ins for shared services that other parts of the program
// provide. Each is replaced by the real function once that part is merged;
// keep them minimal and private to this folder.

#include <QString>

#include <vector>

class QWidget;

namespace settings::standin {

// The temporary folder with a trailing "/": TEMP, else TMP, else the system
// temporary folder.
QString GetTempFolder();

// Creates a new, empty, owner-only file named `prefix` + a unique part in
// `folder` (exclusive creation). Returns its full path, or "" on failure.
QString createUniqueFile(const QString &folder, const QString &prefix);

// Plays a system sound kind (1 = SystemAsterisk) without waiting; here it is
// only recorded.
void PlaySystemSound(int kind);
std::vector<int> &playedSystemSounds();

// With TahomaInstalled False, sets the family "MS Sans Serif" on every
// control of `window`, keeping sizes and weights.
void ApplyFallbackFont(QWidget &window);

} // namespace settings::standin
