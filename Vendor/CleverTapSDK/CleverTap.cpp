/*
 * Implements the engagement SDK's main class on top of one process-wide State guarded by one
 * mutex; CleverTap objects hold no data of their own. A typical operation takes the lock, journals
 * the call through note and then reads or changes the state. Events and profile changes go on to
 * the events file as JSON lines when one is set. Credentials have to be given before an instance
 * can be had, and the account written with an event is the one in the state at that moment.
 * Delegates and fetch blocks are called after the lock is released, because the mutex is not
 * recursive and they may call back in.
 */
#include "Vendor/CleverTapSDK/CleverTap.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Coding/Base64.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/OSLog/Logger.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>

namespace CleverTapSDK {

namespace {

using Foundation::JSONObject;

// Everything the SDK remembers. Each member after the mutex is read and written only with the
// mutex held, and a helper that takes a State& expects its caller to hold it already. A new member
// also needs a line in reset, unless it is meant to outlive a reset as recording does.
struct State {
    std::mutex mutex;
    std::string accountID;
    std::string token;
    bool hasCredentials = false;
    bool autoIntegrated = false;
    // While false, instanceLocked gives no instance, yet one made earlier stays in `instance` and
    // is given again once this is true.
    bool available = true;
    int debugLevel = 0;
    std::shared_ptr<CleverTap> instance;
    std::vector<CleverTapJournalEntry> journal;
    std::vector<CleverTapRecordedEvent> events;
    Properties profile;
    std::optional<CoreLocation::LocationCoordinate2D> location;
    bool networkInfoReporting = false;
    bool inAppSuspended = false;
    // The message itself doubles as the flag: dismissInAppNotification does nothing while this is
    // empty.
    std::optional<JSONObject> inAppOnScreen;
    // Held weakly, so registering a delegate does not prolong its life. Each use locks the pointer
    // first and skips the call when the delegate is gone.
    std::weak_ptr<CleverTapInAppNotificationDelegate> inAppDelegate;
    std::weak_ptr<CleverTapPushNotificationDelegate> pushDelegate;
    // Also the list of defined names: getVariableValue answers only for a name found here,
    // whatever a fetch has brought.
    std::map<std::string, std::any> variableDefaults;
    // What the next completed fetch will bring. It stays apart from fetchedVariables so that a
    // changed source is not seen before a fetch has succeeded.
    Properties variableSource;
    bool fetchSucceeds = true;
    Properties fetchedVariables;
    bool fetchesHeld = false;
    // Blocks of fetches made while fetchesHeld is on, in the order of the calls. They wait here
    // until releaseVariableFetches runs them or reset drops them.
    std::vector<std::function<void(bool)>> heldFetches;
    std::size_t fetchCount = 0;
    // The descriptor of the open events file, owned by this state, or -1 for none. Whoever closes
    // it must also replace the value under the same lock, or a later write could reach an
    // unrelated file that was given the same number.
    int eventsFile = -1;
    bool recording = false;
};

State& state()
{
    // Never destroyed: blocks on global queues may still reach it while the process exits.
    static auto* shared = new State;
    return *shared;
}

using FileLine = nlohmann::ordered_json;

// An indent of -1 puts the whole value on one line, and line breaks inside texts are escaped, so a
// record never spans two lines. With the library's default handler an invalid UTF-8 byte would
// throw; here it is replaced.
std::string dump(const FileLine& json)
{
    // Texts from callers need not be UTF-8; the file must stay valid JSON.
    return json.dump(-1, ' ', false, FileLine::error_handler_t::replace);
}

// Callers hold the state's lock. The arguments are made only while recording: a running program
// pays nothing for the journal.
template<class Arguments> void note(State& s, const char* operation, Arguments&& arguments)
{
    // The callable runs under the state's lock, so it must not call a public operation of the SDK:
    // that would lock the same mutex again.
    if (s.recording)
        s.journal.push_back({ operation, std::forward<Arguments>(arguments)() });
}

void note(State& s, const char* operation)
{
    // An explicit empty object, so that a call without arguments is journalled as {} and not as
    // null.
    note(s, operation, [] { return JSONObject::object(); });
}

// Writes all of `text`; gives the error number of a failed write, 0 on success.
int writeAll(int file, const std::string& text)
{
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from `done`. With 100 bytes to
    // write and 60 taken, the next round writes the 40 from offset 60.
    while (done < text.size()) {
        ssize_t put = write(file, text.data() + done, text.size() - done);
        // A signal came before anything was written: the same part is tried again.
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno, so it is reported as a full device; otherwise
        // the loop might never end.
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

// A failed write gives the file up: said once, with the cause. What it wrote of the line stays: the
// file is only ever appended to, and lines of other writers may follow that part by now.
void giveUpEventsFile(State& s, int error)
{
    close(s.eventsFile);
    // From here append returns at once, which is why the error is logged once for each file given
    // up and not once for each later event.
    s.eventsFile = -1;
    // Made on the first failure and never destroyed, like the state, so it can still be used while
    // the process exits.
    static const auto& logger = *new OSLog::Logger("CleverTapSDK", "Events");
    logger.log(OSLog::LogType::error,
        std::string("The events file could not be written (") + std::strerror(error)
            + "); no more events are written to it.",
        OSLog::Privacy::public_);
}

void append(State& s, const FileLine& line)
{
    if (s.eventsFile < 0)
        return;
    auto text = dump(line) + "\n";
    // One write per line (O_APPEND), so lines never interleave.
    if (int error = writeAll(s.eventsFile, text))
        giveUpEventsFile(s, error);
}

// Sends one event to two independent places: the events file when one is set, and the in-memory
// list while recording is on. Either may be active without the other. The account is copied in, so
// a later change of credentials does not alter events already recorded.
void record(State& s, std::string_view name, const JSONObject& data)
{
    if (s.eventsFile >= 0)
        append(s, FileLine { { "event", name }, { "account", s.accountID }, { "data", FileLine(data) } });
    if (s.recording)
        s.events.push_back({ std::string(name), s.accountID, data });
}

// Writes only the properties of this call, not the merged profile. Profile changes go to the file
// alone; they do not appear in recordedEvents.
void recordProfile(State& s, std::string_view change, const Properties& properties)
{
    append(s,
        FileLine {
            { "profile", change }, { "account", s.accountID }, { "data", FileLine(jsonValue(properties)) } });
}

// Makes the instance on first use and gives the same one afterwards, even after new credentials.
// The caller passes `make` because the constructor is private: only a lambda written inside a
// CleverTap member may call it. The caller holds the lock, so two threads cannot make two
// instances.
std::shared_ptr<CleverTap> instanceLocked(State& s, const std::function<std::shared_ptr<CleverTap>()>& make)
{
    if (!s.available || !s.hasCredentials)
        return nullptr;
    if (!s.instance)
        s.instance = make();
    return s.instance;
}

JSONObject optionalJSON(const std::optional<JSONObject>& value)
{
    return value ? *value : JSONObject();
}

// Formats a date as UTC with three digits of milliseconds. The reference-date offset is added
// first because gmtime_r counts from 1970.
std::string isoDate(const Foundation::Date& date)
{
    double seconds
        = date.timeIntervalSinceReferenceDate() + Foundation::Date::timeIntervalBetween1970AndReferenceDate;
    // floor, not truncation, keeps the fraction positive before 1970: -0.25 s gives whole -1 and
    // 750 ms, that is 1969-12-31T23:59:59.750Z.
    double whole = std::floor(seconds);
    auto time = static_cast<std::time_t>(whole);
    auto millis = static_cast<int>(std::lround((seconds - whole) * 1000));
    // Rounding can reach a full second: 12.9996 s gives whole 12 and 1000 ms, which is carried
    // over to 13 s and 0 ms. Without the carry the text would show .000 after the wrong second.
    if (millis == 1000) {
        ++time;
        millis = 0;
    }
    std::tm parts {};
    gmtime_r(&time, &parts);
    char text[40];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    // Adding 1000 and dropping the first digit pads with zeros: 7 becomes 1007 and then "007".
    return std::string(text, length) + "." + std::to_string(1000 + millis).substr(1) + "Z";
}

// Finishes fetches by calling their blocks one after another, in order, on one detached thread.
// Must be called without the state's lock: each round takes it, and in the fallback the blocks run
// on the calling thread.
void complete(std::vector<std::function<void(bool)>> blocks)
{
    if (blocks.empty())
        return;
    auto run = [blocks = std::move(blocks)] {
        for (const auto& block : blocks) {
            bool success;
            {
                auto& s = state();
                // The lock covers only this inner scope, so the block below may use the SDK
                // freely. Flag and source are read when the fetch completes, not when it was asked
                // for. A success replaces the fetched values as a whole: a name missing from the
                // source falls back to its default.
                std::lock_guard lock(s.mutex);
                success = s.fetchSucceeds;
                if (success)
                    s.fetchedVariables = s.variableSource;
            }
            if (block)
                block(success);
        }
    };
    // A thread of its own, left to end by itself as a network callback is; a block that waits holds
    // only it.
    try {
        // The thread gets a copy of `run`. Moving it in would leave nothing for the handler to
        // call when the thread cannot be started.
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run(); // no thread to be had: the caller's, rather than no answer at all
    }
}

// What a file that is not a regular one is, in words.
std::string kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "is a FIFO";
    if (S_ISSOCK(mode))
        return "is a socket";
    if (S_ISDIR(mode))
        return "is a directory";
    if (S_ISBLK(mode))
        return "is a block device";
    return "is no regular file";
}

// The events file opened for appending, or why it cannot be. A link is not followed, and a FIFO is
// refused without waiting for a reader to come (a FIFO with one would stall every event); a device
// such as /dev/null may serve.
std::variant<int, std::string> openForAppending(const std::filesystem::path& path)
{
    // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of waiting. O_NOFOLLOW
    // makes the open fail when the last part of the path is a symbolic link. The mode 0600 matters
    // only when the file is created.
    int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // Kept now because the lstat below may overwrite errno, and the message must name the cause of
    // the failed open.
    int error = errno;
    struct stat status { };
    if (file < 0) {
        // The path is looked at again only to word the refusal; lstat describes a link itself and
        // not its target.
        bool there = lstat(path.c_str(), &status) == 0;
        if (there && S_ISLNK(status.st_mode))
            return std::string("is a symbolic link, which is not followed");
        if (there && !S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode))
            return kindOf(status.st_mode) + ", not a regular file";
        return std::string("cannot be opened for appending (") + std::strerror(error) + ")";
    }
    // The check is made on the open descriptor, so it concerns the very file that will be written,
    // even if the path has since come to name another. This is where a FIFO with a reader is
    // turned away, since its open succeeds.
    if (fstat(file, &status) != 0 || (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode))) {
        close(file);
        return kindOf(status.st_mode) + ", not a regular file";
    }
    // Writes wait as they do for any file.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
}

} // namespace

