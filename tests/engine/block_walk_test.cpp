// The block walk whose work goes on behind (the next block is handed over
// while one is still being read, converted and written) against the walk
// that finishes each block before going on: with the same failures, the
// user sees the same points, the same questions and boxes in the same
// order, the same outcome, and every block is in the file in the end.

#include "EngineFixtures.h"

#include "engine/core/BlockWalk.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace enginetest;

namespace {

constexpr int Yes = 6, No = 7;
constexpr int64_t MiB = 1048576;
// Three full blocks and a remainder: points 1-3.
constexpr int64_t Total = 3 * MiB + MiB / 2;

// A failure of one block's work or of its write, for its first `times`
// attempts.
struct Failure {
    int64_t block = 0; // 0-based
    bool ofWrite = true;
    int error = 0;
    int times = 1;
};

struct WalkCase {
    const char *name;
    std::vector<Failure> failures;
    std::vector<int> answers;
    std::optional<int> cancelAt; // 0-based point
};

void PrintTo(const WalkCase &c, std::ostream *os)
{
    *os << c.name;
}

// What one walk showed and left.
struct Seen {
    std::vector<float> points;
    std::vector<QString> prompts;
    std::vector<size_t> pointsBeforeEachPrompt;
    engine::StepOutcome::Kind outcome{};
    int error = 0;
    std::set<int64_t> written; // blocks in the file
    bool operator==(const Seen &) const = default;
};

class Walk {
public:
    explicit Walk(const WalkCase &c)
        : m_case(c)
    {
        m_observer.answers.assign(c.answers.begin(), c.answers.end());
        m_observer.onAsk = [this] { m_pointsBefore.push_back(m_observer.rec.values.size()); };
        if (c.cancelAt)
            m_observer.cancelAt = [at = *c.cancelAt](int i) { return i == at; };
    }

    // Each block written before the next is read.
    Seen inOrder()
    {
        engine::StepSequence steps(m_observer, QStringLiteral("/1"));
        const engine::StepOutcome o = engine::walkBlocks(Total, steps, rowOf(), [&](int64_t offset, int64_t) {
            const int64_t block = offset / MiB;
            if (const int e = failing(block, false))
                return e;
            if (const int e = failing(block, true))
                return e;
            m_written.insert(block);
            return 0;
        });
        return seen(o);
    }

    // Each block's write queued, done when settled.
    Seen behind()
    {
        engine::StepSequence steps(m_observer, QStringLiteral("/1"));
        std::vector<int64_t> queued;
        size_t settled = 0;
        const engine::WorkBehind writes{[&] { return uint64_t(queued.size()); },
                                          [&](uint64_t mark) {
                                              int first = 0;
                                              for (; settled < mark; ++settled) {
                                                  const int64_t block = queued[settled];
                                                  if (const int e = failing(block, true))
                                                      first = first ? first : e;
                                                  else
                                                      m_written.insert(block);
                                              }
                                              return first;
                                          }};
        const engine::StepOutcome o = engine::walkBlocks(
            Total, steps, rowOf(),
            [&](int64_t offset, int64_t) {
                const int64_t block = offset / MiB;
                if (const int e = failing(block, false))
                    return e;
                queued.push_back(block);
                return 0;
            },
            writes);
        // Whatever is still queued reaches the file, as the writer's end does.
        (void)writes.settle(queued.size());
        return seen(o);
    }

private:
    static engine::RowOf rowOf()
    {
        return [](int) -> const shared::ErrorRow & { return shared::rows::Execute; };
    }
    // The error of this attempt at `block`'s work or write, or 0.
    int failing(int64_t block, bool ofWrite)
    {
        for (size_t i = 0; i < m_case.failures.size(); ++i) {
            const Failure &f = m_case.failures[i];
            if (f.block == block && f.ofWrite == ofWrite && m_attempts[i]++ < f.times)
                return f.error;
        }
        return 0;
    }
    Seen seen(const engine::StepOutcome &o) const
    {
        return {m_observer.rec.values, m_observer.rec.prompts, m_pointsBefore, o.kind, o.error, m_written};
    }

    WalkCase m_case;
    ScriptedObserver m_observer;
    std::map<size_t, int> m_attempts;
    std::set<int64_t> m_written;
    std::vector<size_t> m_pointsBefore;
};

class Behind : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Behind, SameAsInOrder)
{
    const Seen expected = Walk(GetParam()).inOrder();
    const Seen seen = Walk(GetParam()).behind();
    EXPECT_EQ(seen.points, expected.points);
    EXPECT_EQ(seen.prompts, expected.prompts);
    // No point shows before the box of a failure in its block.
    EXPECT_EQ(seen.pointsBeforeEachPrompt, expected.pointsBeforeEachPrompt);
    EXPECT_EQ(seen.outcome, expected.outcome);
    EXPECT_EQ(seen.error, expected.error);
    // A walk that completes leaves every block; one that stops may have
    // written the block after its last point.
    if (expected.outcome == engine::StepOutcome::Kind::Completed) {
        EXPECT_EQ(seen.written, (std::set<int64_t>{0, 1, 2, 3}));
    } else {
        for (int64_t block : expected.written)
            EXPECT_TRUE(seen.written.count(block)) << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Behind,
    ::testing::Values(WalkCase{"none", {}, {}, {}},
                      WalkCase{"write_retried", {{1, true, 57, 1}}, {Yes}, {}},
                      WalkCase{"write_retried_twice", {{1, true, 57, 2}}, {Yes, Yes}, {}},
                      WalkCase{"write_given_up", {{1, true, 57, 1}}, {No}, {}},
                      WalkCase{"write_disk_full", {{2, true, 61, 1}}, {1}, {}},
                      WalkCase{"last_write", {{3, true, 57, 1}}, {Yes}, {}},
                      WalkCase{"read_retried", {{2, false, 57, 1}}, {Yes}, {}},
                      WalkCase{"write_then_next_read", {{1, true, 57, 1}, {2, false, 70, 1}}, {Yes, Yes}, {}},
                      WalkCase{"write_then_next_read_given_up", {{1, true, 57, 1}, {2, false, 70, 1}}, {Yes, No}, {}},
                      WalkCase{"cancel", {}, {}, 1},
                      WalkCase{"write_retried_then_cancel", {{1, true, 57, 1}}, {Yes}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
