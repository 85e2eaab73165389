#pragma once
// Shows a file name or path on one line in a list. A line break is a legal
// character in a Linux file name; shown as it is, one name would take two
// rows and look like two files. The list's data keep the name as it is on
// disk: only what is drawn changes.
//
// UI thread only.

#include <QStyledItemDelegate>

namespace shared {

// `text` with every line break (CR, LF, and the Unicode line and paragraph
// separators) replaced by a visible mark.
QString oneLineName(const QString &text);

class OneLineNames : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace shared