// Tries one type after another. any_cast matches the exact stored type and converts nothing, so an
// int is never taken for a bool, and a type not listed, such as short, ends as "<unsupported>".
// Arrays and dictionaries are converted by recursion.
JSONObject jsonValue(const std::any& value)
{
    if (!value.has_value())
        return nullptr;
    if (auto* text = std::any_cast<std::string>(&value))
        return *text;
    // A null pointer becomes JSON null; building a string from it would be undefined behaviour.
    if (auto* text = std::any_cast<const char*>(&value))
        return *text ? JSONObject(*text) : JSONObject();
    if (auto* boolean = std::any_cast<bool>(&value))
        return *boolean;
    if (auto* number = std::any_cast<Foundation::Number>(&value)) {
        // Asked before the numeric forms, so that a boolean Number is written as true or false and
        // not as 1 or 0.
        if (number->isBoolean())
            return number->boolValue();
        double real = number->doubleValue();
        auto integer = number->int64Value();
        // A Number whose value is whole is written as an integer: 3.0 gives 3, while 2.5 differs
        // from any integer and stays 2.5.
        if (static_cast<double>(integer) == real)
            return integer;
        return real;
    }
    if (auto* integer = std::any_cast<int>(&value))
        return *integer;
    if (auto* integer = std::any_cast<long>(&value))
        return *integer;
    if (auto* integer = std::any_cast<long long>(&value))
        return *integer;
    if (auto* integer = std::any_cast<unsigned>(&value))
        return *integer;
    if (auto* integer = std::any_cast<unsigned long>(&value))
        return *integer;
    if (auto* integer = std::any_cast<unsigned long long>(&value))
        return *integer;
    // JSON has no form for infinity or NaN, so these become null.
    if (auto* real = std::any_cast<double>(&value))
        return std::isfinite(*real) ? JSONObject(*real) : JSONObject();
    if (auto* real = std::any_cast<float>(&value))
        return std::isfinite(*real) ? JSONObject(*real) : JSONObject();
    if (auto* date = std::any_cast<Foundation::Date>(&value))
        return isoDate(*date);
    if (auto* data = std::any_cast<Foundation::Data>(&value))
        return Foundation::base64EncodedString(*data);
    if (auto* json = std::any_cast<JSONObject>(&value))
        return *json;
    if (auto* array = std::any_cast<std::vector<std::any>>(&value)) {
        auto result = JSONObject::array();
        for (const auto& element : *array)
            result.push_back(jsonValue(element));
        return result;
    }
    if (auto* dictionary = std::any_cast<Properties>(&value))
        return jsonValue(*dictionary);
    return "<unsupported>";
}

