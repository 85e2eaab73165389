#pragma once
// Helpers shared by the test suites.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace testsupport {

// Creates the private HOME and XDG folders and sets the environment, the
// C.UTF-8 locale included (called by the common main() before QApplication
// exists). Returns the HOME path.
QByteArray prepareEnvironment();

// Writes `bytes` to `path`, creating the folders; returns success.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// A canonical 44-byte PCM wave header followed by `data`: the default
// testsupport::WaveSpec with these fields.
QByteArray makeWave(int channels, int sampleRate, int bits, const QByteArray &data);

// Little-endian helpers for building fixtures by hand.
void putU16(QByteArray &b, uint16_t v);
void putU32(QByteArray &b, uint32_t v);

} // namespace testsupport
