#pragma once

#include "OrvaneContracts/Analytics/FirebaseEventParameterName.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"

#include <map>
#include <string>

namespace OrvaneContracts {

// An event in Firebase's terms: a fixed name and a changeable map of parameters, in the order of
// FirebaseEventParameterName.
class FirebaseEvent {
public:
    using Parameters = std::map<FirebaseEventParameterName, Foundation::AnyValue>;

    // Each text key is stored as `custom`(key).
    FirebaseEvent(FirebaseEventParameterName event, const OrvaneAnalyticsParameters& parameters);
    // The name is stored as `custom`(eventName).
    FirebaseEvent(std::string eventName, const OrvaneAnalyticsParameters& parameters);

    const FirebaseEventParameterName& event() const noexcept { return m_event; }
    const Parameters& parameters() const noexcept { return m_parameters; }
    Parameters& parameters() noexcept { return m_parameters; }

    // Stores the value under the name, replacing any value already there.
    void add(Foundation::AnyValue parameter, const FirebaseEventParameterName& name);

private:
    FirebaseEventParameterName m_event;
    Parameters m_parameters;
};

} // namespace OrvaneContracts