JSONObject jsonValue(const Properties& properties)
{
    // Starts as an object, so that empty properties give {} and not null.
    auto result = JSONObject::object();
    for (const auto& [key, value] : properties)
        result[key] = jsonValue(value);
    return result;
}

void CleverTap::setCredentialsWithAccountID(std::string accountID, std::string token)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Journalled before the moves below, which may leave accountID empty. The token is left out of
    // the arguments on purpose and must stay out.
    note(s, "setCredentialsWithAccountID:andToken:", [&] {
        return JSONObject { { "accountID", accountID } };
    });
    s.accountID = std::move(accountID);
    s.token = std::move(token);
    s.hasCredentials = true;
}

std::shared_ptr<CleverTap> CleverTap::autoIntegrate()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Set even when no instance can be given, so isAutoIntegrated tells that the call was made,
    // not that it gave an instance.
    s.autoIntegrated = true;
    auto instance = instanceLocked(s, [] { return std::shared_ptr<CleverTap>(new CleverTap()); });
    note(s, "autoIntegrate", [&] { return JSONObject { { "instance", instance != nullptr } }; });
    return instance;
}

std::shared_ptr<CleverTap> CleverTap::sharedInstance()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto instance = instanceLocked(s, [] { return std::shared_ptr<CleverTap>(new CleverTap()); });
    note(s, "sharedInstance", [&] { return JSONObject { { "instance", instance != nullptr } }; });
    return instance;
}

