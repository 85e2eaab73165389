// The file list's column fit: every column as wide as its widest row drawn
// by the list (tick box, margins), never narrower than its header, over
// every row of a large folder.

#include "BrowserKit.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The widths the list's own fit gives when it measures every row.
std::vector<int> listsOwnFit(QTreeWidget &list)
{
    list.header()->setResizeContentsPrecision(-1);
    std::vector<int> widths;
    for (int c = 0; c < list.columnCount(); ++c) {
        list.resizeColumnToContents(c);
        widths.push_back(list.columnWidth(c));
    }
    return widths;
}

TEST(FileListColumns, EveryColumnFitsItsWidestRowAndItsHeader)
{
    QWidget window;
    window.setFont(QFont(QStringLiteral("DejaVu Sans"), 3)); // header minimums out of the way
    auto *list = new QTreeWidget(&window);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Size"), QStringLiteral("A rather long header")});
    // 1,500 rows: the widest in the middle, far from the rows on view, and
    // texts of nearly equal width.
    for (int i = 0; i < 1500; ++i) {
        auto *row = new QTreeWidgetItem(list);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setText(0, i == 777 ? QStringLiteral("a much, much longer file name [live].wav")
                                 : QStringLiteral("track %1.wav").arg(i, 5, 10, QLatin1Char('0')));
        row->setText(1, i % 2 ? QStringLiteral("    1.0 MB") : QStringLiteral("   11.1 MB"));
        row->setText(2, QStringLiteral("x"));
    }
    window.resize(400, 300);
    list->resize(380, 280);
    window.show();

    QTreeWidget reference;
    reference.setColumnCount(3);
    reference.setFont(list->font());
    reference.setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Size"), QStringLiteral("A rather long header")});
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        reference.addTopLevelItem(list->topLevelItem(i)->clone());
    reference.resize(380, 280);
    reference.show();
    const std::vector<int> expected = listsOwnFit(reference);

    mainwindow::AdjustColListView(list, &window);
    for (int c = 0; c < 3; ++c) {
        const int headerMinimum = window.fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 12;
        EXPECT_EQ(list->columnWidth(c), std::max(expected[size_t(c)], headerMinimum)) << c;
    }
    // The header decides the third column.
    EXPECT_GT(list->columnWidth(2), list->fontMetrics().horizontalAdvance(QStringLiteral("x")) + 20);
}

TEST(FileListColumns, AnEmptyListTakesItsHeaders)
{
    QWidget window;
    auto *list = new QTreeWidget(&window);
    list->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Track time")});
    window.show();
    mainwindow::AdjustColListView(list, &window);
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(list->columnWidth(c),
                  window.fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 12);
}

} // namespace
