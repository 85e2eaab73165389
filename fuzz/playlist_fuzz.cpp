// The playlist decoder over any bytes: decoding what it decoded, encoded
// again, gives the same list.

#include "FuzzCheck.h"

#include "mainwindow/core/PlaylistFile.h"

#include <cstdint>

using mainwindow::DecodedPlaylist;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DecodedPlaylist first =
        mainwindow::decodePlaylist(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (first.header != DecodedPlaylist::Header::Ok) {
        FUZZ_CHECK(first.entries.isEmpty());
        return 0;
    }
    for (const QString &entry : first.entries)
        FUZZ_CHECK(!entry.isEmpty());

    // The entries as the playlist holds them: with the four characters of
    // their extension, which the file leaves out.
    QStringList paths;
    for (const QString &entry : first.entries)
        paths << entry + QStringLiteral(".wav");
    QByteArray encoded;
    FUZZ_CHECK(mainwindow::encodePlaylist(paths, encoded).ok());
    const DecodedPlaylist second = mainwindow::decodePlaylist(encoded);
    FUZZ_CHECK(second.header == DecodedPlaylist::Header::Ok);
    FUZZ_CHECK(!second.entryError);
    FUZZ_CHECK(second.entries == first.entries);
    return 0;
}
