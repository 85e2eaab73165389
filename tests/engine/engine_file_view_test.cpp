// A step's view of its input: the bytes at any offset, mapped from the file
// or read, are the file's own, and a range the file does not hold fails as a
// read of it does (error 62) rather than touching memory past the file.

#include "EngineFixtures.h"

#include "engine/core/EngineFile.h"
#include "platform/core/FileFaults.h"

#include <QFile>

#include <vector>

using namespace enginetest;

namespace {

constexpr int64_t MiB = 1048576;

struct ViewCase {
    const char *name;
    int64_t position;
    int64_t bytes;
    int error; // 0: the bytes are the file's
};

void PrintTo(const ViewCase &c, std::ostream *os)
{
    *os << c.name;
}

class EngineFileView : public EngineTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(EngineFileView, GivesTheFilesBytesOrFailsAsARead)
{
    const ViewCase &c = GetParam();
    const QByteArray contents = testsupport::randomBytes(3 * MiB + 123, 7);
    const QString file = writeInput(contents);
    engine::EngineFile input(file);
    ASSERT_TRUE(input.open(engine::EngineFile::Mode::Read));
    std::vector<uint8_t> buffer(size_t(c.bytes));
    const uint8_t *data = nullptr;
    const platform::Status s = input.view(c.position, c.bytes, buffer.data(), data);
    if (c.error != 0) {
        EXPECT_EQ(s.error, c.error);
        return;
    }
    ASSERT_TRUE(s) << s.error;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(data), qsizetype(c.bytes)),
              contents.mid(qsizetype(c.position), qsizetype(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(Ranges, EngineFileView,
                         ::testing::Values(ViewCase{"small_read", 44, 4000, 0},          //
                                           ViewCase{"block_off_page", 44 + MiB, MiB, 0}, // mapped from inside a page
                                           ViewCase{"up_to_the_end", 2 * MiB + 123, MiB, 0}, //
                                           ViewCase{"small_past_end", 3 * MiB, 4000, 62},    //
                                           ViewCase{"block_past_end", 2 * MiB + 124, MiB, 62}),
                         [](const ::testing::TestParamInfo<ViewCase> &info) { return std::string(info.param.name); });

TEST_F(EngineTest, AViewAsksTheFaultSeamAsAReadDoes)
{
    const QString file = writeInput(testsupport::randomBytes(2 * MiB, 3));
    platform::FileFaults::failOnce(file, platform::FileOperation::Read, 57);
    engine::EngineFile input(file);
    ASSERT_TRUE(input.open(engine::EngineFile::Mode::Read));
    std::vector<uint8_t> buffer(static_cast<size_t>(MiB));
    const uint8_t *data = nullptr;
    EXPECT_EQ(input.view(0, MiB, buffer.data(), data).error, 57);
    EXPECT_TRUE(input.view(0, MiB, buffer.data(), data));
}

} // namespace
