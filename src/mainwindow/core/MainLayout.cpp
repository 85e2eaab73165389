#include "mainwindow/core/MainLayout.h"

// Header-only conversions of platform/ (Qt Core types alone): the one
// twips-to-pixel rounding the program uses.
#include "platform/core/Twips.h"

namespace mainwindow {

namespace {

using C = MainCtl;

// Left, top, width, height in twips, in MainCtl order. Each figure of the
// playlist frame's information stands on a line of its own below its
// caption, and the playlist notice has room for its seven lines: side by
// side, "Playlist time : Not available" (and the French captions alone) did
// not fit.
constexpr TwipsRect Design[MainCtlCount] = {
    {120, 0, 3255, 735},     // DriveFrame
    {120, 240, 3015, 315},   // DriveList
    {120, 840, 3255, 1935},  // FolderFrame
    {120, 240, 3015, 1440},  // FolderList
    {3480, 0, 5895, 2775},   // FileFrame
    {120, 240, 5655, 1935},  // FileList
    {240, 600, 5415, 1455},  // NoWaveFile
    {240, 2280, 1095, 375},  // TagAll
    {1560, 2280, 2775, 375}, // ProgressBar
    {4560, 2280, 1095, 375}, // PlaySelection0
    {4560, 2280, 1095, 375}, // PlaySelection1
    {120, 2880, 9255, 2655}, // JobFrame
    {120, 240, 2535, 2295},  // OutInfoFrame
    {120, 120, 2295, 255},   // TotalDuration
    {240, 375, 2175, 255},   // TotalDuration_Value
    {120, 630, 2295, 255},   // OutFileSize
    {240, 885, 2175, 255},   // OutFileSize_Value
    {120, 1185, 2295, 315},  // ChannelInfo
    {120, 1530, 2295, 315},  // OutputSampleRate
    {120, 1875, 2295, 315},  // OutputBitResolution
    {2760, 240, 6375, 1815}, // JobList
    {2880, 330, 6135, 1695}, // NoJobFile
    {2880, 2160, 1455, 375}, // UnSelect
    {4440, 2160, 1455, 375}, // EmptyList
    {6000, 2160, 1455, 375}, // Preview
    {7560, 2160, 1455, 375}, // JukeBox_Cmd
    {120, 5640, 4575, 735},  // ExecFrame
    // The bottom row's buttons sit under their frames' captions, which a
    // frame draws above its border rather than across it.
    {480, 300, 1575, 375},   // Config_Cmd
    {2520, 300, 1575, 375},  // Start
    {4800, 5640, 4575, 735}, // MainFrame
    {480, 300, 1575, 375},   // About_Cmd
    {2520, 300, 1575, 375},  // Quit
    {0, 6255, 9480, 255},    // StatusBar
};

constexpr auto Area = MainCtlArea;
constexpr MainCtlSpec Specs[MainCtlCount] = {
    {CtlKind::Frame, "DriveFrame", Area, 101},
    {CtlKind::DropDown, "DriveList", C::DriveFrame},
    {CtlKind::Frame, "FolderFrame", Area, 102},
    {CtlKind::List, "FolderList", C::FolderFrame},
    {CtlKind::Frame, "FileFrame", Area, 110},
    {CtlKind::Tree, "FileList", C::FileFrame},
    {CtlKind::TextBox, "NoWaveFile", C::FileFrame},
    {CtlKind::Button, "TagAll", C::FileFrame, 127, "tagall"},
    {CtlKind::Progress, "ProgressBar", C::FileFrame},
    {CtlKind::Button, "PlaySelection(0)", C::FileFrame, 104, "play"},
    {CtlKind::Button, "PlaySelection(1)", C::FileFrame, 160, "stop"},
    {CtlKind::Frame, "JobFrame", Area, 126},
    {CtlKind::Frame, "OutInfoFrame", C::JobFrame},
    {CtlKind::Label, "TotalDuration", C::OutInfoFrame, 141},
    {CtlKind::Value, "TotalDuration_Value", C::OutInfoFrame},
    {CtlKind::Label, "OutFileSize", C::OutInfoFrame, 156},
    {CtlKind::Value, "OutFileSize_Value", C::OutInfoFrame, 169},
    {CtlKind::DropDown, "ChannelInfo", C::OutInfoFrame},
    {CtlKind::DropDown, "OutputSampleRate", C::OutInfoFrame},
    {CtlKind::DropDown, "OutputBitResolution", C::OutInfoFrame},
    {CtlKind::List, "JobList", C::JobFrame},
    {CtlKind::TextBox, "NoJobFile", C::JobFrame},
    {CtlKind::Button, "UnSelect", C::JobFrame, 117, "unselect"},
    {CtlKind::Button, "EmptyList", C::JobFrame, 140, "emptylist"},
    {CtlKind::Button, "Preview", C::JobFrame, 178, "preview"},
    {CtlKind::Button, "JukeBox_Cmd", C::JobFrame, 123, "jukebox"},
    {CtlKind::Frame, "ExecFrame", Area, 107},
    {CtlKind::Button, "Config_Cmd", C::ExecFrame, 112, "config"},
    {CtlKind::Button, "Start", C::ExecFrame, 179, "start"},
    {CtlKind::Frame, "MainFrame", Area, 228},
    {CtlKind::Button, "About_Cmd", C::MainFrame, 125, "about"},
    {CtlKind::Button, "Quit", C::MainFrame, 227, "quit"},
    {CtlKind::StatusBar, "StatusBar", Area},
};

const TwipsRect &d(C c)
{
    return Design[std::size_t(c)];
}

// The rules at work: the rectangles written so far, in pixels, read back
// in twips.
class Rules {
public:
    Rules(int widthPx, int heightPx)
        : m_rects(initialRects())
        , H(double(platform::pixelsToTwips(heightPx)))
        , RX(double(platform::pixelsToTwips(widthPx)) / DesignAreaWidthTwips)
        , RY(H / DesignAreaHeightTwips)
    {}

