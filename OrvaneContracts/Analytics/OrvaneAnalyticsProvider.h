#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <optional>
#include <set>

namespace OrvaneContracts {

// The analytics back ends a caller may name.
enum class OrvaneAnalyticsProvider { firebase, amplitude, clevertap };

// A choice of back ends. Where an operation takes `std::optional<OrvaneAnalyticsProviders>`, none
// leaves the choice to the implementation.
using OrvaneAnalyticsProviders = std::set<OrvaneAnalyticsProvider>;

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::OrvaneAnalyticsProvider> {
    using Provider = OrvaneContracts::OrvaneAnalyticsProvider;
    static constexpr std::array allCases { Provider::firebase, Provider::amplitude, Provider::clevertap };
};
