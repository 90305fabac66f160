#pragma once

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/UserNotifications/NotificationServiceExtension.h"
#include "Sumora_Notification_Service/AttachmentBudget.h"
#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sumora_Notification_Service {

// What the system does for a notification service extension, driven by the program's input lines:
// requests are handed one at a time, in order, each to a new principal-class instance; a request
// expires when its time budget (counted from the hand-over) runs out or when an expire line names
// it; each delivered content becomes one output line, and so does each malformed input line, at once.
//
// After an expiry the instance is given a grace second to deliver; then, as the system does, the
// request's original content is shown (delivered) instead. A delivery that comes after the request
// was answered is dropped, so every request gets exactly one answer, within its budget and the grace
// second. Nothing of a request is kept once it is answered but its attached files, within the
// attachment budget (AttachmentBudget).
//
// Main thread only (the extension's thread); content handlers may be called from any thread.
class ExtensionRunner : public std::enable_shared_from_this<ExtensionRunner> {
public:
    using PrincipalFactory
        = std::function<std::shared_ptr<UserNotifications::NotificationServiceExtension>()>;
    // One output line: the answer of the request `request` names, or (with none) the error line of
    // a malformed input line.
    using Output = std::function<void(const std::string& line, std::optional<std::string_view> request)>;

    static constexpr Dispatch::Duration expiryGrace = std::chrono::seconds(1);

    // `finished` is called once, after the end of input (or an interruption), when every request read
    // has been answered.
    static std::shared_ptr<ExtensionRunner> create(PrincipalFactory principalFactory,
        Dispatch::Duration timeBudget, Output output, std::function<void()> finished,
        AttachmentLimits attachmentLimits = {});

    // Gives whether the input was a request (which now waits for its answer); other inputs are dealt
    // with at once.
    bool receive(ExtensionProtocol::Input input);
    // receive(ExtensionProtocol::parse(line)).
    bool receiveLine(std::string_view line);
    // A line longer than ExtensionProtocol::maximumLineLength, which the reader did not keep.
    void receiveOverlongLine();
    void endOfInput();
    // No more input comes and the requests read are answered as soon as they can be: the running one
    // expires now (its instance delivers its best attempt, within the grace second), and those still
    // waiting are answered with their original content, none handed to an instance.
    void interrupt();
    bool isFinished() const noexcept { return m_finished; }
    // The identifiers of the requests read and not answered yet, the running one first.
    std::vector<std::string> unansweredRequests() const;
    const AttachmentBudget& attachments() const noexcept { return m_attachments; }

private:
    ExtensionRunner(PrincipalFactory principalFactory, Dispatch::Duration timeBudget, Output output,
        std::function<void()> finished, AttachmentLimits attachmentLimits);

    struct Current {
        std::uint64_t token = 0;
        ExtensionProtocol::Request request;
        std::shared_ptr<UserNotifications::NotificationServiceExtension> instance;
        std::shared_ptr<Dispatch::WorkItem> timer;
        bool expired = false;
    };

    void startNext();
    void answerUnstarted(const ExtensionProtocol::Request& request);
    void expire(std::uint64_t token);
    void deliver(std::uint64_t token, std::shared_ptr<UserNotifications::NotificationContent> content);
    std::shared_ptr<Dispatch::WorkItem> schedule(
        Dispatch::Duration delay, std::function<void(ExtensionRunner&)> work);

    PrincipalFactory m_principalFactory;
    Dispatch::Duration m_timeBudget;
    Output m_output;
    std::function<void()> m_finishedCallback;
    AttachmentBudget m_attachments;
    std::deque<ExtensionProtocol::Request> m_pending;
    std::unique_ptr<Current> m_current;
    std::uint64_t m_nextToken = 1;
    bool m_endOfInput = false;
    bool m_interrupted = false;
    bool m_finished = false;
};

} // namespace Sumora_Notification_Service
