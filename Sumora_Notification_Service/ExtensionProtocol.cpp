#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include "Platform/Foundation/JSONSerialization.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationAttachment.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace Sumora_Notification_Service::ExtensionProtocol {

namespace {

using Foundation::JSONObject;
using OrderedJSON = nlohmann::ordered_json;

constexpr std::array kTextFields { "title", "subtitle", "body", "categoryIdentifier", "threadIdentifier" };

std::string dump(const OrderedJSON& json)
{
    // Input was checked to be UTF-8; replacing keeps any output line valid JSON all the same.
    return json.dump(-1, ' ', false, OrderedJSON::error_handler_t::replace);
}

Input parseContent(std::string identifier, const JSONObject& content)
{
    if (!content.is_object())
        return Malformed { "\"content\" must be an object" };
    auto mutableContent = UserNotifications::MutableNotificationContent::create();
    for (const auto& [key, value] : content.items()) {
        bool isText = std::ranges::find(kTextFields, key) != kTextFields.end();
        if (key == "userInfo") {
            if (!value.is_object())
                return Malformed { "\"content.userInfo\" must be an object" };
            mutableContent->setUserInfo(value);
        } else if (isText) {
            if (!value.is_string())
                return Malformed { "\"content." + key + "\" must be a string" };
        } else {
            return Malformed { "\"content\" has an unknown key \"" + key + "\"" };
        }
    }
    auto text = [&](const char* key) {
        auto found = content.find(key);
        return found != content.end() ? found->get<std::string>() : std::string();
    };
    mutableContent->setTitle(text("title"));
    mutableContent->setSubtitle(text("subtitle"));
    mutableContent->setBody(text("body"));
    mutableContent->setCategoryIdentifier(text("categoryIdentifier"));
    mutableContent->setThreadIdentifier(text("threadIdentifier"));
    return Request { UserNotifications::NotificationRequest::requestWithIdentifier(
        std::move(identifier), mutableContent) };
}

} // namespace

Input parse(std::string_view line)
{
    if (std::ranges::all_of(line, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return Blank {};
    if (line.size() > maximumLineLength)
        return Malformed { "the line is longer than 1 MiB" };
    JSONObject json;
    try {
        json = Foundation::JSONSerialization::jsonObject(Foundation::dataFromString(line));
    } catch (const Foundation::JSONSerialization::Error&) {
        return Malformed { "the line is not a JSON object" };
    }
    if (!json.is_object())
        return Malformed { "the line is not a JSON object" };
    if (json.contains("expire")) {
        if (json.size() != 1 || !json["expire"].is_string())
            return Malformed { "an expire line is {\"expire\":\"IDENTIFIER\"}" };
        return Expire { json["expire"].get<std::string>() };
    }
    auto identifier = json.find("identifier");
    if (identifier == json.end())
        return Malformed { "a request needs an \"identifier\"" };
    if (!identifier->is_string())
        return Malformed { "\"identifier\" must be a string" };
    for (const auto& [key, value] : json.items()) {
        if (key != "identifier" && key != "content")
            return Malformed { "the request has an unknown key \"" + key + "\"" };
    }
    auto content = json.find("content");
    return parseContent(
        identifier->get<std::string>(), content != json.end() ? *content : JSONObject::object());
}

std::string deliveredLine(
    const std::string& identifier, const UserNotifications::NotificationContent& content)
{
    auto attachments = OrderedJSON::array();
    for (const auto& attachment : content.attachments()) {
        attachments.push_back(OrderedJSON { { "identifier", attachment->identifier() },
            { "url", attachment->url().absoluteString() }, { "type", attachment->type() } });
    }
    OrderedJSON fields { { "title", content.title() }, { "subtitle", content.subtitle() },
        { "body", content.body() }, { "categoryIdentifier", content.categoryIdentifier() },
        { "threadIdentifier", content.threadIdentifier() }, { "userInfo", OrderedJSON(content.userInfo()) },
        { "attachments", std::move(attachments) } };
    return dump(OrderedJSON { { "identifier", identifier }, { "content", std::move(fields) } });
}

std::string errorLine(std::string_view message)
{
    return dump(OrderedJSON { { "error", message } });
}

} // namespace Sumora_Notification_Service::ExtensionProtocol
