#pragma once

#include "Platform/UserNotifications/NotificationContent.h"
#include "Platform/UserNotifications/NotificationRequest.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Sumora_Notification_Service {

// The extension program's lines: JSON objects, one a line.
//
// In:  {"identifier":"...","content":{"title":"...","subtitle":"...","body":"...",
//       "categoryIdentifier":"...","threadIdentifier":"...","userInfo":{...}}}
//      (only "identifier" is required; texts default to ""; userInfo holds any JSON values)
//      {"expire":"IDENTIFIER"}
// Out: {"identifier":"...","content":{...the same fields...,"attachments":[{"identifier":"",
//       "url":"file://...","type":"public.png"}]}}
//      {"error":"..."}
namespace ExtensionProtocol {

struct Request {
    std::shared_ptr<UserNotifications::NotificationRequest> request;
};
struct Expire {
    std::string identifier;
};
// A line that is neither; `message` says why, without quoting the line.
struct Malformed {
    std::string message;
};
// A line of white space only.
struct Blank { };
using Input = std::variant<Request, Expire, Malformed, Blank>;

// Lines longer than this are refused unread.
inline constexpr std::size_t maximumLineLength = 1024 * 1024;

Input parse(std::string_view line);

// The line for a delivered content (without the newline).
std::string deliveredLine(
    const std::string& identifier, const UserNotifications::NotificationContent& content);
std::string errorLine(std::string_view message);

} // namespace ExtensionProtocol

} // namespace Sumora_Notification_Service
