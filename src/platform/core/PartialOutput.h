#pragma once
// The one temporary file an output is written through, so that a file under
// the output's name is always a whole conversion, and the old file under
// that name stays until the new one replaces it.
//
// The file lies in the output's own folder (a rename can then put it in the
// output's place) and is named after the output, hidden: "song_YRN.wav" is
// written as ".song_YRN.wav.partial", so that a user who finds one left by
// a killed program can tell what it was. A name that would pass the 255
// bytes of a file name keeps the start of the output's name and a tag made
// from all of it ("~" and 16 hexadecimal digits), so two outputs never
// share one. commit() renames the file over the output once it is whole;
// until then the destructor removes it, whatever ended the work early. The
// output's old file is never touched before that rename.
//
// While it exists the file is held (HeldTemporaryFile) and recorded in a
// record file of its own in the user's record folder (partialRecordFolder()),
// held as long: its path, device, inode and birth time, and the output it
// is for. A killed process's holds go with it, so a record nobody holds
// names a file that no running program is writing.
//
// Two conversions of one output: the name is the same for both, and a
// partial that a running process holds is never removed or replaced. The
// second one finds it held (writtenElsewhere()) and is refused; the first
// ends whole. A file of that name that nobody holds is replaced only when
// a record proves it a leftover of ours; any other file of that name (the
// user's own) is left alone and the partial takes the next name
// (".song_YRN.wav.1.partial", ...).
//
// UI thread or any single thread; the writer opens path() itself.

#include "platform/core/ErrorCode.h"
#include "platform/core/HeldTemporaryFile.h"

#include <QFile>
#include <QString>

#include <cstdint>

namespace platform {

// A file of ours that only a killed program leaves behind: held while it
// lives and named in a record (partialRecordFolder()) that the next start
// reads (removeLeftoverPartialOutputs()). The kind says what the file is,
// and so what its name must look like for that start to remove it.
// Move-only; its destructor lets the file go (it stays on disk).
class RecordedFile {
public:
    enum class Kind {
        Partial,   // an output's partial (".NAME.partial", ".NAME.N.partial")
        AudioTest, // the preview's test result ("Preview.wav")
        Save,      // a whole-file save's temporary file (".NAME.XXXXXXXX.save")
    };

    RecordedFile() = default;
    ~RecordedFile();
    RecordedFile(RecordedFile &&other) noexcept;
    RecordedFile &operator=(RecordedFile &&other) noexcept;
    RecordedFile(const RecordedFile &) = delete;
    RecordedFile &operator=(const RecordedFile &) = delete;

    // Creates `path` exclusively (mode 0666 less the umask, or `mode`),
    // holds it and records it as being written for `finalPath`. The file is
    // made even when no record can be written (the work does not depend on
    // it). EEXIST gives error 58.
    static Status create(Kind kind, const QString &path, const QString &finalPath, RecordedFile &made, int mode = 0666);
    // create() of a new file of kind Save beside `finalPath`, named after
    // it: ".<name>.<8 hexadecimal digits>.save", shortened to fit a file
    // name; a name taken only costs another try.
    static Status createSaveFile(const QString &finalPath, RecordedFile &made, int mode);
    // Holds and records the existing file `path`; holds nothing when it
    // cannot be opened.
    static RecordedFile adopt(Kind kind, const QString &path);

    bool held() const { return m_hold.held(); }
    const QString &path() const { return m_path; }
    // Removes the file when it is still the very file recorded, then the
    // record. True when the file is gone.
    bool remove();
    // The file is no longer a temporary one (renamed into its place): the
    // record goes, the file stays.
    void release();

private:
    QString m_path;
    HeldTemporaryFile m_hold;
    QString m_record;
    HeldTemporaryFile m_recordHold;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};

class PartialOutput {
public:
    // Chooses the partial's name (see above); creates nothing.
    explicit PartialOutput(QString finalPath);
    ~PartialOutput();
    PartialOutput(const PartialOutput &) = delete;
    PartialOutput &operator=(const PartialOutput &) = delete;

    // The first name of a partial for the output `finalPath`: "<folder>/.<name>.partial",
    // shortened to fit a file name.
    static QString pathFor(const QString &finalPath);

    // True when a running process held the partial of this output when its
    // name was chosen: another conversion is writing the output now.
    bool writtenElsewhere() const { return m_elsewhere; }

    // Creates an empty file, exclusively, mode 0666 less the umask. A
    // leftover of a killed run of ours (by its record, held by nobody) is
    // removed first. Refused with 70 when a running process holds the file
    // (writtenElsewhere() is then true), with 58 when a file of that name
    // is not ours.
    Status create();
    // Puts the file in the output's place (replacing it, keeping its
    // permission bits); afterwards the destructor leaves it alone. Asks the
    // fault seam (Rename, on path()) first.
    Status commit();
    // Removes the file now (an early end). The output is not touched.
    void discard();

    const QString &path() const { return m_path; }
    const QString &finalPath() const { return m_final; }

private:
    QString m_final;
    QString m_path;
    bool m_elsewhere = false;
    RecordedFile m_file;
};

// The folder of the records: "$XDG_STATE_HOME/Sonvarik/partial", or
// "$HOME/.local/state/Sonvarik/partial" when XDG_STATE_HOME is not set. It
// lasts across a restart, as the partial files do.
QString partialRecordFolder();

// Removes the files that killed programs left (partials, audio test
// results, saves' temporary files), by the records in `recordFolder` that
// nobody holds. A file is removed only when it is the very file recorded (a
// regular file of the user's, same path, device, inode and, where the file
// system keeps it, birth time), named as its kind is, and nobody holds it.
// A record goes with its file, or when that file is gone or another file
// took its name; a record whose file cannot be judged now (held by another
// process, its folder gone or renamed) stays for a later start. A record
// that cannot be read goes. Returns how many files were removed.
int removeLeftoverPartialOutputs(const QString &recordFolder = partialRecordFolder());

// Reserves room for `bytes` bytes of `file` (open for writing) without
// changing its size: a full disk is found before any work, and the writes
// that follow land in blocks that are already allocated. A file system that
// cannot reserve is not an error.
Status reserveFileSpace(QFile &file, int64_t bytes);

// Sets the size of `file` (open for writing) to `bytes`.
Status truncateFile(QFile &file, int64_t bytes);

} // namespace platform