    // Read back, in twips.
    double left(C c) const { return px(c).left * double(platform::TwipsPerPixel); }
    double top(C c) const { return px(c).top * double(platform::TwipsPerPixel); }
    double width(C c) const { return px(c).width * double(platform::TwipsPerPixel); }
    double height(C c) const { return px(c).height * double(platform::TwipsPerPixel); }

    void setLeft(C c, double twips) { px(c).left = platform::twipsToPixels(twips); }
    void setTop(C c, double twips) { px(c).top = platform::twipsToPixels(twips); }
    void setWidth(C c, double twips) { px(c).width = platform::twipsToPixels(twips); }
    void setHeight(C c, double twips) { px(c).height = platform::twipsToPixels(twips); }

    void scaleLeft(C c) { setLeft(c, RX * d(c).left); }
    void scaleWidth(C c) { setWidth(c, RX * d(c).width); }
    void scaleLeftAndWidth(C c)
    {
        scaleLeft(c);
        scaleWidth(c);
    }
    // A picture button keeps its width; its centre moves to RX times its
    // design centre.
    void centre(C c) { setLeft(c, RX * d(c).left + (RX - 1.0) * width(c) / 2.0); }

    void apply();
    const MainRects &rects() const { return m_rects; }

private:
    PixelRect &px(C c) { return m_rects[std::size_t(c)]; }
    const PixelRect &px(C c) const { return m_rects[std::size_t(c)]; }

