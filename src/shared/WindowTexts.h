#pragma once
// The window-text convention: every control that shows a text keeps the
// text's number in its dynamic property "Tag" (decimal, as an int or a
// string); no interface text is written into a window's design. When a window
// loads, or after the language changes, ApplyWindowTexts() fetches every
// text by number in the current language.
//
// UI thread only.

#include <QString>

class QObject;
class QWidget;

namespace shared {

// The name of the dynamic property that holds a control's text number.
inline constexpr char kTagProperty[] = "Tag";

// The dynamic property that marks a picture button when it is not a
// controls::GraphicButton (which is recognised by its class).
inline constexpr char kPictureButtonProperty[] = "pictureButton";

// Stores `number` in the Tag of `object`.
void setTextTag(QObject *object, int number);

// The text number in the Tag of `object`; false when it has none or the Tag
// is not a whole number.
bool textTag(const QObject *object, int &number);

// Applies the texts of `window` and of every control and action inside it
// that has a Tag:
//   - the window's own caption: " " + the text;
//   - a picture button (controls::GraphicButton, or a widget whose
//     "pictureButton" property is true): the text as its tool tip;
//   - labels, buttons, check boxes, option buttons: their text; frames
//     (QGroupBox) and menus: their title; actions: their text;
//   - any other widget with a writable "Caption" or "text" property: that
//     property.
// A number without a text gives "[X]".
void ApplyWindowTexts(QWidget *window);

} // namespace shared
