#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace OrvaneContracts {

// What `present` did with a request.
enum class PopupCoordinatorPresentResult : int {
    rejected = 0, // the request was not accepted
    presented = 1, // the popup is now the current popup
    queued = 2, // accepted and waiting
};

// What `cancel(popup)` did.
enum class PopupCoordinatorCancelResult : int {
    cancelled = 0, // queued requests of the popup were removed
    notFound = 1, // the popup was not queued
};

// What `forceDismissCurrentVisiblePopup` did.
enum class PopupCoordinatorForceDismissResult : int {
    nothingShowing = 0, // no current popup
    notDismissable = 1, // the current popup is not a DismissablePopup
    dismissed = 2, // dismissPopup was sent to it
};

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::PopupCoordinatorPresentResult> {
    using Result = OrvaneContracts::PopupCoordinatorPresentResult;
    static constexpr std::array allCases { Result::rejected, Result::presented, Result::queued };
};

template<> struct Swift::CaseIterable<OrvaneContracts::PopupCoordinatorCancelResult> {
    using Result = OrvaneContracts::PopupCoordinatorCancelResult;
    static constexpr std::array allCases { Result::cancelled, Result::notFound };
};

template<> struct Swift::CaseIterable<OrvaneContracts::PopupCoordinatorForceDismissResult> {
    using Result = OrvaneContracts::PopupCoordinatorForceDismissResult;
    static constexpr std::array allCases { Result::nothingShowing, Result::notDismissable,
        Result::dismissed };
};