    MainRects m_rects;
    const double H;  // the area's height, twips
    const double RX; // width / design width
    const double RY; // height / design height
};

void Rules::apply()
{
    // Margins and offsets of the design.
    const double fileToJobOffset = d(C::JobFrame).top - d(C::FileFrame).height;
    const double execBottomOffset = DesignAreaHeightTwips - d(C::ExecFrame).top;
    const double mainBottomOffset = DesignAreaHeightTwips - d(C::MainFrame).top;
    const double restHeight =
        DesignAreaHeightTwips - fileToJobOffset - execBottomOffset - d(C::FileFrame).height - d(C::JobFrame).height;
    const double fileListBottom = d(C::FileFrame).height - d(C::FileList).height - d(C::FileList).top;
    const double folderListMargin = d(C::FolderFrame).height - d(C::FolderList).height;
    const double jobListBottom = d(C::JobFrame).height - d(C::JobList).height - d(C::JobList).top;
    const double outInfoMargin = d(C::JobFrame).height - d(C::OutInfoFrame).height;
    const auto fileFrameGap = [](C c) { return double(d(C::FileFrame).height - d(c).top); };
    const auto jobFrameGap = [](C c) { return double(d(C::JobFrame).height - d(c).top); };

    // The browser's frames and lists follow the width.
    scaleLeftAndWidth(C::DriveFrame);
    scaleWidth(C::DriveList);
    scaleLeftAndWidth(C::FolderFrame);
    scaleLeftAndWidth(C::FolderList);
    scaleLeftAndWidth(C::FileFrame);
    scaleLeftAndWidth(C::FileList);
    // The playlist frame follows the height.
    setHeight(C::JobFrame, RY * d(C::JobFrame).height);
    // The file frame takes what the playlist frame leaves.
    const double browserHeight = H - fileToJobOffset - execBottomOffset - restHeight - height(C::JobFrame);
    setHeight(C::FileFrame, browserHeight);
    setHeight(C::FileList, height(C::FileFrame) - top(C::FileList) - fileListBottom);
    // The folder frame's bottom stays level with the file frame's.
    setHeight(C::FolderFrame, browserHeight - top(C::FolderFrame) + top(C::DriveFrame));
    setHeight(C::FolderList, height(C::FolderFrame) - folderListMargin);
    // The playlist frame sits below the file frame.
    setTop(C::JobFrame, height(C::FileFrame) + fileToJobOffset);
    scaleLeftAndWidth(C::JobFrame);
    // The output figures' frame fills the playlist frame's height.
    scaleLeft(C::OutInfoFrame);
    setHeight(C::OutInfoFrame, height(C::JobFrame) - outInfoMargin);
    scaleWidth(C::OutInfoFrame);
    // The empty-folder notice covers the file list.
    setLeft(C::NoWaveFile, left(C::FileList));
    setHeight(C::NoWaveFile, height(C::FileList));
    setWidth(C::NoWaveFile, width(C::FileList));
    // The buttons under the file list keep their distance to its frame's
    // bottom; so does the progress bar.
    for (const C c : {C::TagAll, C::PlaySelection0, C::PlaySelection1}) {
        setTop(c, height(C::FileFrame) - fileFrameGap(c));
        centre(c);
    }
    setTop(C::ProgressBar, height(C::FileFrame) - fileFrameGap(C::ProgressBar));
    scaleLeftAndWidth(C::ProgressBar);
    scaleLeft(C::JobList);
    setHeight(C::JobList, height(C::JobFrame) - top(C::JobList) - jobListBottom);
    scaleWidth(C::JobList);
    // The empty-playlist notice covers the playlist.
    setLeft(C::NoJobFile, left(C::JobList));
    setHeight(C::NoJobFile, height(C::JobList));
    setWidth(C::NoJobFile, width(C::JobList));
    // The output figures keep their share of their frame's height.
    for (const C c : {C::TotalDuration, C::TotalDuration_Value, C::OutFileSize, C::OutFileSize_Value, C::ChannelInfo,
                      C::OutputSampleRate, C::OutputBitResolution}) {
        setTop(c, d(c).top * height(C::OutInfoFrame) / d(C::OutInfoFrame).height);
        scaleLeftAndWidth(c);
    }
    // The buttons under the playlist keep their distance to its frame's
    // bottom.
    for (const C c : {C::UnSelect, C::EmptyList, C::Preview, C::JukeBox_Cmd}) {
        setTop(c, height(C::JobFrame) - jobFrameGap(c));
        centre(c);
    }
    // The bottom frames keep their distance to the window's bottom, their
    // buttons centred.
    setTop(C::ExecFrame, H - execBottomOffset);
    scaleLeftAndWidth(C::ExecFrame);
    centre(C::Config_Cmd);
    centre(C::Start);
    setTop(C::MainFrame, H - mainBottomOffset);
    scaleLeftAndWidth(C::MainFrame);
    centre(C::About_Cmd);
    centre(C::Quit);
}

PixelRect toPixels(const TwipsRect &r)
{
    return {platform::twipsToPixels(r.left), platform::twipsToPixels(r.top), platform::twipsToPixels(r.width),
            platform::twipsToPixels(r.height)};
}

} // namespace

const MainCtlSpec &controlSpec(MainCtl control)
{
    return Specs[std::size_t(control)];
}

TwipsRect designRect(MainCtl control)
{
    return d(control);
}

MainRects initialRects()
{
    MainRects rects;
    for (std::size_t i = 0; i < MainCtlCount; ++i)
        rects[i] = toPixels(Design[i]);
    auto at = [&rects](C c) -> PixelRect & { return rects[std::size_t(c)]; };
    at(C::NoWaveFile).top = at(C::FileList).top;
    at(C::NoWaveFile).height = at(C::FileList).height;
    at(C::NoJobFile).top = at(C::JobList).top;
    at(C::NoJobFile).height = at(C::JobList).height;
    return rects;
}

MainRects layoutMain(int widthPx, int heightPx)
{
    Rules rules(widthPx, heightPx);
    rules.apply();
    return rules.rects();
}

} // namespace mainwindow
