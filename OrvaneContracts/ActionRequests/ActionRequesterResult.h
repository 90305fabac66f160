#pragma once

#include <functional>
#include <variant>

namespace OrvaneContracts {

// What a handler makes of a requested action: handled, with the work to run on the main thread, or not.
class ActionRequesterResult {
public:
    struct Handled {
        std::function<void()> perform; // main thread; may block while it runs
    };
    struct NotHandled { };
    using Case = std::variant<Handled, NotHandled>;

    static ActionRequesterResult handled(std::function<void()> perform)
    {
        return ActionRequesterResult(Handled { std::move(perform) });
    }
    static ActionRequesterResult notHandled() { return ActionRequesterResult(NotHandled {}); }

    const Case& value() const noexcept { return m_case; }

private:
    explicit ActionRequesterResult(Case value)
        : m_case(std::move(value))
    { }
    Case m_case;
};

} // namespace OrvaneContracts
