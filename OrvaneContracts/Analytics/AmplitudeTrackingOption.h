/*
 * Names Amplitude's tracking opt-outs, the vector type that carries a selection of them, and the
 * list of all cases for generic code.
 */
#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <vector>

namespace OrvaneContracts {

// Amplitude's tracking opt-outs, ordered as declared.
enum class AmplitudeTrackingOption {
    disableCarrier,
    disableCity,
    disableCountry,
    disableDeviceManufacturer,
    disableDeviceModel,
    disableDMA,
    disableIDFV,
    disableIPAddress,
    disableLanguage,
    disableOSName,
    disableOSVersion,
    disablePlatform,
    disableRegion,
    disableVersionName,
};

using AmplitudeTrackingOptions = std::vector<AmplitudeTrackingOption>;

// The list's type-level constant `default`: disableCity, disableCarrier, disableIDFV, disableIPAddress,
// in that order.
const AmplitudeTrackingOptions& defaultAmplitudeTrackingOptions();

} // namespace OrvaneContracts

// Stands outside OrvaneContracts because a specialization has to be declared in a namespace that
// encloses its primary template.
template<> struct Swift::CaseIterable<OrvaneContracts::AmplitudeTrackingOption> {
    using Option = OrvaneContracts::AmplitudeTrackingOption;
    // The array's length is deduced from this list, so an enumerator added above but forgotten
    // here still compiles and is just absent from the list.
    static constexpr std::array allCases { Option::disableCarrier, Option::disableCity,
        Option::disableCountry, Option::disableDeviceManufacturer, Option::disableDeviceModel,
        Option::disableDMA, Option::disableIDFV, Option::disableIPAddress, Option::disableLanguage,
        Option::disableOSName, Option::disableOSVersion, Option::disablePlatform, Option::disableRegion,
        Option::disableVersionName };
};
