#pragma once
// The one temporary file an output is written through, so that a file under
// the output's name is always a whole conversion.
//
// The file lies in the output's own folder (a rename can then put it in the
// output's place) and is named after the output, hidden: "song_YRN.wav" is
// written as ".song_YRN.wav.partial", so that a user who finds one left by
// a killed program can tell what it was. create() removes such a leftover
// and makes the file anew, exclusively; commit() renames it over the output
// once it is whole; until then the destructor removes it, whatever ended the
// work early. Only a killed process leaves it behind: the next conversion of
// the same output replaces it, and the program's next start removes it
// (removeLeftoverPartialOutputs()).
//
// For that start to find it and know it for ours, the file is held while it
// exists (HeldTemporaryFile) and recorded in a record file of its own in
// the user's record folder (partialRecordFolder()), held as long: its path,
// device, inode and birth time. A killed process's holds go with it, so a
// record nobody holds names a file that no running program is writing.
//
// UI thread or any single thread; the writer opens path() itself.

#include "platform/core/ErrorCode.h"
#include "platform/core/HeldTemporaryFile.h"

#include <QFile>
#include <QString>

#include <cstdint>

namespace platform {

class PartialOutput {
public:
    explicit PartialOutput(QString finalPath);
    ~PartialOutput();
    PartialOutput(const PartialOutput &) = delete;
    PartialOutput &operator=(const PartialOutput &) = delete;

    // "<folder>/.<name>.partial" for the output `finalPath`.
    static QString pathFor(const QString &finalPath);

    // Removes a leftover of an earlier run and creates an empty file,
    // exclusively (never another file of that name), mode 0666 less the
    // umask.
    Status create();
    // Puts the file in the output's place (replacing it, keeping its
    // permission bits); afterwards the destructor leaves it alone. Asks the
    // fault seam (Rename, on path()) first.
    Status commit();
    // Removes the file now (an early end).
    void discard();

    const QString &path() const { return m_path; }
    const QString &finalPath() const { return m_final; }

private:
    void letGo();

    QString m_final;
    QString m_path;
    bool m_created = false;
    HeldTemporaryFile m_hold;
    QString m_record;
    HeldTemporaryFile m_recordHold;
};

// The folder of the records: "$XDG_STATE_HOME/Sonvarik/partial", or
// "$HOME/.local/state/Sonvarik/partial" when XDG_STATE_HOME is not set. It
// lasts across a restart, as the partial files do.
QString partialRecordFolder();

// Removes the partial files that killed programs left, by the records in
// `recordFolder` that nobody holds, and those records. A file is removed
// only when it is the very file recorded (a regular file of the user's, same
// path, device, inode and, where the file system keeps it, birth time) and
// nobody holds it; anything else under that name is left as it is. A record
// that cannot be read goes. Returns how many partial files were removed.
int removeLeftoverPartialOutputs(const QString &recordFolder = partialRecordFolder());

// Reserves room for `bytes` bytes of `file` (open for writing) without
// changing its size: a full disk is found before any work, and the writes
// that follow land in blocks that are already allocated. A file system that
// cannot reserve is not an error.
Status reserveFileSpace(QFile &file, int64_t bytes);

// Sets the size of `file` (open for writing) to `bytes`.
Status truncateFile(QFile &file, int64_t bytes);

} // namespace platform