void CleverTap::setDebugLevel(int level)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "setDebugLevel:", [&] { return JSONObject { { "level", level } }; });
    s.debugLevel = level;
}

int CleverTap::debugLevel()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.debugLevel;
}

void CleverTap::recordNotificationViewedEventWithData(const JSONObject& userInfo)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "recordNotificationViewedEventWithData:", [&] { return JSONObject { { "data", userInfo } }; });
    record(s, "Notification Viewed", userInfo);
}

void CleverTap::setInAppNotificationDelegate(
    const std::shared_ptr<CleverTapInAppNotificationDelegate>& delegate)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "setInAppNotificationDelegate:", [&] {
        return JSONObject { { "delegate", delegate != nullptr } };
    });
    s.inAppDelegate = delegate;
}

void CleverTap::setPushNotificationDelegate(
    const std::shared_ptr<CleverTapPushNotificationDelegate>& delegate)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "setPushNotificationDelegate:", [&] {
        return JSONObject { { "delegate", delegate != nullptr } };
    });
    s.pushDelegate = delegate;
}

void CleverTap::recordEvent(const std::string& event, const Properties& props)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Converted once, outside note, because record needs the JSON whether or not the journal is
    // on.
    auto data = jsonValue(props);
    note(s, "recordEvent:withProps:", [&] { return JSONObject { { "event", event }, { "props", data } }; });
    record(s, event, data);
}

void CleverTap::suspendInAppNotifications()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "suspendInAppNotifications");
    s.inAppSuspended = true;
}

void CleverTap::resumeInAppNotifications()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "resumeInAppNotifications");
    s.inAppSuspended = false;
}

// One key with the marker at its start is enough: {"wzrk_id": 1} is recognised, {"my_wzrk_id": 1}
// is not. A payload that is no JSON object gives false. The keys are searched before the lock is
// taken, since they touch no shared state.
bool CleverTap::isCleverTapNotification(const JSONObject& userInfo)
{
    bool marked = false;
    if (userInfo.is_object()) {
        for (const auto& [key, value] : userInfo.items()) {
            if (key.starts_with("wzrk_"))
                marked = true;
        }
    }
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "isCleverTapNotification:", [&] {
        return JSONObject { { "userInfo", userInfo }, { "result", marked } };
    });
    return marked;
}

