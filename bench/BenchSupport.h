#pragma once
// What the benchmarks that drive the real windows share: a generated wave
// file and the options of a main window that touches nothing of the user's.

#include "mainwindow/Main.h"

#include <QByteArray>

namespace benchsupport {

inline void putU16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void putU32(QByteArray &b, quint32 v)
{
    putU16(b, quint16(v & 0xFFFF));
    putU16(b, quint16(v >> 16));
}

// A stereo 16-bit 44.1 kHz wave file of `dataBytes` bytes of silence.
inline QByteArray wave(int dataBytes)
{
    QByteArray b("RIFF");
    putU32(b, quint32(36 + dataBytes));
    b.append("WAVEfmt ");
    putU32(b, 16);
    putU16(b, 1);
    putU16(b, 2);
    putU32(b, 44100);
    putU32(b, 176400);
    putU16(b, 4);
    putU16(b, 16);
    b.append("data");
    putU32(b, quint32(dataBytes));
    b.append(QByteArray(dataBytes, '\0'));
    return b;
}

// A main window that registers no file type and never quits the program.
inline mainwindow::MainOptions mainOptions()
{
    mainwindow::MainOptions options;
    options.arguments = QStringList{QStringLiteral("sonvarik")};
    options.registerFileType = [](const platform::FileTypeRegistration &) {};
    options.quit = [] {};
    return options;
}

} // namespace benchsupport
