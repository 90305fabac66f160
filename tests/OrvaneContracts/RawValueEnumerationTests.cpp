/*
 * Feeds tables of enumerators and their expected integers to the shared typed suite
 * RawValueEnumeration, which is instantiated for the three table types in Enumerations. Each table
 * offers the same members, Enum, cases and unknown, so another enumeration needs such a table and
 * a place in that list.
 */
#include "Platform/Testing/RawValueEnumerationTests.h"

#include "OrvaneContracts/AppIdentifiers/OrvaneTeamIdentifier.h"
#include "OrvaneContracts/Consent/ConsentRegulation.h"
#include "OrvaneContracts/Consent/ConsentStatus.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvaneContracts;
using Testing::RawCase;

struct ConsentRegulationRawValues {
    using Enum = ConsentRegulation;
    static constexpr RawCase<Enum> cases[] { { Enum::none, 0 }, { Enum::gdpr, 1 }, { Enum::ccpa, 2 } };
    // Neither number appears in cases: 3 is one past the highest, -1 one below the lowest.
    static constexpr int unknown[] { 3, -1 };
};

struct ConsentStatusRawValues {
    using Enum = ConsentStatus;
    static constexpr RawCase<Enum> cases[] { { Enum::unknown, 0 }, { Enum::approved, 1 },
        { Enum::declined, 2 } };
    static constexpr int unknown[] { 3 };
};

struct OrvaneTeamIdentifierRawValues {
    using Enum = OrvaneTeamIdentifier;
    static constexpr RawCase<Enum> cases[] { { Enum::primaryTeam, 0 }, { Enum::secondaryTeam, 1 } };
    static constexpr int unknown[] { 2 };
};

using Enumerations
    = testing::Types<ConsentRegulationRawValues, ConsentStatusRawValues, OrvaneTeamIdentifierRawValues>;

} // namespace

namespace Testing {

INSTANTIATE_TYPED_TEST_SUITE_P(OrvaneContracts, RawValueEnumeration, Enumerations);

} // namespace Testing
