#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string_view>

namespace OrvaneContracts {

// Who asks for a popup. The raw value is the source's priority: a lower value is served first.
enum class PopupCoordinatorSource : int {
    alarm = 0,
    consent = 3,
    app = 4,
    engagement = 5,
    advertisement = 6,
    inAppMarketing = 7,
    reviewDialog = 8,
    onboarding = 9,
};

// "Alarm", "Consent", "App", "Engagement", "Advertisement", "InAppMarketing", "ReviewDialog", "Onboarding".
std::string_view description(PopupCoordinatorSource source) noexcept;

// A request from an urgent source preempts a current popup whose source is not urgent. Only `alarm` is.
constexpr bool isUrgent(PopupCoordinatorSource source) noexcept
{
    return source == PopupCoordinatorSource::alarm;
}

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::PopupCoordinatorSource> {
    using Source = OrvaneContracts::PopupCoordinatorSource;
    static constexpr std::array allCases { Source::alarm, Source::consent, Source::app, Source::engagement,
        Source::advertisement, Source::inAppMarketing, Source::reviewDialog, Source::onboarding };
};
