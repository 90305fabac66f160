#pragma once

#include "Platform/Dispatch/Clock.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RichMediaNotificationService {

// How media may be fetched. The defaults are the safe ones: https only, the system's trusted
// certificates, a 30-second budget.
struct MediaDownloadPolicy {
    // When set, the only certificates trusted (a PEM file); otherwise the system's.
    std::optional<std::filesystem::path> trustedCertificatesFile;
    // Plain http, only to a loopback address (checked on the address connected to, never the name),
    // and never as a redirect from https. For tests and local set-ups.
    bool allowLoopbackHTTP = false;
    // The time the system gives a request; the download must end well inside it.
    Dispatch::Duration timeBudget = std::chrono::seconds(30);
    // Fixed answers for host names, "host:port:address" as curl's --resolve takes them. For tests.
    std::vector<std::string> fixedAddresses;

    // The whole download, all redirects included: the budget less a tenth (at most a second), which
    // is left for attaching and delivering.
    std::chrono::milliseconds transferLimit() const;
    // Connecting, at most 10 seconds and never more than the transfer limit.
    std::chrono::milliseconds connectLimit() const;
};

} // namespace RichMediaNotificationService
