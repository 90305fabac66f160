/*
 * Maps a popup source to a fixed text; the views refer to string literals, so they stay valid for
 * the whole program.
 */
#include "OrvaneContracts/Popup/PopupCoordinatorSource.h"

namespace OrvaneContracts {

std::string_view description(PopupCoordinatorSource source) noexcept
{
    switch (source) {
    case PopupCoordinatorSource::alarm:
        return "Alarm";
    case PopupCoordinatorSource::consent:
        return "Consent";
    case PopupCoordinatorSource::app:
        return "App";
    case PopupCoordinatorSource::engagement:
        return "Engagement";
    case PopupCoordinatorSource::advertisement:
        return "Advertisement";
    case PopupCoordinatorSource::inAppMarketing:
        return "InAppMarketing";
    case PopupCoordinatorSource::reviewDialog:
        return "ReviewDialog";
    case PopupCoordinatorSource::onboarding:
        return "Onboarding";
    }
    // Reached only by a value that is no enumerator, such as a cast from 1, and gives an empty
    // view.
    return {};
}

} // namespace OrvaneContracts
