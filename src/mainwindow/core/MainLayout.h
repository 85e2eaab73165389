#pragma once
// The main window's geometry: the design rectangle of every control and the
// re-layout that follows the window's size.
//
// The design rectangles are kept here once, in twips: the window places its
// controls from them when it is built, and the re-layout scales them. Both
// work on the client area below the menu bar (9480 x 6510 twips, 632 x 434
// pixels at 15 twips per pixel); every rectangle is relative to its control's
// container (the area, a frame, or the frame inside the playlist frame).
//
// layoutMain() is a pure function: the area's size in pixels in, every
// control's rectangle in pixels out. It applies the rules in their fixed
// order in floating point; each value a rule writes is snapped to whole
// pixels (nearest, halves to even) as a control would snap it, and a later
// rule that reads it reads the snapped value back. Widths and horizontal
// positions grow with the area's width, the playlist frame with its height,
// the browser frames take the height that remains, the bottom frames keep
// their distance from the bottom edge, and picture buttons keep their size
// while their centres move in proportion. The status bar is no part of it:
// it keeps to the area's bottom edge at full width by itself.

#include <array>
#include <cstddef>

namespace mainwindow {

// The controls the layout places, in the order the window builds them.
enum class MainCtl {
    DriveFrame,
    DriveList,
    FolderFrame,
    FolderList,
    FileFrame,
    FileList,
    NoWaveFile,
    TagAll,
    ProgressBar,
    PlaySelection0,
    PlaySelection1,
    JobFrame,
    OutInfoFrame,
    TotalDuration,
    TotalDuration_Value,
    OutFileSize,
    OutFileSize_Value,
    ChannelInfo,
    OutputSampleRate,
    OutputBitResolution,
    JobList,
    NoJobFile,
    UnSelect,
    EmptyList,
    Preview,
    JukeBox_Cmd,
    ExecFrame,
    Config_Cmd,
    Start,
    MainFrame,
    About_Cmd,
    Quit,
    StatusBar,
};

inline constexpr std::size_t MainCtlCount = std::size_t(MainCtl::StatusBar) + 1;

// The container of the controls that stand on the client area itself.
inline constexpr MainCtl MainCtlArea = MainCtl(-1);

// What the window builds for each control.
enum class CtlKind {
    Frame,    // a group box, its caption the text `tag`
    DropDown, // a drop-down list
    List,     // a list of lines
    Tree,     // a list with columns
    TextBox,  // a read-only notice
    Button,   // a picture button, its tool tip the text `tag`
    Progress, // the scan's progress bar
    Label,    // a caption, the text `tag`
    Value,    // a figure the window writes; `tag` (if any) its unit
    StatusBar,
};

// The control table: how the window builds each control of the design
// table, in MainCtl order (which is the order of building, so of drawing).
struct MainCtlSpec {
    CtlKind kind;
    const char *name;              // object name
    MainCtl container;             // the control it stands in, or MainCtlArea
    int tag = 0;                   // text number (0: none)
    const char *picture = nullptr; // a button's pictures, :/buttons/<picture>_up.png ...
};

const MainCtlSpec &controlSpec(MainCtl control);

// The design client area, in twips and in pixels.
inline constexpr int DesignAreaWidthTwips = 9480;
inline constexpr int DesignAreaHeightTwips = 6510;
inline constexpr int DesignAreaWidth = 632;
inline constexpr int DesignAreaHeight = 434;

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

using MainRects = std::array<PixelRect, MainCtlCount>;

// The design rectangle of `control`, in twips, relative to its container.
TwipsRect designRect(MainCtl control);

// The design rectangles in pixels, with the two notices moved over the lists
// they cover: NoWaveFile takes FileList's top and height, NoJobFile
// JobList's. This is where the window's load leaves every control.
MainRects initialRects();

// Every control's rectangle for a client area of `widthPx` x `heightPx`.
// The status bar's entry is its design rectangle, untouched.
MainRects layoutMain(int widthPx, int heightPx);

} // namespace mainwindow
