/*
 * Checks the same set operations on two forms of option set: a struct deriving from
 * Swift::OptionSet, and an enum class that opts in through isOptionSet. Static assertions cover
 * the operations that return a result, and the run-time test covers insert and remove, which
 * change their argument.
 */
#include "Platform/Swift/OptionSet.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct Shade : Swift::OptionSet<Shade, std::uint8_t> {
    // Only declared here, because Shade is still incomplete inside its own body; the definitions
    // follow it.
    static const Shade red, green, blue, warm;
};
inline constexpr Shade Shade::red { 1 };
inline constexpr Shade Shade::green { 2 };
inline constexpr Shade Shade::blue { 4 };
inline constexpr Shade Shade::warm { 1 | 2 };

enum class Tint : std::uint8_t { none = 0, red = 1, green = 2, blue = 4, warm = 1 | 2 };

} // namespace

// A specialization must stand in a namespace that encloses Swift, so the unnamed namespace closes
// before it and opens again after.
template<> inline constexpr bool Swift::isOptionSet<Tint> = true;

namespace {

using Swift::operator&; // NOLINT(misc-unused-using-decls): the checks below use it
using Swift::operator|; // NOLINT(misc-unused-using-decls): the checks below use it

// Both forms, checked at compile time: the operations are constexpr and keep the raw bits.
static_assert((Shade::red | Shade::blue).rawValue == 5);
static_assert((Shade::warm & Shade::green) == Shade::green);
// contains needs all the bits of its argument: 3 holds 1, but 1 does not hold 3.
static_assert(Shade::warm.contains(Shade::red) && !Shade::red.contains(Shade::warm));
static_assert(Shade::red.intersects(Shade::warm) && !Shade::red.intersects(Shade::blue));
static_assert(Shade {}.isEmpty() && Shade {}.contains(Shade {}) && !Shade::red.isEmpty());
static_assert((Tint::red | Tint::blue) == static_cast<Tint>(5));
static_assert((Tint::warm & Tint::blue) == Tint::none);
static_assert(Swift::contains(Tint::warm, Tint::red) && !Swift::contains(Tint::red, Tint::warm));
static_assert(Swift::intersects(Tint::red, Tint::warm) && !Swift::intersects(Tint::red, Tint::blue));
static_assert(Swift::isEmpty(Tint::none) && !Swift::isEmpty(Tint::green));

TEST(OptionSet, InsertsAndRemovesInPlace)
{
    Shade shade;
    shade.insert(Shade::warm);
    shade.insert(Shade::red);
    EXPECT_EQ(shade, Shade::warm);
    // Clears bit 1 of 3 and leaves 2, which is green.
    shade.remove(Shade::red);
    EXPECT_EQ(shade, Shade::green);
    shade.remove(Shade::warm);
    EXPECT_TRUE(shade.isEmpty());

    Tint tint = Tint::none;
    Swift::insert(tint, Tint::warm);
    Swift::insert(tint, Tint::blue);
    EXPECT_EQ(tint, static_cast<Tint>(7));
    Swift::remove(tint, Tint::warm);
    EXPECT_EQ(tint, Tint::blue);
}

} // namespace
