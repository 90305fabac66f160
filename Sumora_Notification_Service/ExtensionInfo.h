#pragma once

#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Coding/PropertyList.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Sumora_Notification_Service {

// A refused Info file. The message names the file and the key, never a value: the account token
// must not reach a log or a terminal.
class ExtensionInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The extension's Info property list (XML or binary), checked. Its top level holds:
//   NSExtensionPrincipalClass     text, the run-time name of the principal class
//   engagementAccountId           text
//   engagementAccountToken        text (never shown)
//   TimeBudgetSeconds             optional number above 0 and at most 86400 (default 30)
//   EngagementEventsFile          optional text, a path
//   MediaTrustedCertificatesFile  optional text, the path of a PEM file
//   MediaAllowLoopbackHTTP        optional Boolean (default false): the download's loopback switch
//                                 (MediaDownloadPolicy::allowLoopbackHTTP)
// Relative paths are taken from the Info file's folder. Other keys are kept (the whole dictionary
// becomes the main bundle's information dictionary) and not checked.
struct ExtensionInfo {
    std::string principalClass;
    std::string engagementAccountId;
    std::string engagementAccountToken;
    Dispatch::Duration timeBudget = std::chrono::seconds(30);
    std::optional<std::filesystem::path> engagementEventsFile;
    std::optional<std::filesystem::path> mediaTrustedCertificatesFile;
    bool mediaAllowLoopbackHTTP = false;
    Foundation::AnyValue::Dictionary dictionary;

    // Only a regular file of at most 1 MiB is read (a FIFO or a device is refused unopened). Throws
    // ExtensionInfoError for a file that cannot be read or parsed, or a key that is missing
    // or of the wrong type.
    static ExtensionInfo fromFile(const std::filesystem::path& path);
    // `origin` names the source in messages; relative paths are taken from `folder`.
    static ExtensionInfo fromPropertyList(const Foundation::PropertyList& propertyList,
        const std::string& origin, const std::filesystem::path& folder);
};

} // namespace Sumora_Notification_Service
