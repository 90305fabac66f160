// Sumora_Notification_Service: the notification service extension as a program. It reads its Info
// property list, then notification requests as JSON lines on standard input, and writes each
// delivered content as a JSON line on standard output (see ExtensionProtocol.h). Logs go to
// standard error.
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/RuntimeClass.h"
#include "Platform/OSLog/Sink.h"
#include "Sumora_Notification_Service/ExtensionInfo.h"
#include "Sumora_Notification_Service/ExtensionProtocol.h"
#include "Sumora_Notification_Service/ExtensionRunner.h"
#include "Sumora_Notification_Service/InputLineReader.h"
#include "Vendor/CleverTapSDK/CleverTap.h"
#include "Vendor/RichMediaNotificationService/MediaNotificationServiceExtension.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>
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

} // namespace

int main(int argc, char** argv)
{
    // A reader that goes away must not kill the extension mid-request.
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
    try {
        info = Sumora_Notification_Service::ExtensionInfo::fromFile(infoPath);
    } catch (const Sumora_Notification_Service::ExtensionInfoError& error) {
        return fail(error.what());
    }
    auto principalClass = Foundation::classFromString(info.principalClass);
    auto isPrincipal = [&] {
        return principalClass
            && std::dynamic_pointer_cast<UserNotifications::NotificationServiceExtension>(
                principalClass->createInstance());
    };
    if (!isPrincipal())
        return fail(infoPath
            + ": NSExtensionPrincipalClass names no notification service class: " + info.principalClass);
    if (info.engagementEventsFile && !CleverTapSDK::CleverTap::setEventsFile(info.engagementEventsFile))
        return fail(infoPath + ": EngagementEventsFile cannot be opened for appending: "
            + info.engagementEventsFile->string());
    if (info.mediaTrustedCertificatesFile && access(info.mediaTrustedCertificatesFile->c_str(), R_OK) != 0)
        return fail(infoPath + ": MediaTrustedCertificatesFile cannot be read: "
            + info.mediaTrustedCertificatesFile->string());
    RichMediaNotificationService::MediaDownloadPolicy policy;
    policy.trustedCertificatesFile = info.mediaTrustedCertificatesFile;
    policy.allowLoopbackHTTP = info.mediaAllowLoopbackHTTP;
    policy.timeBudget = info.timeBudget;
    RichMediaNotificationService::MediaNotificationServiceExtension::setDefaultDownloadPolicy(policy);
    Foundation::Bundle::main()->setInfoDictionary(info.dictionary);
    OSLog::Sink::replace(std::make_shared<StandardErrorSink>());

    bool outputFailed = false;
    auto output = [&outputFailed](const std::string& line) {
        auto text = line + "\n";
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
            outputFailed = true;
    };
    auto factory = [principalClass = *principalClass] {
        return std::dynamic_pointer_cast<UserNotifications::NotificationServiceExtension>(
            principalClass.createInstance());
    };
    auto runner = Sumora_Notification_Service::ExtensionRunner::create(
        factory, info.timeBudget, output, [] { Dispatch::MainLoop::stop(); });

    std::thread reader([runner] {
        Sumora_Notification_Service::InputLineReader lines(
            STDIN_FILENO, Sumora_Notification_Service::ExtensionProtocol::maximumLineLength);
        while (auto line = lines.next()) {
            Dispatch::Queue::main()->async([runner, line = std::move(*line)] {
                if (line.overlong)
                    runner->receiveOverlongLine();
                else
                    runner->receiveLine(line.text);
            });
        }
        Dispatch::Queue::main()->async([runner] { runner->endOfInput(); });
    });
    Dispatch::MainLoop::run();
    reader.join();
    // Downloads of requests answered without their media were cancelled; they end before the process does.
    RichMediaNotificationService::MediaNotificationServiceExtension::waitUntilDownloadsEnd();
    return outputFailed ? 1 : 0;
}
