#include "Abacor/Sources/Engine/Core/ItemPositions.h"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace Abacor;

namespace {

constexpr std::size_t spacing = 16; // between the addresses of neighbouring items
constexpr std::size_t places = 600;

// Addresses only, within one block: the table never reads an item.
const EquationItem* address(std::size_t offset)
{
    alignas(std::max_align_t) static std::array<std::byte, (places + 1) * spacing> block {};
    return reinterpret_cast<const EquationItem*>(block.data() + offset);
}

TEST(ItemPositionsTests, KeepsTheFirstPositionOfEachItem)
{
    ItemPositions positions;
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(positions.find(address(64)), nullptr);
    EXPECT_TRUE(positions.insert(address(64), 3));
    EXPECT_FALSE(positions.insert(address(64), 7));
    ASSERT_NE(positions.find(address(64)), nullptr);
    EXPECT_EQ(*positions.find(address(64)), 3u);
    // No item is never noted.
    EXPECT_FALSE(positions.insert(nullptr, 1));
    EXPECT_EQ(positions.find(nullptr), nullptr);
    positions.erase(address(64));
    EXPECT_EQ(positions.find(address(64)), nullptr);
    EXPECT_TRUE(positions.empty());
}

// Random insertions and removals, many of them into the same runs of slots (addresses close
// together, as items allocated one after the other are), checked against an ordered map.
TEST(ItemPositionsTests, AgreesWithAMapThroughGrowthAndRemovals)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(1, places);
    std::bernoulli_distribution removes(0.4);
    ItemPositions positions;
    std::map<std::size_t, std::size_t> model;
    for (std::size_t step = 0; step < 20000; ++step) {
        const std::size_t key = pick(random) * spacing;
        if (removes(random)) {
            positions.erase(address(key));
            model.erase(key);
        } else {
            EXPECT_EQ(positions.insert(address(key), step), model.emplace(key, step).second);
        }
        if (step % 500 == 0 || step + 1 == 20000) {
            ASSERT_EQ(positions.size(), model.size());
            for (std::size_t probe = spacing; probe <= places * spacing; probe += spacing) {
                auto expected = model.find(probe);
                const std::size_t* found = positions.find(address(probe));
                ASSERT_EQ(found != nullptr, expected != model.end()) << probe;
                if (found) {
                    EXPECT_EQ(*found, expected->second);
                }
            }
        }
    }
    positions.clear();
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(positions.find(address(16)), nullptr);
}

} // namespace
