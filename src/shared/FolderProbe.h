#pragma once
// The probe of a folder the user has just chosen in a folder chooser: the
// work folder of the configuration dialog and the search folder of the
// playlist wizard both list it once, so that a drive without a disk, an
// unreachable share or a folder that has gone is found at once rather than
// at the first conversion or search.
//
// A failed listing is answered by its error number, in boxes titled text 213
// "Access failure" and owned by `owner`:
//   - 71 (no disk) and 76 (path not found): text 212 "Insert a disk in the
//     drive and close the door.", OK and Cancel; OK lists again, Cancel asks
//     for another folder;
//   - 68 (device unavailable): text 214, OK; another folder;
//   - anything else: text 215 "Drive not available.", stop icon; another
//     folder.
// The caller then puts its folder box back and opens the chooser again.
//
// UI thread only.

#include <QString>

class QWidget;

namespace shared {

enum class FolderProbeResult {
    Reachable,   // the folder could be listed
    ChooseAgain, // the user is to choose another folder
};

FolderProbeResult ProbeChosenFolder(QWidget *owner, const QString &folder);

} // namespace shared
