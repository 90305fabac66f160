#pragma once

namespace OrvaneContracts {

// A popup that can be taken off screen on request (preemption by an urgent source, a forced
// dismissal). A popup that can be closed adopts both this and PresentablePopup; the coordinator finds
// out at run time (dynamic_pointer_cast) whether its popup is one.
class DismissablePopup {
public:
    virtual ~DismissablePopup() = default;

    virtual void dismissPopup() = 0;

protected:
    DismissablePopup() = default;
    DismissablePopup(const DismissablePopup&) = default;
    DismissablePopup& operator=(const DismissablePopup&) = default;
};

} // namespace OrvaneContracts