// The token is not kept anywhere; only its length reaches the journal, and only while recording is
// on.
void CleverTap::setPushToken(const Foundation::Data& pushToken)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "setPushToken:", [&] { return JSONObject { { "length", pushToken.size() } }; });
}

std::optional<std::any> CleverTap::profileGet(const std::string& propertyName)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "profileGet:", [&] { return JSONObject { { "key", propertyName } }; });
    auto found = s.profile.find(propertyName);
    if (found == s.profile.end())
        return std::nullopt;
    return found->second;
}

// Decides whether the stored profile belongs to the same user, clears it if not, and then copies
// the new properties over it. With "Identity" "a" stored, a login as "b" drops every old property,
// while a login as "a" or without an identity keeps those it does not overwrite.
void CleverTap::onUserLogin(const Properties& properties)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "onUserLogin:", [&] { return JSONObject { { "properties", jsonValue(properties) } }; });
    auto identity = properties.find("Identity");
    auto current = s.profile.find("Identity");
    // An anonymous profile becomes the user's; another user's is left behind.
    bool sameUser = identity == properties.end() || current == s.profile.end()
        || jsonValue(identity->second) == jsonValue(current->second);
    // Clearing has to come after the comparison, because `current` points into this map and is no
    // longer valid afterwards.
    if (!sameUser)
        s.profile.clear();
    for (const auto& [key, value] : properties)
        s.profile[key] = value;
    recordProfile(s, "onUserLogin", properties);
}

// Merges without looking at "Identity": existing keys are overwritten, the others stay, and
// nothing is cleared. Only onUserLogin can start a new profile.
void CleverTap::profilePush(const Properties& properties)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "profilePush:", [&] { return JSONObject { { "properties", jsonValue(properties) } }; });
    for (const auto& [key, value] : properties)
        s.profile[key] = value;
    recordProfile(s, "profilePush", properties);
}

void CleverTap::setLocation(CoreLocation::LocationCoordinate2D location)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "setLocation:", [&] {
        return JSONObject { { "latitude", location.latitude }, { "longitude", location.longitude } };
    });
    s.location = location;
}

void CleverTap::enableDeviceNetworkInfoReporting(bool enabled)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "enableDeviceNetworkInfoReporting:", [&] { return JSONObject { { "enabled", enabled } }; });
    s.networkInfoReporting = enabled;
}

std::shared_ptr<CleverTapVariable> CleverTap::defineVarWithString(
    const std::string& name, std::string defaultValue)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "defineVar:withString:", [&] {
        return JSONObject { { "name", name }, { "default", defaultValue } };
    });
    // The state gets a copy before the value is moved into the returned variable. Defining a name
    // again replaces the default here, while variables handed out earlier keep the one they were
    // made with.
    s.variableDefaults[name] = defaultValue;
    return std::make_shared<CleverTapVariable>(name, std::move(defaultValue));
}

std::shared_ptr<CleverTapVariable> CleverTap::defineVarWithNumber(
    const std::string& name, Foundation::Number defaultValue)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "defineVar:withNumber:", [&] {
        return JSONObject { { "name", name }, { "default", jsonValue(std::any(defaultValue)) } };
    });
    s.variableDefaults[name] = defaultValue;
    return std::make_shared<CleverTapVariable>(name, defaultValue);
}

std::shared_ptr<CleverTapVariable> CleverTap::defineVarWithDictionary(
    const std::string& name, Properties defaultValue)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "defineVar:withDictionary:", [&] {
        return JSONObject { { "name", name }, { "default", jsonValue(defaultValue) } };
    });
    s.variableDefaults[name] = defaultValue;
    return std::make_shared<CleverTapVariable>(name, std::move(defaultValue));
}

