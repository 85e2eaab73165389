#pragma once
// The output panel of the main window: the three output choices and the
// playlist's total time and estimated output size.
//
// The choices' list positions are what the conversion reads (ChannelInfo 0
// stereo, 1 mono; OutputSampleRate 0 = 44100, 1 = 22050, 2 = 11025 Hz;
// OutputBitResolution 0 = 16, 1 = 8 bits); the estimate reads their selected
// texts. Any change of a choice's selected entry, by the user or by the
// program, refreshes the panel.
//
// UI thread only.

#include <QObject>

#include <cstdint>

class QComboBox;

namespace mainwindow {

class WorkArea;

class OutputPanel : public QObject {
    Q_OBJECT
public:
    explicit OutputPanel(WorkArea &area);

    // Bytes per second of the chosen output format (0 when a choice's text
    // is none of its entries).
    int64_t outputByteRate() const;
    // Estimated bytes a run writes for the playlist lasting `seconds`: the
    // byte rate times the seconds plus 44 header bytes per entry.
    double ComputeOutputSize(double seconds) const;
    // Refreshes the size caption and the four tool tips from PlaylistSeconds;
    // nothing for an empty playlist.
    void UpdateOutputInfo();

    void ChannelInfo_Click();
    void OutputSampleRate_Click();
    void OutputBitResolution_Click();
    // The click of one of the three lists; `index` -1 (a list being emptied)
    // is ignored.
    void listClicked(QComboBox &list, int index);

private:
    WorkArea &m_area;
};

} // namespace mainwindow
