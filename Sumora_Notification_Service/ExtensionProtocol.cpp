/*
 * Turns one line of input text into a typed value, and a delivered content or an error back into
 * one line of JSON. The tree that nlohmann's parser builds drops two things needed here: why a
 * line was refused, and the digits of integers wider than 64 bits. For these the line is read a
 * second time through LineScan, whose findings either choose the error message or travel with the
 * request as its number texts. When the answer is written, each text's place is looked up in the
 * outgoing tree and the digits replace the double if it still stands there. No state is kept
 * between calls.
 */
#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include "Platform/Foundation/Coding/JSONSerialization.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationAttachment.h"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>

namespace Sumora_Notification_Service::ExtensionProtocol {

namespace {

using Foundation::JSONObject;
using OrderedJSON = nlohmann::ordered_json;

// The keys of "content" that must hold strings. parseContent refuses a key that is neither listed
// here nor "userInfo", so a new text field needs an entry here, a setter call there and a member
// in deliveredLine.
constexpr std::array kTextFields { "title", "subtitle", "body", "categoryIdentifier", "threadIdentifier" };

// The indent of -1 keeps the whole value on one line, which the one-object-a-line format depends
// on; a newline inside a string comes out escaped.
std::string dump(const OrderedJSON& json)
{
    // Input was checked to be UTF-8; replacing keeps any output line valid JSON all the same.
    return json.dump(-1, ' ', false, OrderedJSON::error_handler_t::replace);
}

// A second reading of a line, for what the parsed tree does not keep: whether a parse failed on a
// number out of range or on a lone surrogate, and the texts of integers beyond 64 bits, with their
// places.
class LineScan final : public nlohmann::json_sax<JSONObject> {
public:
    bool outOfRange = false;
    bool loneSurrogate = false;
    NumberTexts numberTexts;

