// The file list's column fit: every column as wide as its widest row drawn
// by the list (tick box, margins), never narrower than its header, over
// every row of a large folder.

#include "BrowserKit.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window holding a file list of 1,500 rows: the widest name in the
// middle, far from the rows on view, and texts of nearly equal width.
struct ListWindow {
    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);

    ListWindow()
    {
        list->setColumnCount(3);
        list->setHeaderLabels(
            {QStringLiteral("File name"), QStringLiteral("Size"), QStringLiteral("A rather long header")});
        for (int i = 0; i < 1500; ++i) {
            auto *row = new QTreeWidgetItem(list);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            row->setText(0,
                         i == 777 ? QStringLiteral("a much, much longer file name [live].wav")
                                  : QStringLiteral("track %1.wav").arg(i, 5, 10, QLatin1Char('0')));
            row->setText(1, i % 2 ? QStringLiteral("    1.0 MB") : QStringLiteral("   11.1 MB"));
            row->setText(2, QStringLiteral("x"));
        }
        window.resize(400, 300);
        list->resize(380, 280);
        window.show();
    }
    // The list's own fit over every row, then the header text and 180 twips
    // as the least width.
    std::vector<int> ownFitWithMinimum()
    {
        list->header()->setResizeContentsPrecision(-1);
        std::vector<int> widths;
        for (int c = 0; c < list->columnCount(); ++c) {
            list->resizeColumnToContents(c);
            const int minimum = window.fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 12;
            widths.push_back(std::max(list->columnWidth(c), minimum));
        }
        return widths;
    }
    std::vector<int> widths() const
    {
        std::vector<int> out;
        for (int c = 0; c < list->columnCount(); ++c)
            out.push_back(list->columnWidth(c));
        return out;
    }
};

TEST(FileListColumns, EveryColumnFitsItsWidestRowAndItsHeader)
{
    ListWindow reference;
    const std::vector<int> expected = reference.ownFitWithMinimum();
    ListWindow fitted;
    mainwindow::AdjustColListView(fitted.list, &fitted.window);
    EXPECT_EQ(fitted.widths(), expected);
    // The widest name decides the first column; the header the third.
    EXPECT_GT(expected[0],
              fitted.list->fontMetrics().horizontalAdvance(QStringLiteral("a much, much longer file name [live].wav")));
    EXPECT_GE(expected[2], fitted.window.fontMetrics().horizontalAdvance(QStringLiteral("A rather long header")) + 12);
}

TEST(FileListColumns, AnEmptyListTakesItsHeaders)
{
    QWidget window;
    auto *list = new QTreeWidget(&window);
    list->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Track time")});
    window.show();
    mainwindow::AdjustColListView(list, &window);
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(list->columnWidth(c), window.fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 12);
}

} // namespace
