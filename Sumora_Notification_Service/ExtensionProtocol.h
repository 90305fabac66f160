#pragma once

#include "Platform/UserNotifications/NotificationContent.h"
#include "Platform/UserNotifications/NotificationRequest.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sumora_Notification_Service {

// The extension program's lines: JSON objects, one a line.
//
// In:  {"identifier":"...","content":{"title":"...","subtitle":"...","body":"...",
//       "categoryIdentifier":"...","threadIdentifier":"...","userInfo":{...}}}
//      (only "identifier" is required, and it must not be empty; texts default to ""; userInfo holds
//      any JSON values)
//      {"expire":"IDENTIFIER"}
// Out: {"identifier":"...","content":{...the same fields...,"attachments":[{"identifier":"",
//       "url":"file://...","type":"public.png"}]}}
//      {"error":"..."}
//
// A line nesting deeper than 512 levels, with a number beyond a double's range (1e400), that is not
// valid UTF-8 or that escapes a lone surrogate ("\ud800") is refused, each with its own message. An
// integer that 64 bits cannot hold (above 2^64 - 1 or below -2^63) is held as the nearest double
// (what the SDK and the base class see), and its digits go back in the answer as they came.
namespace ExtensionProtocol {

// The text of an integer that a JSON value cannot hold exactly, where it stands in the request line
// (a JSON pointer, "/content/userInfo/..."), with the double that stands for it.
struct NumberText {
    std::string pointer;
    std::string text;
    double value = 0;
};
using NumberTexts = std::vector<NumberText>;

struct Request {
    std::shared_ptr<UserNotifications::NotificationRequest> request;
    NumberTexts numberTexts {};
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
inline constexpr std::size_t maximumLineLength = std::size_t { 1024 } * 1024;

Input parse(std::string_view line);
// What a line longer than maximumLineLength is, read or not.
Malformed overlongLine();

// The line for a delivered content (without the newline). Where the user info still holds the value
// that stood for one of `numberTexts`, the number's text is written instead.
std::string deliveredLine(const std::string& identifier,
    const UserNotifications::NotificationContent& content, const NumberTexts& numberTexts = {});
std::string errorLine(std::string_view message);

} // namespace ExtensionProtocol

} // namespace Sumora_Notification_Service
