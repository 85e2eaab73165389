// The folder scan opens each file once and reads its header once: the
// header check and the row's texts share the open file and the block it
// read, so an open or read that only a second pass would make never runs.

#include "BrowserKit.h"

using namespace browserkit;

namespace {

struct LaterAccess {
    const char *name;
    bool chunkBeforeData; // a chunk larger than the first block before the samples
    platform::FileOperation operation;
    int nth; // the first open or read the scan must not make
};

void PrintTo(const LaterAccess &c, std::ostream *os)
{
    *os << c.name;
}

class OneReadTest : public BrowserTest, public ::testing::WithParamInterface<LaterAccess> {};

TEST_P(OneReadTest, RowListedWithoutBoxes)
{
    const LaterAccess &c = GetParam();
    const QString dir = folder(QStringLiteral("O"));
    QByteArray bytes = aWav();
    if (c.chunkBeforeData) {
        QByteArray list("LIST");
        testsupport::putU32(list, 6000);
        bytes.insert(36, list + QByteArray(6000, 'x'));
    }
    write(dir + QStringLiteral("/a.wav"), bytes);
    platform::FileFaults::failOnce(dir + QStringLiteral("/a.wav"), c.operation, 52, c.nth);

    TestWindow w;
    ASSERT_TRUE(w.browser().setFolderPath(dir));

    EXPECT_EQ(w.rowNames(), QStringList{"a.wav"});
    EXPECT_EQ(w.rowTexts("a.wav"), (QStringList{"a.wav", "00:00:02", "    0.4 MB", "44 KHz", "16-bit", "Stereo"}));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(platform::FileFaults::pending(), 1);
}

using platform::FileOperation;

INSTANTIATE_TEST_SUITE_P(Scan, OneReadTest,
                         ::testing::Values(LaterAccess{"second_open", false, FileOperation::Open, 2},
                                           LaterAccess{"second_read", false, FileOperation::Read, 2},
                                           LaterAccess{"second_open_long_header", true, FileOperation::Open, 2},
                                           LaterAccess{"third_read_long_header", true, FileOperation::Read, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
