#include "shared/HeaderCheck.h"

#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/ReadOnlyFile.h"
#include "platform/core/RiffWalk.h"
#include "shared/HeaderBoxes.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"
#include "shared/core/HeaderTests.h"

#include <QCoreApplication>
#include <QWidget>

namespace shared {

void ReadInputFileFormat(const QString &fileName, bool silent, Asker &asker)
{
    Declare &d = declare();
    d.HeaderError = false;
    d.NotCompatibleFound = false;

    platform::ReadOnlyFile file;

    // A declined retry would leave both flags False and list a file that
    // could not be read: it counts as damaged instead, without another box.
    auto declined = [&](const RetryResult &r) {
        if (r.outcome != RetryOutcome::GaveUp)
            return false;
        file.close();
        d.HeaderError = true;
        d.NotCompatibleFound = false;
        return true;
    };
    // One read of a record; a read that failed and was reported leaves the
    // record's bytes empty, so its fields read as zero.
    auto readRecord = [&](int64_t position, int64_t bytes, QByteArray &out) {
        return runWithRetry(
            rows::ReadInputFileFormat, [&] { return file.readAt(position, bytes, out).error; }, asker);
    };

    if (declined(runWithRetry(
            rows::ReadInputFileFormat, [&] { return file.open(fileName).error; }, asker)))
        return;

    QByteArray raw;
    if (declined(readRecord(0, platform::RiffHeaderBytes, raw)))
        return;
    if (const int text = riffHeaderFault(platform::parseRiffHeader(raw))) {
        file.close();
        ReportWrongHeader(headerMessage(text, fileName), silent);
        return;
    }

    if (declined(readRecord(platform::RiffHeaderBytes, platform::FormatRecordBytes, raw)))
        return;
    file.close();
    const platform::FormatRecord format = platform::parseFormatRecord(raw);
    if (const int text = formatTagFault(format)) {
        ReportWrongHeader(headerMessage(text, fileName), silent);
        return;
    }
    if (const int text = karaokeFormatFault(format))
        ReportNotCompatible(headerMessage(text, fileName), silent);
}

void ReadInputFileFormat(HeaderFile &file, const QString &fileName, bool silent, platform::RiffHeader &riff,
                         platform::FormatRecord &format)
{
    Declare &d = declare();
    d.HeaderError = false;
    d.NotCompatibleFound = false;

    // As above, but the records come from the block the first read of the
    // open file holds, and the file stays open for its caller unless the
    // header is damaged.
    auto declined = [&] {
        file.close();
        d.HeaderError = true;
        d.NotCompatibleFound = false;
    };
    // One record; a read that failed and was reported leaves its bytes
    // empty, so its fields read as zero.
    auto readRecord = [&](int64_t position, int64_t bytes, QByteArray &out) {
        file.read(position, bytes, out);
        return !file.declined();
    };

    // After an open that failed and was reported the check goes on: the
    // first read fails too, with its own box.
    if (file.open(fileName, rows::ReadInputFileFormat).outcome == RetryOutcome::GaveUp)
        return declined();

    QByteArray raw;
    if (!readRecord(0, platform::RiffHeaderBytes, raw))
        return declined();
    const auto damaged = [&](int text) {
        file.close();
        ReportWrongHeader(headerMessage(text, fileName), silent);
    };
    riff = platform::parseRiffHeader(raw);
    if (const int text = riffHeaderFault(riff))
        return damaged(text);
    if (!readRecord(platform::RiffHeaderBytes, platform::FormatRecordBytes, raw))
        return declined();
    format = platform::parseFormatRecord(raw);
    if (const int text = formatTagFault(format))
        return damaged(text);
    if (const int text = karaokeFormatFault(format))
        ReportNotCompatible(headerMessage(text, fileName), silent);
}

void ReportWrongHeader(const QString &message, bool silent)
{
    Declare &d = declare();
    d.HeaderError = true;
    if (silent || !d.ShowHeaderWarning)
        return;
    d.WrongHeaderText = message;
    {
        WrongHeader box(shared::windows().MainWindow);
        platform::execDialog(box);
    }
    platform::setBusyPointer(true);
    if (QWidget *main = shared::windows().MainWindow)
        main->repaint();
}

void ReportNotCompatible(const QString &message, bool silent)
{
    Declare &d = declare();
    if (d.PostProcessRefresh) {
        d.NotCompatibleFound = d.HideNonSupported;
        return;
    }
    d.NotCompatibleFound = true;
    if (silent)
        return;
    if (isForAll(d.NotCompatibleAnswer))
        return;
    if (d.HideNonSupported) {
        d.NotCompatibleAnswer = QuestionAnswer::NoToAll;
        return;
    }
    d.NotCompatibleText = message;
    {
        NotCompatible box(shared::windows().MainWindow);
        platform::execDialog(box);
        d.NotCompatibleAnswer = box.answer();
    }
    platform::setBusyPointer(true);
    QCoreApplication::processEvents();
}

} // namespace shared
