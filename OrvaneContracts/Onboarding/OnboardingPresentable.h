#pragma once

#include <string>

namespace OrvaneContracts {

// An onboarding flow a host app plugs in. Its other two requirements are not settled yet; nothing
// implements or calls them.
class OnboardingPresentable {
public:
    virtual ~OnboardingPresentable() = default;

    // Which version of the flow this is; "default" unless the flow says otherwise.
    virtual std::string version() const { return "default"; }

protected:
    OnboardingPresentable() = default;
    OnboardingPresentable(const OnboardingPresentable&) = default;
    OnboardingPresentable& operator=(const OnboardingPresentable&) = default;
};

} // namespace OrvaneContracts