void CleverTap::fetchVariables(std::function<void(bool)> block)
{
    std::vector<std::function<void(bool)>> now;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "fetchVariables:");
        // Counts requests, held ones included, so a test can see that a fetch was asked for before
        // its block has run.
        ++s.fetchCount;
        if (s.fetchesHeld)
            s.heldFetches.push_back(std::move(block));
        else
            now.push_back(std::move(block));
    }
    // Outside the scope above, so the lock is free again. For a held fetch `now` is empty and
    // nothing happens.
    complete(std::move(now));
}

std::optional<std::any> CleverTap::getVariableValue(const std::string& name)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    note(s, "getVariableValue:", [&] { return JSONObject { { "name", name } }; });
    auto defined = s.variableDefaults.find(name);
    if (defined == s.variableDefaults.end())
        return std::nullopt;
    // A fetched value wins over the default. With a default of "x" and a fetched "y" the answer is
    // "y"; before a successful fetch, or when the source lacks the name, it is "x".
    if (auto fetched = s.fetchedVariables.find(name); fetched != s.fetchedVariables.end())
        return fetched->second;
    return defined->second;
}

// Works in three steps: under the lock it checks the suspension and gets the delegate, without the
// lock it asks the delegate, and under the lock again it puts the message on screen. With no
// living delegate nobody can refuse, so the message is shown. A message already on screen is
// replaced.
bool CleverTap::showInAppNotification(const JSONObject& message, const std::optional<JSONObject>& extras)
{
    std::shared_ptr<CleverTapInAppNotificationDelegate> delegate;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "showInAppNotification", [&] {
            return JSONObject { { "extras", optionalJSON(extras) }, { "suspended", s.inAppSuspended } };
        });
        if (s.inAppSuspended)
            return false;
        delegate = s.inAppDelegate.lock();
    }
    if (delegate && !delegate->shouldShowInAppNotificationWithExtras(extras))
        return false;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.inAppOnScreen = message;
    }
    if (delegate)
        delegate->inAppNotificationDidShow(message);
    return true;
}

void CleverTap::receiveInAppNotification(JSONObject message, std::optional<JSONObject> extras)
{
    // The one instance there is; the block keeps it alive until the message is drawn.
    std::shared_ptr<CleverTap> self;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "receiveInAppNotification", [&] {
            return JSONObject { { "extras", optionalJSON(extras) } };
        });
        // Empty until sharedInstance or autoIntegrate has made an instance; the block then drops
        // the message.
        self = s.instance;
    }
    Dispatch::Queue::main()->async([self, message = std::move(message), extras = std::move(extras)] {
        if (self)
            (void)self->showInAppNotification(message, extras);
    });
}

void CleverTap::dismissInAppNotification(
    const std::optional<JSONObject>& extras, const std::optional<JSONObject>& actionExtras)
{
    std::shared_ptr<CleverTapInAppNotificationDelegate> delegate;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "dismissInAppNotification", [&] {
            return JSONObject { { "extras", optionalJSON(extras) },
                { "actionExtras", optionalJSON(actionExtras) } };
        });
        if (!s.inAppOnScreen)
            return;
        // Taken off the screen under the lock and before the delegate is told, so a second
        // dismissal of the same message returns early, and the delegate already finds the screen
        // empty.
        s.inAppOnScreen.reset();
        delegate = s.inAppDelegate.lock();
    }
    if (delegate)
        delegate->inAppNotificationDismissedWithExtras(extras, actionExtras);
}

// Only reports the tap: the message stays on screen until dismissInAppNotification is called, and
// no check is made that one is showing.
void CleverTap::tapInAppNotificationButton(const std::optional<JSONObject>& extras)
{
    std::shared_ptr<CleverTapInAppNotificationDelegate> delegate;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "tapInAppNotificationButton", [&] {
            return JSONObject { { "extras", optionalJSON(extras) } };
        });
        delegate = s.inAppDelegate.lock();
    }
    if (delegate)
        delegate->inAppNotificationButtonTappedWithCustomExtras(extras);
}

void CleverTap::tapPushNotification(const std::optional<JSONObject>& extras)
{
    std::shared_ptr<CleverTapPushNotificationDelegate> delegate;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        note(s, "tapPushNotification", [&] { return JSONObject { { "extras", optionalJSON(extras) } }; });
        delegate = s.pushDelegate.lock();
    }
    if (delegate)
        delegate->pushNotificationTappedWithCustomExtras(extras);
}

