#pragma once
// The message-box style numbers and answer codes, as the Windows message box
// knows them. Code without widgets names a box's style and reads its answer
// with these; the box itself is shown by the widget layer (MessageBox) or by
// whatever Asker a caller hands in.

namespace platform {

// Style numbers, added together: the buttons, one picture and the default
// button.
namespace mb {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Stop = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

// The buttons of a style, without its picture and default button.
constexpr int buttons(int style)
{
    return style & 0xF;
}
} // namespace mb

// Answer codes.
namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace answer

// The answer Escape or the close box gives for a style: No in a Yes/No box,
// Cancel where there is a Cancel button, else the first button's answer.
int escapeAnswer(int style);

} // namespace platform
