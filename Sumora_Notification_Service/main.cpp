// Sumora_Notification_Service: the notification service extension as a program. It reads its Info
// property list, then notification requests as JSON lines on standard input, and writes each
// delivered content as a JSON line on standard output (see ExtensionProtocol.h). Logs go to
// standard error. Exit status: 0 at the end of input, 1 when an answer could not be written, 2 for
// a bad Info file or option, 128 + the signal's number after SIGTERM, SIGINT or SIGHUP.
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Platform/UserNotifications/ProcessFolders.h"
#include "Sumora_Notification_Service/ExtensionInfo.h"
#include "Sumora_Notification_Service/ExtensionInput.h"
#include "Sumora_Notification_Service/ExtensionRunner.h"
#include "Sumora_Notification_Service/OutputWriter.h"
#include "Sumora_Notification_Service/StopSignals.h"
#include "Vendor/CleverTapSDK/CleverTap.h"
#include "Vendor/RichMediaNotificationService/MediaNotificationServiceExtension.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* programName = "Sumora_Notification_Service";

constexpr const char* usage = R"(Usage: Sumora_Notification_Service --info FILE
       Sumora_Notification_Service --resolve-class NAME...

The notification service extension. It reads notification requests as JSON lines
on standard input and writes each delivered content as a JSON line on standard
output, until the end of input.

Options:
  -h, --help              this text
  --info FILE             the extension's Info property list (XML or binary)
  --resolve-class NAME... check that these run-time class names resolve in the
                          program (exit status 1 when one does not)
)";

// Standard error stands in for the unified log here: standard output carries only answers.
class StandardErrorSink final : public OSLog::Sink {
public:
    void write(const OSLog::Entry& entry) override
    {
        auto text = OSLog::SyslogSink::text(entry) + "\n";
        std::lock_guard lock(m_mutex);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }

private:
    std::mutex m_mutex;
};

int resolveClasses(const std::vector<std::string>& names)
{
    int status = 0;
    for (const auto& name : names) {
        if (!Foundation::classFromString(name)) {
            std::cerr << programName << ": no class is registered under the run-time name " << name << '\n';
            status = 1;
        }
    }
    return status;
}

int fail(const std::string& message)
{
    std::cerr << programName << ": " << message << '\n';
    return 2;
}

// How many requests may wait for their answers (the running one included) before requests are read
// ahead.
constexpr std::size_t kMaximumWaitingRequests = 4;
// After a stop signal, answers that are not out by then are not waited for: the program ends within
// a second whatever its output does.
constexpr std::chrono::milliseconds kStopLimit(900);
// Attached files outlive the run (delivered notifications show them); the data stores of runs that
// are gone are removed at start once nothing was added to them for this long.
constexpr std::chrono::seconds kAttachmentLifetime = std::chrono::hours(24 * 7);