// Turning recording on keeps what is already there, so nested CleverTapRecording objects do not
// erase each other's entries; the lists are emptied only when it is turned off.
void CleverTap::setRecording(bool recording)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.recording = recording;
    if (!recording) {
        s.journal.clear();
        s.events.clear();
    }
}

bool CleverTap::isRecording()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.recording;
}

// Gives a copy made under the lock, so the caller can go through it while other threads go on
// adding entries.
std::vector<CleverTapJournalEntry> CleverTap::journal()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.journal;
}

std::vector<CleverTapRecordedEvent> CleverTap::recordedEvents()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.events;
}

Properties CleverTap::profile()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.profile;
}

std::optional<CoreLocation::LocationCoordinate2D> CleverTap::location()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.location;
}

bool CleverTap::isAutoIntegrated()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.autoIntegrated;
}

bool CleverTap::isDeviceNetworkInfoReportingEnabled()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.networkInfoReporting;
}

bool CleverTap::areInAppNotificationsSuspended()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.inAppSuspended;
}

std::optional<JSONObject> CleverTap::inAppNotificationOnScreen()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.inAppOnScreen;
}

bool CleverTap::isConfiguredWith(std::string_view accountID, std::string_view token)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Without hasCredentials, two empty texts would match the empty fields of a fresh state.
    return s.hasCredentials && s.accountID == accountID && s.token == token;
}

void CleverTap::setSharedInstanceAvailable(bool available)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.available = available;
}

std::optional<std::string> CleverTap::setEventsFile(std::optional<std::filesystem::path> path)
{
    int file = -1;
    if (path) {
        // Opened before the lock is taken, so a slow open holds up no other caller. A path that
        // cannot be used returns here, before the state is touched, and a file set earlier stays
        // in use.
        auto opened = openForAppending(*path);
        if (auto* problem = std::get_if<std::string>(&opened))
            return std::move(*problem);
        file = std::get<int>(opened);
    }
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old descriptor is closed only once its successor is open. With no path, `file` is -1 and
    // writing stops.
    if (s.eventsFile >= 0)
        close(s.eventsFile);
    s.eventsFile = file;
    return std::nullopt;
}

bool CleverTap::isWritingEventsFile()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.eventsFile >= 0;
}

void CleverTap::setVariableSource(Properties values, bool fetchSucceeds)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.variableSource = std::move(values);
    s.fetchSucceeds = fetchSucceeds;
}

// Affects only fetches made from now on; one already handed to its thread still completes.
void CleverTap::holdVariableFetches()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.fetchesHeld = true;
}

void CleverTap::releaseVariableFetches()
{
    std::vector<std::function<void(bool)>> held;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.fetchesHeld = false;
        // The list is taken out under the lock and completed after it, so each block runs once.
        // The released fetches bring the source as it stands now, not as it was when they were
        // asked for.
        held = std::exchange(s.heldFetches, {});
    }
    complete(std::move(held));
}

std::size_t CleverTap::variableFetchCount()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.fetchCount;
}

void CleverTap::reset()
{
    auto& s = state();
    // Declared before the lock guard and therefore destroyed after it: the dropped blocks are
    // freed with the mutex released, so whatever they captured may use the SDK in its destructor.
    // The blocks themselves are never called.
    std::vector<std::function<void(bool)>> dropped;
    std::lock_guard lock(s.mutex);
    if (s.eventsFile >= 0)
        close(s.eventsFile);
    dropped = std::exchange(s.heldFetches, {});
    s.accountID.clear();
    s.token.clear();
    s.hasCredentials = false;
    s.autoIntegrated = false;
    s.available = true;
    s.debugLevel = 0;
    // Releases only the state's share. An instance that a caller still holds goes on working on
    // the emptied state, and the next sharedInstance after new credentials makes another one.
    s.instance.reset();
    s.journal.clear();
    s.events.clear();
    s.profile.clear();
    s.location.reset();
    s.networkInfoReporting = false;
    s.inAppSuspended = false;
    s.inAppOnScreen.reset();
    s.inAppDelegate.reset();
    s.pushDelegate.reset();
    s.variableDefaults.clear();
    s.variableSource.clear();
    s.fetchSucceeds = true;
    s.fetchedVariables.clear();
    s.fetchesHeld = false;
    s.fetchCount = 0;
    s.eventsFile = -1;
}

} // namespace CleverTapSDK
