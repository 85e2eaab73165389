#pragma once
// Finds the status bar messages a window cannot show whole: QStatusBar draws
// its message on one line between 6 pixels from its left edge and 12 from
// its right (less a size grip or permanent widgets, which the program's
// windows do not use), and cuts what lies beyond. The counterpart of
// clippedTexts (TextFit.h) for the one text no child widget holds.

#include <QStringList>

class QWidget;

namespace testsupport {

// One line per message that does not fit, in clippedTexts' form:
// "QStatusBar [objectName]: "text" needs WxH, has wxh".
QStringList clippedStatusMessages(QWidget *root);

} // namespace testsupport