// A closed standard descriptor would be taken by the next file opened (the events file as standard
// output, say). Each is opened on /dev/null instead: standard output read-only, so that writing an
// answer fails and says so.
void makeStandardDescriptorsValid()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open("/dev/null", (fd == STDERR_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// A request's identifier as a JSON text: quoted, with control characters escaped.
std::string jsonText(const std::string& identifier)
{
    return nlohmann::json(identifier).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Checks and applies the Info file; the exit status of a refusal (2, with the reason said), none when
// the extension may run.
std::optional<int> setUp(const std::string& infoPath, Sumora_Notification_Service::ExtensionInfo& info)
{
    try {
        info = Sumora_Notification_Service::ExtensionInfo::fromFile(infoPath);
    } catch (const Sumora_Notification_Service::ExtensionInfoError& error) {
        return fail(error.what());
    }
    // Told from the class itself: making an instance of whatever class the file names could do anything.
    auto principalClass = Foundation::classFromString(info.principalClass);
    if (!principalClass || !principalClass->isKindOf<UserNotifications::NotificationServiceExtension>())
        return fail(infoPath
            + ": NSExtensionPrincipalClass names no notification service class: " + info.principalClass);
    if (info.mediaTrustedCertificatesFile) {
        using Policy = RichMediaNotificationService::MediaDownloadPolicy;
        if (auto problem = Policy::trustedCertificatesProblem(*info.mediaTrustedCertificatesFile))
            return fail(infoPath + ": MediaTrustedCertificatesFile " + *problem + ": "
                + info.mediaTrustedCertificatesFile->string());
    }
    if (info.engagementEventsFile) {
        if (auto problem = CleverTapSDK::CleverTap::setEventsFile(info.engagementEventsFile))
            return fail(
                infoPath + ": EngagementEventsFile " + *problem + ": " + info.engagementEventsFile->string());
    }
    if (auto problem = UserNotifications::ProcessFolders::temporaryDirectoryProblem())
        std::cerr << programName << ": " << *problem << '\n';
    UserNotifications::NotificationAttachment::removeAbandonedDataStores(kAttachmentLifetime);
    RichMediaNotificationService::PrivateFolder::removeAbandoned();
    RichMediaNotificationService::MediaDownloadPolicy policy;
    policy.trustedCertificatesFile = info.mediaTrustedCertificatesFile;
    policy.allowLoopbackHTTP = info.mediaAllowLoopbackHTTP;
    policy.timeBudget = info.timeBudget;
    RichMediaNotificationService::MediaNotificationServiceExtension::setDefaultDownloadPolicy(policy);
    Foundation::Bundle::main()->setInfoDictionary(info.dictionary);
    OSLog::Sink::replace(std::make_shared<StandardErrorSink>());
    return std::nullopt;
}

// Answers the requests of standard input until its end, a stop signal or an output that cannot be
// written; gives the exit status.
int run(const Sumora_Notification_Service::ExtensionInfo& info)
{
    using namespace Sumora_Notification_Service;
    auto principalClass = *Foundation::classFromString(info.principalClass);
    auto factory = [principalClass] {
        return std::dynamic_pointer_cast<UserNotifications::NotificationServiceExtension>(
            principalClass.createInstance());
    };
    std::optional<int> outputError;
    std::optional<int> stopSignal;
    std::optional<OutputWriter::Clock::time_point> stopDeadline;
    std::unique_ptr<ExtensionInput> input;
    std::shared_ptr<ExtensionRunner> runner;
    std::function<void()> stopWhenDone;
    OutputWriter writer(STDOUT_FILENO,
        OutputWriter::Handlers {
            // Each answer (and each error line) lets one more line in.
            .written = [&](const std::optional<std::string>&) { input->release(); },
            .failed =
                [&](int error) {
                    Dispatch::Queue::main()->async([&, error] {
                        outputError = error;
                        input->stop();
                        runner->interrupt();
                    });
                },
            .drained = [&] { Dispatch::Queue::main()->async([&] { stopWhenDone(); }); },
        });
    // The run ends once every request read is answered and every answer is out (or cannot be).
    stopWhenDone = [&] {
        if (runner->isFinished() && writer.isDrained())
            Dispatch::MainLoop::stop();
    };
    runner = ExtensionRunner::create(
        factory, info.timeBudget,
        [&](const std::string& line, std::optional<std::string_view> request) {
            writer.write(line, request ? std::optional<std::string>(*request) : std::nullopt);
        },
        [&] { stopWhenDone(); });
    input = std::make_unique<ExtensionInput>(STDIN_FILENO, StopSignals::install(), kMaximumWaitingRequests,
        ExtensionInput::Handlers {
            .input = [&](ExtensionProtocol::Input received) { runner->receive(std::move(received)); },
            .endOfInput = [&] { runner->endOfInput(); },
            .signalled =
                [&](int signal) {
                    stopSignal = signal;
                    stopDeadline = OutputWriter::Clock::now() + kStopLimit;
                    runner->interrupt();
                    Dispatch::Queue::main()->asyncAfter(kStopLimit, [] { Dispatch::MainLoop::stop(); });
                },
        });
    Dispatch::MainLoop::run();
    auto unanswered = writer.finish(stopDeadline);
    for (auto& identifier : runner->unansweredRequests())
        unanswered.push_back(std::move(identifier));
    input.reset();
    // Downloads of requests answered without their media were cancelled; they end, and their folders
    // go, before the process does.
    RichMediaNotificationService::MediaNotificationServiceExtension::waitUntilDownloadsEnd();
    if (outputError)
        std::cerr << programName << ": the output could not be written: " << std::strerror(*outputError)
                  << '\n';
    // Stopped, whatever the output did meanwhile.
    if (stopSignal) {
        std::cerr << programName << ": stopped by " << StopSignals::name(*stopSignal);
        if (unanswered.empty()) {
            std::cerr << "; every request read was answered\n";
        } else {
            std::cerr << "; these requests read were not answered: ";
            for (std::size_t i = 0; i < unanswered.size(); ++i)
                std::cerr << (i > 0 ? ", " : "") << jsonText(unanswered[i]);
            std::cerr << '\n';
        }
        return 128 + *stopSignal;
    }
    return outputError ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    makeStandardDescriptorsValid();
    // A reader that goes away must not kill the extension mid-request: the failed write says so.
    std::signal(SIGPIPE, SIG_IGN);

    CLI::App app("Sumora_Notification_Service: the notification service extension");
    app.set_help_flag(); // our own usage text
    bool showHelp = false;
    std::string infoPath;
    std::vector<std::string> classNames;
    app.add_flag("-h,--help", showHelp);
    app.add_option("--info", infoPath);
    app.add_option("--resolve-class", classNames);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::cerr << programName << ": " << error.what() << "\n\n" << usage;
        return 2;
    }
    if (showHelp) {
        std::cout << usage;
        return 0;
    }
    if (!classNames.empty())
        return resolveClasses(classNames);
    if (infoPath.empty()) {
        std::cerr << programName << ": --info FILE is required\n\n" << usage;
        return 2;
    }
    Sumora_Notification_Service::ExtensionInfo info;
    if (auto refused = setUp(infoPath, info))
        return *refused;
    return run(info);
}
