#pragma once
// Outputs that a conversion refuses before any work, each told in words that
// name the file instead of a run-time error's description: a name the
// system cannot take, the input itself (by device and inode: another
// spelling, a symbolic or a hard link), a folder, a folder that does not
// exist. Nothing is opened, created or deleted by the checks.
//
// Any thread; they only ask the system about the paths.

#include <QString>

#include <optional>

namespace engine {

struct OutputRefusal {
    int error = 0; // the run-time error number the refusal stands for
    int text = 0;  // the string-table number of its words
    QString named; // the file the words name
};

// What refuses `output` as the output of `input`, checked in this order: a
// name too long (52, text 409), the input itself (75, text 410), a folder
// (75, text 412). Nothing when the output can be tried.
std::optional<OutputRefusal> refusedOutput(const QString &input, const QString &output);

// A refusal when the folder that is to hold `output` does not exist or is no
// folder (76, text 411); nothing otherwise.
std::optional<OutputRefusal> missingOutputFolder(const QString &output);

// The words of a refusal in the interface language: its text, a blank line,
// then the file it names.
QString refusalWords(const OutputRefusal &refusal);

} // namespace engine
