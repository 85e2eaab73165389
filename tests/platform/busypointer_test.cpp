// The busy pointer is one state, not a stack.

#include "platform/BusyPointer.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

using namespace platform;

TEST(BusyPointer, SetTwiceClearedOnceIsNormalAgain)
{
    EXPECT_FALSE(busyPointer());
    setBusyPointer(true);
    // Qt keeps override cursors on a stack, so a second push here would leave one wait cursor
    // behind after the single clear below.
    setBusyPointer(true);
    EXPECT_TRUE(busyPointer());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setBusyPointer(false);
    EXPECT_FALSE(busyPointer());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyPointer, ClearingWhenNormalChangesNothing)
{
    // A clear with nothing set must not be counted, or it would cancel the set that follows.
    setBusyPointer(false);
    EXPECT_FALSE(busyPointer());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setBusyPointer(true);
    EXPECT_TRUE(busyPointer());
    setBusyPointer(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
