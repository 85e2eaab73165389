/*
 * Turns the three format choices and the playlist's total seconds into the size caption and the
 * tool tips beside it. A change in a list arrives at listClicked(), which picks the handler of
 * that list, and the three handlers all end in UpdateOutputInfo(). The seconds are not computed
 * here: they are read from PlaylistEditor::PlaylistSeconds, so that must be up to date before a
 * refresh.
 */
#include "mainwindow/OutputPanel.h"

#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/OutputSize.h"
#include "mainwindow/core/WaveInfo.h"
#include "shared/WindowTexts.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace mainwindow {

namespace txt = shared::txt;

OutputPanel::OutputPanel(WorkArea &area)
    : m_area(area)
{}

// The lists show translated words, so the current language's texts for mono and stereo go along
// for the comparison.
int64_t OutputPanel::outputByteRate() const
{
    const MainView &v = m_area.view();
    return mainwindow::outputByteRate(v.ChannelInfo->currentText(), v.OutputSampleRate->currentText(),
                                      v.OutputBitResolution->currentText(), shared::GetLocalString(txt::Mono),
                                      shared::GetLocalString(txt::Stereo));
}

// The entry count matters because each output file has its own header: at 176400 bytes per second,
// 60 seconds in two entries give 10584000 + 88 bytes.
double OutputPanel::ComputeOutputSize(double seconds) const
{
    return mainwindow::ComputeOutputSize(seconds, outputByteRate(), m_area.view().JobList->count());
}

void OutputPanel::UpdateOutputInfo()
{
    const MainView &v = m_area.view();
    // With no entries the labels keep the "not available" text that PlaylistEditor sets.
    if (v.JobList->count() == 0)
        return;
    const double seconds = m_area.playlist().PlaylistSeconds;
    const double size = ComputeOutputSize(seconds);

    int unitText = txt::Megabytes;
    shared::textTag(v.OutFileSize_Value, unitText);
    const QString caption = formatTenths(megabyteTenths(size)) + shared::GetLocalString(unitText);
    v.OutFileSize_Value->setText(caption);

    const QString time = formatSecondsTenths(seconds) + shared::GetLocalString(txt::SecondsUnit);
    v.TotalDuration->setToolTip(time);
    v.TotalDuration_Value->setToolTip(time);

    // A size too big for a byte count shows the megabyte caption in the tool tip instead.
    QString bytes = FormatByteCount(size);
    if (bytes == TooBigText)
        bytes = caption;
    v.OutFileSize->setToolTip(bytes);
    v.OutFileSize_Value->setToolTip(bytes);
}

void OutputPanel::ChannelInfo_Click()
{
    UpdateOutputInfo();
}

void OutputPanel::OutputSampleRate_Click()
{
    UpdateOutputInfo();
}

void OutputPanel::OutputBitResolution_Click()
{
    UpdateOutputInfo();
}

void OutputPanel::listClicked(QComboBox &list, int index)
{
    if (index < 0)
        return;
    const MainView &v = m_area.view();
    // The list is recognised by its address, not its content; a list other than these three is
    // ignored.
    if (&list == v.ChannelInfo)
        ChannelInfo_Click();
    else if (&list == v.OutputSampleRate)
        OutputSampleRate_Click();
    else if (&list == v.OutputBitResolution)
        OutputBitResolution_Click();
}

} // namespace mainwindow
