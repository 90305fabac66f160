#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>

namespace OrvaneContracts {

enum class PresentablePopupResult : int {
    presented = 0, // the popup is on screen
    failed = 1, // it was not shown
};

// How the coordinator reads the raw value a popup reports: 0 is shown, anything else has failed.
constexpr PresentablePopupResult presentablePopupResult(int reportedRawValue) noexcept
{
    return reportedRawValue == 0 ? PresentablePopupResult::presented : PresentablePopupResult::failed;
}

// Something modal the popup coordinator can put on screen. The coordinator sends `presentPopup` when
// the popup becomes the current popup; the popup reports back through `PopupCoordinator::dismissed`
// when it has closed. Popups are shared objects, compared by identity.
class PresentablePopup {
public:
    virtual ~PresentablePopup() = default;

    // The raw value of a PresentablePopupResult; any value other than 0 counts as failed.
    virtual int presentPopup() = 0;

protected:
    PresentablePopup() = default;
    PresentablePopup(const PresentablePopup&) = default;
    PresentablePopup& operator=(const PresentablePopup&) = default;
};

} // namespace OrvaneContracts

template<> struct Swift::CaseIterable<OrvaneContracts::PresentablePopupResult> {
    using Result = OrvaneContracts::PresentablePopupResult;
    static constexpr std::array allCases { Result::presented, Result::failed };
};
