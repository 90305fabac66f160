#pragma once

#include "OrvaneContracts/Assertions/StaticString.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

// A recoverable failure, as handed to the registered NonFatalExceptionReporter. Its description is a
// text fixed in the program; the other parts may carry run-time detail.
class NonFatalException {
public:
    using UserInfo = std::map<std::string, std::string>;

    explicit NonFatalException(OrvaneContracts::StaticString description,
        std::optional<std::string> failureReason = std::nullopt,
        std::optional<std::string> recoverySuggestion = std::nullopt,
        std::optional<UserInfo> userInfo = std::nullopt)
        : m_description(description)
        , m_failureReason(std::move(failureReason))
        , m_recoverySuggestion(std::move(recoverySuggestion))
        , m_userInfo(std::move(userInfo))
    { }

    OrvaneContracts::StaticString description() const noexcept { return m_description; }
    const std::optional<std::string>& failureReason() const noexcept { return m_failureReason; }
    const std::optional<std::string>& recoverySuggestion() const noexcept { return m_recoverySuggestion; }
    const std::optional<UserInfo>& userInfo() const noexcept { return m_userInfo; }

    // The sections present, separated by an empty line:
    //     Description:\n  - <description>
    //     Failure Reason:\n  - <reason>            (when present, even empty)
    //     Recovery Suggestion:\n  - <suggestion>   (when present, even empty)
    //     UserInfo:\n  - <key>: <value>...         (when present and not empty; one line per entry)
    std::string assertionFailureMessage() const;

private:
    OrvaneContracts::StaticString m_description;
    std::optional<std::string> m_failureReason;
    std::optional<std::string> m_recoverySuggestion;
    std::optional<UserInfo> m_userInfo;
};

// Reports a recoverable failure: hands it to the NonFatalExceptionReporter registered in
// Services::default_() when there is one (a failed lookup is ignored), then raises its assertion
// failure message through OrvaneContracts::AssertionCoordinator with the file
// "QVFrameworkCoreLogic/NonFatalException+Global" and line 68. Runs on the caller's thread; throws
// nothing of its own.
void nonFatalException(OrvaneContracts::StaticString description,
    std::optional<std::string> failureReason = std::nullopt,
    std::optional<std::string> recoverySuggestion = std::nullopt,
    std::optional<NonFatalException::UserInfo> userInfo = std::nullopt);

} // namespace QVFrameworkCoreLogic
