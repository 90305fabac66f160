/*
 * Puts requests through extension instances one after another and writes an output line for each.
 * A request is queued, and the front one starts when nothing is running. Its answer comes from the
 * content handler, the grace timer or a failure path, and all of these meet in deliver, which
 * writes the line, clears the running request and starts the next. Each run has its own token, so
 * a late callback or timer finds that it no longer matches and does nothing. Once the queue is
 * empty and the input has ended, the finished callback is called.
 */
#include "Sumora_Notification_Service/ExtensionRunner.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include <exception>
#include <variant>

namespace Sumora_Notification_Service {

namespace {
// The logger is never destroyed, so it stays usable while other static objects are torn down at
// exit.
const OSLog::Logger& logger()
{
    static const auto& shared = *new OSLog::Logger("Sumora_Notification_Service", "Runner");
    return shared;
}
} // namespace

// The runner must be owned by a shared_ptr, because the timers and content handlers take
// weak_from_this(). The private constructor makes this the way to get one; make_shared could not
// reach it.
std::shared_ptr<ExtensionRunner> ExtensionRunner::create(PrincipalFactory principalFactory,
    Dispatch::Duration timeBudget, Output output, std::function<void()> finished,
    AttachmentLimits attachmentLimits)
{
    return std::shared_ptr<ExtensionRunner>(new ExtensionRunner(
        std::move(principalFactory), timeBudget, std::move(output), std::move(finished), attachmentLimits));
}

ExtensionRunner::ExtensionRunner(PrincipalFactory principalFactory, Dispatch::Duration timeBudget,
    Output output, std::function<void()> finished, AttachmentLimits attachmentLimits)
    : m_principalFactory(std::move(principalFactory))
    , m_timeBudget(timeBudget)
    , m_output(std::move(output))
    , m_finishedCallback(std::move(finished))
    , m_attachments(attachmentLimits)
{ }

bool ExtensionRunner::receiveLine(std::string_view line)
{
    return receive(ExtensionProtocol::parse(line));
}

bool ExtensionRunner::receive(ExtensionProtocol::Input input)
{
    Dispatch::MainActor::preconditionIsolated();
    if (auto* malformed = std::get_if<ExtensionProtocol::Malformed>(&input)) {
        // An error line answers no request, hence no identifier.
        m_output(ExtensionProtocol::errorLine(malformed->message), std::nullopt);
    } else if (auto* expire = std::get_if<ExtensionProtocol::Expire>(&input)) {
        // Only the running request can expire: a finished one has its answer, a waiting one its budget.
        if (m_current && m_current->request.request->identifier() == expire->identifier)
            this->expire(m_current->token);
    } else if (auto* request = std::get_if<ExtensionProtocol::Request>(&input)) {
        m_pending.push_back(std::move(*request));
        startNext();
        return true;
    }
    return false;
}

void ExtensionRunner::receiveOverlongLine()
{
    receive(ExtensionProtocol::overlongLine());
}

std::vector<std::string> ExtensionRunner::unansweredRequests() const
{
    std::vector<std::string> identifiers;
    if (m_current)
        identifiers.push_back(m_current->request.request->identifier());
    for (const auto& request : m_pending)
        identifiers.push_back(request.request->identifier());
    return identifiers;
}

void ExtensionRunner::endOfInput()
{
    Dispatch::MainActor::preconditionIsolated();
    m_endOfInput = true;
    // With nothing running or waiting this finishes at once. Otherwise the deliver that empties
    // the queue gets there through its own startNext.
    startNext();
}

void ExtensionRunner::interrupt()
{
    Dispatch::MainActor::preconditionIsolated();
    m_interrupted = true;
    m_endOfInput = true;
    // The running request still gets its grace second, and deliver's startNext then answers the
    // waiting ones. If it had expired already, expire does nothing and the grace timer set earlier
    // carries on.
    if (m_current)
        expire(m_current->token);
    else
        startNext();
}

void ExtensionRunner::answerUnstarted(const ExtensionProtocol::Request& request)
{
    m_output(ExtensionProtocol::deliveredLine(
                 request.request->identifier(), *request.request->content(), request.numberTexts),
        request.request->identifier());
}

// Holds the runner weakly, so a timer still pending neither keeps it alive nor acts after it is
// gone. The item is returned so that the caller can cancel it.
std::shared_ptr<Dispatch::WorkItem> ExtensionRunner::schedule(
    Dispatch::Duration delay, std::function<void(ExtensionRunner&)> work)
{
    auto item = Dispatch::WorkItem::create([weak = weak_from_this(), work = std::move(work)] {
        if (auto self = weak.lock())
            work(*self);
    });
    Dispatch::Queue::main()->asyncAfter(Dispatch::Clock::now() + delay, item);
    return item;
}

void ExtensionRunner::startNext()
{
    if (m_current)
        return;
    // Leaves the queue empty, so after an interruption control goes on to the finish check and no
    // instance is made.
    while (m_interrupted && !m_pending.empty()) {
        auto request = std::move(m_pending.front());
        m_pending.pop_front();
        answerUnstarted(request);
    }
    if (m_pending.empty()) {
        if (m_endOfInput && !m_finished) {
            // Set before the callback, so that a call back into the runner from there cannot
            // report the end twice.
            m_finished = true;
            if (m_finishedCallback)
                m_finishedCallback();
        }
        return;
    }
    m_current = std::make_unique<Current>();
    auto& current = *m_current;
    // Numbers are not reused, which is what lets a callback from an answered request be told from
    // one for the running request.
    current.token = m_nextToken++;
    current.request = std::move(m_pending.front());
    m_pending.pop_front();
    auto token = current.token;
    // Answers come back through the main queue, never inside the hand-over, so that a handler called
    // at once does not start the next request from within this one.
    UserNotifications::NotificationServiceExtension::ContentHandler handler
        = [weak = weak_from_this(), token](std::shared_ptr<UserNotifications::NotificationContent> content) {
              Dispatch::Queue::main()->async([weak, token, content = std::move(content)] {
                  if (auto self = weak.lock())
                      self->deliver(token, content);
              });
          };
    try {
        current.instance = m_principalFactory();
    } catch (const std::exception&) {
        current.instance = nullptr;
    }
    if (!current.instance) {
        logger().log(OSLog::LogType::error,
            "The principal class gave no instance; the request is shown unchanged.", OSLog::Privacy::public_);
        // deliver resets m_current, which leaves `current` dangling, so nothing may use it after
        // this call.
        deliver(token, current.request.request->content());
        return;
    }
    // Armed before the hand-over, so the time spent inside didReceiveNotificationRequest counts
    // against the budget.
    current.timer = schedule(m_timeBudget, [token](ExtensionRunner& self) { self.expire(token); });
    try {
        current.instance->didReceiveNotificationRequest(current.request.request, std::move(handler));
    } catch (const std::exception&) {
        logger().log(OSLog::LogType::error, "The principal class failed on a request; it is shown unchanged.",
            OSLog::Privacy::public_);
        // If the handler was called before the exception, its content is still waiting on the main
        // queue. This answer goes out first, and the queued one is dropped by its token.
        deliver(token, current.request.request->content());
    }
}

void ExtensionRunner::expire(std::uint64_t token)
{
    // The budget timer, an expire line and an interruption can all ask for the same expiry. The
    // `expired` flag lets the first through, so the instance is told once and the grace second is
    // not restarted.
    if (!m_current || m_current->token != token || m_current->expired)
        return;
    m_current->expired = true;
    if (m_current->timer)
        m_current->timer->cancel();
    // Armed before the instance is told, so the request has an answer coming even if that call
    // throws.
    m_current->timer = schedule(expiryGrace, [token](ExtensionRunner& self) {
        // deliver checks the token too, but the original content is read from m_current before
        // that call.
        if (self.m_current && self.m_current->token == token) {
            logger().log(OSLog::LogType::error,
                "The principal class did not deliver after expiry; the request is shown unchanged.",
                OSLog::Privacy::public_);
            self.deliver(token, self.m_current->request.request->content());
        }
    });
    // A reference of its own keeps the instance alive for the whole call, whatever happens to
    // m_current meanwhile.
    auto instance = m_current->instance;
    try {
        instance->serviceExtensionTimeWillExpire();
    } catch (const std::exception&) {
        // The grace timer still answers the request.
    }
}

void ExtensionRunner::deliver(
    std::uint64_t token, std::shared_ptr<UserNotifications::NotificationContent> content)
{
    // The first answer wins: afterwards m_current is empty or has a newer token, and later ones
    // stop here.
    if (!m_current || m_current->token != token)
        return;
    if (m_current->timer)
        m_current->timer->cancel();
    const auto& request = m_current->request;
    // A null content from the handler counts as no change, and the original is shown.
    const auto& shown = content ? *content : *request.request->content();
    m_output(ExtensionProtocol::deliveredLine(request.request->identifier(), shown, request.numberTexts),
        request.request->identifier());
    std::vector<std::filesystem::path> files;
    for (const auto& attachment : shown.attachments()) {
        // An attachment whose URL gives no file path adds nothing to the list.
        if (auto file = attachment->url().filePath())
            files.emplace_back(*file);
    }
    m_attachments.keep(files);
    // `request` refers into m_current and `shown` may too, so the reset comes after their last
    // use. It must also precede startNext, which returns at once while a request is running.
    m_current.reset();
    startNext();
}

} // namespace Sumora_Notification_Service
