#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace Testing {

// One case of a raw-valued enumeration and the raw value it has.
template<class E> struct RawCase {
    E value;
    Swift::RawValue<E> raw;
};

// The checks every raw-valued enumeration (Swift::CaseIterable) gets, as one typed test: allCases
// is every listed case in order, each case has its raw value and is made from it, and raw values
// that name no case give none. A test binary describes each enumeration by a traits struct,
//   struct ClearModeRawValues {
//       using Enum = Abacor::ClearMode;
//       static constexpr Testing::RawCase<Enum> cases[] { { Enum::clear, 0 }, { Enum::allClear, 1 } };
//       static constexpr Swift::RawValue<Enum> unknown[] { 2 };
//   };
// and instantiates the suite once over all of them:
//   using Enumerations = testing::Types<ClearModeRawValues, ...>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(Abacor, RawValueEnumeration, Enumerations); // in namespace Testing
// Include this header in one file of a binary only.
template<class Traits> class RawValueEnumeration : public testing::Test { };

TYPED_TEST_SUITE_P(RawValueEnumeration);

TYPED_TEST_P(RawValueEnumeration, AllCasesAreTheListedCasesInOrder)
{
    using Enum = typename TypeParam::Enum;
    const auto& all = Swift::allCases<Enum>();
    ASSERT_EQ(all.size(), std::size(TypeParam::cases));
    for (std::size_t index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(all[index], TypeParam::cases[index].value);
    }
}

TYPED_TEST_P(RawValueEnumeration, EachCaseHasItsRawValueAndIsMadeFromIt)
{
    using Enum = typename TypeParam::Enum;
    for (const auto& c : TypeParam::cases) {
        SCOPED_TRACE(testing::PrintToString(c.raw));
        EXPECT_EQ(Swift::rawValue(c.value), c.raw);
        EXPECT_EQ(Swift::fromRaw<Enum>(c.raw), c.value);
    }
}

TYPED_TEST_P(RawValueEnumeration, RawValuesThatNameNoCaseGiveNothing)
{
    using Enum = typename TypeParam::Enum;
    for (auto raw : TypeParam::unknown) {
        SCOPED_TRACE(testing::PrintToString(raw));
        EXPECT_EQ(Swift::fromRaw<Enum>(raw), std::nullopt);
    }
}

REGISTER_TYPED_TEST_SUITE_P(RawValueEnumeration, AllCasesAreTheListedCasesInOrder,
    EachCaseHasItsRawValueAndIsMadeFromIt, RawValuesThatNameNoCaseGiveNothing);

} // namespace Testing
