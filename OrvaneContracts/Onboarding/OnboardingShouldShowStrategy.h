#pragma once

#include <functional>
#include <variant>

namespace OrvaneContracts {

// When the host's onboarding flow is shown. How the last three are decided and remembered is the
// host's flow's business.
class OnboardingShouldShowStrategy {
public:
    // The host's own rule; may block while it decides.
    struct Custom {
        std::function<bool()> shouldShow;
    };
    struct FirstLaunch { };
    struct Once { };
    struct UntilFinished { };
    using Case = std::variant<Custom, FirstLaunch, Once, UntilFinished>;

    static OnboardingShouldShowStrategy custom(std::function<bool()> shouldShow)
    {
        return OnboardingShouldShowStrategy(Custom { std::move(shouldShow) });
    }
    static OnboardingShouldShowStrategy firstLaunch() { return OnboardingShouldShowStrategy(FirstLaunch {}); }
    static OnboardingShouldShowStrategy once() { return OnboardingShouldShowStrategy(Once {}); }
    static OnboardingShouldShowStrategy untilFinished()
    {
        return OnboardingShouldShowStrategy(UntilFinished {});
    }

    const Case& value() const noexcept { return m_case; }

private:
    explicit OnboardingShouldShowStrategy(Case value)
        : m_case(std::move(value))
    { }
    Case m_case;
};

} // namespace OrvaneContracts
