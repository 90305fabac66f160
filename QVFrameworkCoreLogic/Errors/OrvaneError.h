#pragma once

#include <optional>
#include <string>
#include <vector>

namespace QVFrameworkCoreLogic {

// An error that explains itself: a reason, what may have caused it and how to fix it, rendered as one
// multi-line text:
//     <reason>
//     Possible causes:
//      - <cause>
//     Suggested fixes:
//      - <fix>
// A heading and its items are left out when there are none.
class OrvaneError {
public:
    virtual ~OrvaneError() = default;

    virtual std::string reason() const = 0;
    virtual std::vector<std::string> possibleCauses() const = 0;
    virtual std::vector<std::string> suggestedFixes() const = 0;

    // The rendered text.
    virtual std::string description() const;
    // The localized description: the textual description unless a conforming type gives its own.
    virtual std::optional<std::string> errorDescription() const { return description(); }

protected:
    OrvaneError() = default;
    OrvaneError(const OrvaneError&) = default;
    OrvaneError& operator=(const OrvaneError&) = default;
};

} // namespace QVFrameworkCoreLogic
