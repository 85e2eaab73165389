#pragma once
// Shows the file names or paths of a list as every name is shown
// (oneLineName): one row each, control characters made visible. A line break
// is a legal character in a Linux file name; shown as it is, one name would
// take two rows and look like two files. The list's data keep the name as it
// is on disk: only what is drawn changes.
//
// UI thread only.

#include "shared/core/OneLineName.h"

#include <QStyledItemDelegate>

namespace shared {

class OneLineNames : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace shared
