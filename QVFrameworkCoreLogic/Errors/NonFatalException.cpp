/*
 * Builds the text of a recoverable failure and reports it in two steps, first to the registered
 * reporter and then to the assertion hook. nonFatalException makes one exception object that both
 * steps read. Errors from the lookup and from the reporter are caught separately, so neither keeps
 * the assertion from being raised.
 */
#include "QVFrameworkCoreLogic/Errors/NonFatalException.h"

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "QVFrameworkCoreLogic/Errors/NonFatalExceptionReporter.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <vector>

namespace QVFrameworkCoreLogic {

std::string NonFatalException::assertionFailureMessage() const
{
    std::vector<std::string> sections;
    sections.push_back("Description:\n  - " + std::string(m_description.view()));
    if (m_failureReason)
        sections.push_back("Failure Reason:\n  - " + *m_failureReason);
    if (m_recoverySuggestion)
        sections.push_back("Recovery Suggestion:\n  - " + *m_recoverySuggestion);
    if (m_userInfo && !m_userInfo->empty()) {
        std::string lines;
        // The map is walked in key order, so equal user info gives equal text: keys b and a are
        // listed as a, then b.
        for (const auto& [key, value] : *m_userInfo) {
            if (!lines.empty())
                lines += "\n";
            lines.append("  - ").append(key).append(": ").append(value);
        }
        sections.push_back("UserInfo:\n" + lines);
    }
    std::string message;
    for (const auto& section : sections) {
        if (!message.empty())
            message += "\n\n";
        message += section;
    }
    return message;
}

void nonFatalException(OrvaneContracts::StaticString description, std::optional<std::string> failureReason,
    std::optional<std::string> recoverySuggestion, std::optional<NonFatalException::UserInfo> userInfo)
{
    NonFatalException exception(
        description, std::move(failureReason), std::move(recoverySuggestion), std::move(userInfo));

    std::shared_ptr<NonFatalExceptionReporter> reporter;
    try {
        reporter = Services::default_()->safeGet<NonFatalExceptionReporter>();
    } catch (...) {
        // No reporter (the extension registers none): the report reaches only the assertion hook.
    }
    if (reporter) {
        try {
            // The exception is a local of this function, so a reporter that needs it after
            // returning must keep a copy.
            reporter->report(exception);
        } catch (...) {
            // A reporter has no way to signal its own failure.
        }
    }

    OrvaneContracts::AssertionCoordinator::assertionFailure(
        exception.assertionFailureMessage(), "QVFrameworkCoreLogic/NonFatalException+Global", 68);
}

} // namespace QVFrameworkCoreLogic
