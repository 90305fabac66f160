/*
 * Supplies the default opt-outs from a function-local static, built once on the first call, so the
 * returned reference outlives its callers.
 */
#include "OrvaneContracts/Analytics/AmplitudeTrackingOption.h"

namespace OrvaneContracts {

const AmplitudeTrackingOptions& defaultAmplitudeTrackingOptions()
{
    static const AmplitudeTrackingOptions options { AmplitudeTrackingOption::disableCity,
        AmplitudeTrackingOption::disableCarrier, AmplitudeTrackingOption::disableIDFV,
        AmplitudeTrackingOption::disableIPAddress };
    return options;
}

} // namespace OrvaneContracts
