/*
 * Checks that QVMacros::runOnce runs a block once per token for the whole process. The fixture
 * gives each test run its own token prefix, so runs do not use up each other's tokens. The tests
 * cover equal and unequal tokens, nested calls, blocks that throw, and callers on several threads.
 */
#include "QVFrameworkCoreLogic/Dispatch/QVMacros.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using QVFrameworkCoreLogic::QVMacros;

namespace {
// Tokens live for the process: each run of each test (repeats too) uses its own.
class QVMacrosTest : public testing::Test {
protected:
    std::string token(const std::string& name) const { return m_prefix + name; }

private:
    static inline std::atomic<int> s_runs { 0 };
    // The counter goes up before use, so the first token may read "RunsABlockOncePerToken#1.a". A
    // repeat of the same test gets a higher number.
    std::string m_prefix = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "#"
        + std::to_string(++s_runs) + ".";
};
} // namespace

TEST_F(QVMacrosTest, RunsABlockOncePerToken)
{
    int first = 0;
    int second = 0;
    QVMacros::runOnce(token("a"), [&] { ++first; });
    QVMacros::runOnce(token("a"), [&] { ++first; });
    QVMacros::runOnce(token("b"), [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(QVMacrosTest, CanonicallyEquivalentTokensAreOneToken)
{
    int runs = 0;
    QVMacros::runOnce(token("caf\u00E9"), [&] { ++runs; }); // precomposed é
    QVMacros::runOnce(token("cafe\u0301"), [&] { ++runs; }); // e and a combining acute accent
    EXPECT_EQ(runs, 1);
    // Bytes that are not UTF-8 are tokens of their own, by their bytes.
    QVMacros::runOnce(token("\xFF"), [&] { ++runs; });
    // This and the \xFF before it each run once, taking the count from 1 to 3, and the repeated
    // \xFF adds nothing.
    QVMacros::runOnce(token("\xFE"), [&] { ++runs; });
    QVMacros::runOnce(token("\xFF"), [&] { ++runs; });
    EXPECT_EQ(runs, 3);
}

TEST_F(QVMacrosTest, ABlockMayCallRunOnceItself)
{
    std::vector<std::string> order;
    QVMacros::runOnce(token("outer"), [&] {
        order.push_back("outer");
        QVMacros::runOnce(token("inner"), [&] { order.push_back("inner"); });
        // The outer block is still running, so its token already counts as used. The call must
        // return at once, as waiting for the block would deadlock.
        QVMacros::runOnce(token("outer"), [&] { order.push_back("outer again"); });
    });
    EXPECT_EQ(order, (std::vector<std::string> { "outer", "inner" }));
}

TEST_F(QVMacrosTest, ATokenWhoseBlockThrowsCountsAsUsed)
{
    // The exception reaches the caller, yet the token stays used. std::call_once differs here, as
    // it lets a later call try again.
    EXPECT_THROW(
        QVMacros::runOnce(token("a"), [] { throw std::runtime_error("refused"); }), std::runtime_error);
    bool ran = false;
    QVMacros::runOnce(token("a"), [&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(QVMacrosTest, OtherThreadsWaitUntilTheBlockHasFinished)
{
    std::atomic<int> runs { 0 };
    std::atomic<bool> finished { false };
    std::atomic<bool> returnedEarly { false };
    std::vector<std::thread> threads;
    auto shared = token("shared");
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            QVMacros::runOnce(shared, [&] {
                ++runs;
                // Some work during which the other callers must wait.
                volatile unsigned sink = 0;
                for (unsigned i = 0; i < 200000; ++i)
                    sink = sink + i;
                // Set as the last step of the block, so a caller that returns from runOnce and
                // still reads false did not wait for the end.
                finished = true;
            });
            if (!finished)
                returnedEarly = true;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(returnedEarly);
}