    bool null() override { return place(); }
    bool boolean(bool) override { return place(); }
    bool number_integer(number_integer_t) override { return place(); }
    bool number_unsigned(number_unsigned_t) override { return place(); }
    bool number_float(number_float_t value, const string_t& text) override
    {
        // Has to come before pointer(): in an array it sets the index the pointer ends with, and
        // without it the text would be filed under the previous element.
        place();
        // The reader gives a double for an integer only when 64 bits cannot hold it.
        if (text.find_first_of(".eE") == std::string::npos)
            numberTexts.push_back({ pointer(), text, value });
        return true;
    }
    bool string(string_t&) override { return place(); }
    bool binary(binary_t&) override { return place(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& key) override
    {
        // The token stays until the next key of the same object, so everything nested in this
        // member's value is placed below it.
        m_levels.back().token = escaped(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        outOfRange = error.id == kNumberOverflow;
        // The reader's own words: "surrogate U+D800..U+DBFF must be followed by ..." and the like.
        loneSurrogate = error.id == kSyntaxError
            && std::string_view(error.what()).find("surrogate U+") != std::string_view::npos;
        // Ends the scan. After an ordinary syntax error both flags are false, and parse falls
        // through to its general message.
        return false;
    }

private:
    static constexpr int kSyntaxError = 101;
    static constexpr int kNumberOverflow = 406;

    // One open object or array. The stack of levels, outermost first, spells the place of the
    // current value.
    struct Level {
        bool isArray = false;
        std::size_t count = 0;
        std::string token; // the current member's key or element's index, as a pointer token
    };

    // Escapes a key as JSON Pointer asks: "a/b~c" becomes "a~1b~0c". Going character by character
    // keeps the "~" of a new "~1" from being escaped again.
    static std::string escaped(const std::string& key)
    {
        std::string token;
        for (char c : key)
            token += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return token;
    }
    // A value starts at the current place; in an array, that is the next index.
    bool place()
    {
        // At the top level there is no token to set, and in an object key() has already set it.
        // The first element of an array takes "0" and leaves the count at 1.
        if (!m_levels.empty() && m_levels.back().isArray)
            m_levels.back().token = std::to_string(m_levels.back().count++);
        return true;
    }
    // A container is itself a value of its parent, so it is placed before its own level is pushed;
    // the other order would count it as its own first element.
    bool open(bool isArray)
    {
        place();
        m_levels.push_back({ isArray, 0, {} });
        return true;
    }
    bool close()
    {
        m_levels.pop_back();
        return true;
    }
    // For {"content":{"userInfo":{"n":[1,18446744073709551616]}}} the second element gives
    // "/content/userInfo/n/1".
    std::string pointer() const
    {
        std::string text;
        for (const auto& level : m_levels)
            text.append("/").append(level.token);
        return text;
    }

    std::vector<Level> m_levels;
};

// Whether the line has a run of 19 digits, which every integer that 64 bits cannot hold has: above
// 18446744073709551615 it has 20, below -9223372036854775808 at least 19.
bool hasLongDigitRun(std::string_view line)
{
    std::size_t run = 0;
    for (char c : line) {
        // Digits inside strings count as well. That costs at most a needless scan, since LineScan
        // records texts for numbers alone.
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run >= 19)
            return true;
    }
    return false;
}

LineScan scan(std::string_view line)
{
    LineScan scan;
    (void)JSONObject::sax_parse(line, &scan);
    return scan;
}

// The tree written as dump writes it, but with the given nodes written as the given texts.
void write(
    const OrderedJSON& value, const std::map<const OrderedJSON*, std::string_view>& texts, std::string& out)
{
    // Nodes are recognised by address, so `value` must belong to the very tree the map was built
    // from, unchanged since.
    if (auto found = texts.find(&value); found != texts.end()) {
        out += found->second;
        return;
    }
    if (value.is_object()) {
        out += '{';
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (member != value.begin())
                out += ',';
            out += dump(OrderedJSON(member.key()));
            out += ':';
            write(member.value(), texts, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (auto element = value.begin(); element != value.end(); ++element) {
            if (element != value.begin())
                out += ',';
            write(*element, texts, out);
        }
        out += ']';
    } else {
        out += dump(value);
    }
}

std::string dump(const OrderedJSON& line, const NumberTexts& numberTexts)
{
    std::map<const OrderedJSON*, std::string_view> texts;
    for (const auto& number : numberTexts) {
        OrderedJSON::json_pointer pointer(number.pointer);
        // The delivered content may no longer have this place, and at() would throw for it.
        if (!line.contains(pointer))
            continue;
        const auto& node = line.at(pointer);
        // The digits return only where their double still stands. If 18446744073709551616 came in
        // and the content now holds 5 at that place, 5 is written.
        if (node.is_number_float() && node.get<double>() == number.value)
            texts.emplace(&node, number.text);
    }
    if (texts.empty())
        return dump(line);
    std::string out;
    write(line, texts, out);
    return out;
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
    // The loop above let only strings through under these names, so get cannot fail on the type.
    // An absent field gives an empty string.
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

// The first check that fails picks the message, so their order matters: size and depth are tested
// before a tree is built, and the reasons for a refused parse before the general "not a JSON
// object".
Input parse(std::string_view line)
{
    // An empty line passes too, as all_of holds for an empty range. Coming before the length
    // check, this makes even an overlong run of white space Blank.
    if (std::ranges::all_of(line, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return Blank {};
    if (line.size() > maximumLineLength)
        return overlongLine();
    if (Foundation::JSONSerialization::exceedsMaximumDepth(Foundation::dataFromString(line)))
        return Malformed { "the line nests deeper than 512 levels" };
    auto json = JSONObject::parse(line, nullptr, /* allow_exceptions */ false);
    if (json.is_discarded()) {
        // The reader refuses ill-formed UTF-8 anywhere in a line, so only a refused line is checked.
        if (!Foundation::isValidUTF8(line))
            return Malformed { "the line is not valid UTF-8" };
        auto scanned = scan(line);
        if (scanned.outOfRange)
            return Malformed { "the line has a number too large to represent" };
        if (scanned.loneSurrogate)
            return Malformed { "the line escapes a lone UTF-16 surrogate (U+D800 to U+DFFF)" };
    }
    // A discarded value is not an object either, so the remaining syntax errors end here along
    // with lines such as "[1]".
    if (!json.is_object())
        return Malformed { "the line is not a JSON object" };
    // The key "expire" alone decides the kind of line: with an "identifier" beside it the line is
    // malformed, not a request.
    if (json.contains("expire")) {
        if (json.size() != 1 || !json["expire"].is_string())
            return Malformed { "an expire line is {\"expire\":\"IDENTIFIER\"}" };
        return Expire { json["expire"].get<std::string>() };
    }
    auto identifier = json.find("identifier");
    if (identifier != json.end() && identifier->is_string()
        && identifier->get_ref<const std::string&>().empty())
        identifier = json.end(); // no expire line could name it
    if (identifier == json.end())
        return Malformed { "a request needs an \"identifier\"" };
    if (!identifier->is_string())
        return Malformed { "\"identifier\" must be a string" };
    for (const auto& [key, value] : json.items()) {
        if (key != "identifier" && key != "content")
            return Malformed { "the request has an unknown key \"" + key + "\"" };
    }
    auto content = json.find("content");
    auto input = parseContent(
        identifier->get<std::string>(), content != json.end() ? *content : JSONObject::object());
    // The digit test spares other lines a second reading. Only a Request has somewhere to keep the
    // texts.
    if (auto* request = std::get_if<Request>(&input); request && hasLongDigitRun(line))
        request->numberTexts = scan(line).numberTexts;
    return input;
}

Malformed overlongLine()
{
    return Malformed { "the line is longer than 1 MiB" };
}

std::string deliveredLine(const std::string& identifier,
    const UserNotifications::NotificationContent& content, const NumberTexts& numberTexts)
{
    auto attachments = OrderedJSON::array();
    for (const auto& attachment : content.attachments()) {
        // Each inner pair starts with a string, so the list becomes an object; the ordered type
        // writes its members in the order given here.
        attachments.push_back(OrderedJSON { { "identifier", attachment->identifier() },
            { "url", attachment->url().absoluteString() }, { "type", attachment->type() } });
    }
    OrderedJSON fields { { "title", content.title() }, { "subtitle", content.subtitle() },
        { "body", content.body() }, { "categoryIdentifier", content.categoryIdentifier() },
        { "threadIdentifier", content.threadIdentifier() }, { "userInfo", OrderedJSON(content.userInfo()) },
        { "attachments", std::move(attachments) } };
    // The nesting matches that of a request line, so a pointer taken from the input, such as
    // "/content/userInfo/n", finds its node here.
    return dump(OrderedJSON { { "identifier", identifier }, { "content", std::move(fields) } }, numberTexts);
}

std::string errorLine(std::string_view message)
{
    // The double braces make an object; a single pair would make an array of two strings.
    return dump(OrderedJSON { { "error", message } });
}

} // namespace Sumora_Notification_Service::ExtensionProtocol
