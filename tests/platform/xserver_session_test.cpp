// The test X server: Xvfb on a free display with openbox taking it, both
// gone when the session ends.

#include "XServerSession.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString socketOf(const QByteArray &display)
{
    return QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(display.mid(1));
}

TEST(XServerSession, StartsTheScreenAndTheWindowManagerAndEndsThem)
{
    QString socket;
    {
        testsupport::XServerSession x(QSize(800, 600));
        if (!x.start())
            GTEST_SKIP() << x.why().toStdString();
        socket = socketOf(x.display());
        EXPECT_TRUE(QFileInfo::exists(socket)) << socket.toStdString();
        const QByteArray root = x.runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
        EXPECT_TRUE(root.contains("Width: 800")) << root.constData();
        EXPECT_TRUE(root.contains("Height: 600")) << root.constData();
        const QByteArray manager = x.runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        EXPECT_TRUE(manager.contains("window id")) << manager.constData();

        // A second session beside it takes another display.
        testsupport::XServerSession other(QSize(640, 480), false);
        ASSERT_TRUE(other.start()) << other.why().toStdString();
        EXPECT_NE(other.display(), x.display());
    }
    EXPECT_FALSE(QFileInfo::exists(socket)) << "the X server outlived its session";
}

} // namespace
