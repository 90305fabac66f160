/*
 * Loads a property list and turns it into checked settings, throwing at the first problem. The
 * file route bounds the read, parses the bytes and settles the base folder, then passes on to the
 * dictionary route, which can also be called directly. There the required texts come first, then
 * the optional keys, and last the conversion of the whole dictionary, so a caller gets either a
 * complete result or an exception.
 */
#include "Sumora_Notification_Service/ExtensionInfo.h"

#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/StoredFile.h"

#include <cmath>

namespace Sumora_Notification_Service {

namespace {

// The refusal texts below spell out both limits as 1 MiB and 86400, so they must change together
// with these constants.
constexpr std::size_t kMaximumInfoFileSize = std::size_t { 1024 } * 1024;
constexpr double kMaximumTimeBudgetSeconds = 86400;

// Since this does not return, the callers need no return after it, and the failing cases of the
// switch in fromFile do not fall into one another.
[[noreturn]] void refuse(const std::string& origin, const std::string& what)
{
    throw ExtensionInfoError(origin + ": " + what);
}

// An empty string passes here, unlike in optionalPath; absence and a wrong type are refused.
const std::string& requiredText(
    const Foundation::PropertyList::Dictionary& top, const char* key, const std::string& origin)
{
    auto found = top.find(key);
    if (found == top.end())
        refuse(origin, std::string(key) + " is missing");
    if (!found->second.isString())
        refuse(origin, std::string(key) + " must be a string");
    return *found->second.string();
}

// An absent key gives no path, while a present but unusable one is refused. With the folder
// /etc/app, "certs.pem" becomes /etc/app/certs.pem and "/tmp/certs.pem" stays as it is. Whether
// the file exists is not looked at.
std::optional<std::filesystem::path> optionalPath(const Foundation::PropertyList::Dictionary& top,
    const char* key, const std::string& origin, const std::filesystem::path& folder)
{
    auto found = top.find(key);
    if (found == top.end())
        return std::nullopt;
    if (!found->second.isString() || found->second.string()->empty())
        refuse(origin, std::string(key) + " must be a non-empty string (a path)");
    std::filesystem::path path(*found->second.string());
    return path.is_absolute() ? path : folder / path;
}

} // namespace

ExtensionInfo ExtensionInfo::fromFile(const std::filesystem::path& path)
{
    auto origin = path.string();
    // Only a regular file is opened: a FIFO or a device would block the start or never end.
    auto reading = Foundation::StoredFile::read(path, kMaximumInfoFileSize);
    using Outcome = Foundation::StoredFile::Reading::Outcome;
    switch (reading.outcome) {
    case Outcome::contents:
        break;
    case Outcome::missing:
        refuse(origin, "cannot be read (it does not exist)");
    case Outcome::tooLarge:
        refuse(origin, "is larger than 1 MiB");
    case Outcome::notAFile:
        refuse(origin, reading.problem + ", not a regular file");
    case Outcome::inaccessible:
        refuse(origin, "cannot be read (" + reading.problem + ")");
    }
    Foundation::PropertyList propertyList;
    try {
        propertyList = Foundation::PropertyListSerialization::propertyList(reading.bytes);
    } catch (const std::exception&) {
        // The parser's message may quote the file; the file holds the token.
        refuse(origin, "is not a property list");
    }
    // A bare name such as "Info.plist" has an empty parent path; "." stands for the current folder
    // then.
    auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    return fromPropertyList(propertyList, origin, folder);
}

ExtensionInfo ExtensionInfo::fromPropertyList(const Foundation::PropertyList& propertyList,
    const std::string& origin, const std::filesystem::path& folder)
{
    const auto* top = propertyList.dictionary();
    if (!top)
        refuse(origin, "must hold a dictionary at its top level");
    ExtensionInfo info;
    info.principalClass = requiredText(*top, "NSExtensionPrincipalClass", origin);
    info.engagementAccountId = requiredText(*top, "engagementAccountId", origin);
    info.engagementAccountToken = requiredText(*top, "engagementAccountToken", origin);
    if (auto found = top->find("TimeBudgetSeconds"); found != top->end()) {
        const auto& value = found->second;
        // Stays empty for a value that is neither integer nor real, which the check below refuses.
        std::optional<double> seconds;
        if (value.isInteger())
            seconds = static_cast<double>(*value.integer());
        else if (value.isReal())
            seconds = *value.real();
        // The finiteness test is needed for not-a-number, which would slip through both
        // comparisons. Exactly 86400 is accepted, 0 is not.
        if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kMaximumTimeBudgetSeconds)
            refuse(origin, "TimeBudgetSeconds must be a number above 0 and at most 86400");
        info.timeBudget = Dispatch::Clock::fromSeconds(*seconds);
    }
    info.engagementEventsFile = optionalPath(*top, "EngagementEventsFile", origin, folder);
    info.mediaTrustedCertificatesFile = optionalPath(*top, "MediaTrustedCertificatesFile", origin, folder);
    if (auto found = top->find("MediaAllowLoopbackHTTP"); found != top->end()) {
        if (!found->second.isBoolean())
            refuse(origin, "MediaAllowLoopbackHTTP must be a Boolean");
        info.mediaAllowLoopbackHTTP = *found->second.boolean();
    }
    // Converts the keys not read above too, so a value that cannot be converted refuses the list
    // even under an unknown key.
    auto values = Foundation::AnyValue::fromPropertyList(propertyList);
    if (!values || !values->get<Foundation::AnyValue::Dictionary>())
        refuse(origin, "holds a value an information dictionary cannot keep");
    info.dictionary = *values->get<Foundation::AnyValue::Dictionary>();
    return info;
}

} // namespace Sumora_Notification_Service
