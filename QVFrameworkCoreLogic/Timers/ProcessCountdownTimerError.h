#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace QVFrameworkCoreLogic {

// The one error a ProcessCountdownTimer gives its caller. Equal and hashed by case.
class ProcessCountdownTimerError final : public std::exception {
public:
    enum Case { timedOut, operationFailed };

    ProcessCountdownTimerError(Case value) noexcept // NOLINT(google-explicit-constructor): written as a case
        : m_case(value)
    { }

    Case case_() const noexcept { return m_case; }
    const char* what() const noexcept override;

    bool operator==(const ProcessCountdownTimerError& other) const noexcept { return m_case == other.m_case; }

private:
    Case m_case;
};

} // namespace QVFrameworkCoreLogic

template<> struct std::hash<QVFrameworkCoreLogic::ProcessCountdownTimerError> {
    std::size_t operator()(const QVFrameworkCoreLogic::ProcessCountdownTimerError& error) const noexcept
    {
        return std::hash<int>()(error.case_());
    }
};
