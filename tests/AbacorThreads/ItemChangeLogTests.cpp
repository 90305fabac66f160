// The log of item changes is written at every digit and read by every kept text and value; a state
// from the watch may be read on another thread meanwhile: writers and readers on several threads.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace Abacor;

TEST(ItemChangeLogTests, ReadersSeeOnlyWholeChangesWhileOthersWrite)
{
    constexpr int writers = 3;
    constexpr int changesEach = 20000;
    std::vector<std::shared_ptr<QVCalculatorOperatorNumberInput>> numbers;
    numbers.reserve(writers);
    for (int writer = 0; writer < writers; ++writer)
        numbers.push_back(QVCalculatorOperatorNumberInput::create());
    const auto start = latestItemRevision();

    std::atomic<int> running { writers };
    std::vector<std::thread> threads;
    threads.reserve(writers);
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            for (int change = 0; change < changesEach; ++change)
                numbers[static_cast<std::size_t>(writer)]->setIsReadOnly(change % 2 == 0);
            --running;
        });
    }
    int reads = 0;
    bool onlyKnownItems = true;
    while (running.load() > 0 || reads == 0) {
        // The latest few changes, but none from before the writers started (another test's).
        const auto latest = latestItemChangeRevision();
        const auto since = std::max(start, latest > 8 ? latest - 8 : 0);
        auto changes = itemChangesSince(since);
        ++reads;
        EXPECT_LE(changes.count, ItemChanges::capacity);
        for (std::size_t index = 0; index < changes.count; ++index) {
            bool known = std::any_of(numbers.begin(), numbers.end(),
                [&](const auto& number) { return number.get() == changes.items[index]; });
            onlyKnownItems = onlyKnownItems && known && changes.operands[index];
        }
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(onlyKnownItems);
    EXPECT_GT(reads, 0);
    // Once the writers are done, the log holds their latest changes, newest first: one entry for
    // each run of one item's changes (how long the runs were depends on how the threads took
    // turns), so that no two neighbours are the same item, and every item when nothing was dropped.
    auto changes = itemChangesSince(start);
    ASSERT_GE(changes.count, 1u);
    ASSERT_LE(changes.count, ItemChanges::capacity);
    const QVCalculatorOperatorNumberInput* newest = nullptr;
    for (const auto& number : numbers) {
        if (!newest || number->revision() > newest->revision())
            newest = number.get();
    }
    EXPECT_EQ(changes.items[0], newest);
    EXPECT_EQ(latestItemChangeRevision(), newest->revision());
    for (std::size_t index = 1; index < changes.count; ++index)
        EXPECT_NE(changes.items[index], changes.items[index - 1]) << index;
    if (changes.complete) {
        for (const auto& number : numbers)
            EXPECT_NE(std::find(changes.items.begin(),
                          changes.items.begin() + static_cast<std::ptrdiff_t>(changes.count), number.get()),
                changes.items.begin() + static_cast<std::ptrdiff_t>(changes.count));
    }
}
