#pragma once

#include "Platform/Dispatch/Clock.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RichMediaNotificationService {

// How media may be fetched. The defaults are the safe ones: https only, to public addresses, the
// system's trusted certificates, a 30-second budget.
struct MediaDownloadPolicy {
    // Longer media addresses (the first and every redirect) are refused before any transfer.
    static constexpr std::size_t maximumAddressLength = std::size_t { 32 } * 1024;

    // When set, the only certificates trusted (a PEM file); otherwise the system's.
    std::optional<std::filesystem::path> trustedCertificatesFile;
    // The loopback switch, for tests and local set-ups. Off, only https to public addresses is
    // fetched: loopback, private and link-local addresses are refused. On, https goes to any
    // address, and plain http too, but only to a loopback address and never as a redirect from
    // https. Addresses are checked on each address about to be connected to, never on the name.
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

    // Why a file cannot serve as trustedCertificatesFile (not a regular file of at most 4 MiB, not
    // readable, without any PEM certificate, or with a PEM block the download's TLS library cannot
    // read, which makes it refuse the whole file), in words; none when it can.
    static std::optional<std::string> trustedCertificatesProblem(const std::filesystem::path& path);
};

} // namespace RichMediaNotificationService
