#pragma once

#include "Platform/CoreLocation/Location.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONSerialization.h"
#include "Platform/Foundation/Runtime/Number.h"
#include "Vendor/CleverTapSDK/CleverTapDelegates.h"

#include <any>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CleverTapSDK {

// Event properties, profile properties and variable values, as platform objects: std::string,
// Foundation::Number, bool, integers, double, Foundation::Date, Foundation::Data, Foundation::JSONObject,
// std::vector<std::any> and std::map<std::string, std::any> of those.
using Properties = std::map<std::string, std::any>;

// A variable defined with its default value; the value the SDK answers for it is getVariableValue's.
class CleverTapVariable {
public:
    CleverTapVariable(std::string name, std::any defaultValue)
        : m_name(std::move(name))
        , m_defaultValue(std::move(defaultValue))
    { }
    const std::string& name() const noexcept { return m_name; }
    const std::any& defaultValue() const noexcept { return m_defaultValue; }

private:
    std::string m_name;
    std::any m_defaultValue;
};

// One call the SDK received, as tests read it: the operation's name (the selector, such as
// "setCredentialsWithAccountID:andToken:") and its arguments as JSON. The account token never
// appears; the push token only by its length.
struct CleverTapJournalEntry {
    std::string operation;
    Foundation::JSONObject arguments;
};

// An event as the SDK recorded it: its name, the account it was recorded for and its data.
struct CleverTapRecordedEvent {
    std::string name;
    std::string account;
    Foundation::JSONObject data;
};

// Our stand-in for the engagement SDK's main class. Everything runs in the process: when an events
// file is set, events and profile changes are appended to it as JSON lines
//     {"event":"Notification Viewed","account":"...","data":{...}}
//     {"profile":"profilePush","account":"...","data":{...}}
// The profile, the location and the variables are kept in memory. Variables come from an in-memory
// source that tests fill (there is no network client here). The journal of calls and the recorded
// events are kept only while recording is on (setRecording, off at start): a long-running program
// keeps nothing per call.
//
// When the events file cannot be written (a full device, an I/O error), the line is taken back, the
// file is given up (no later event is written to it) and an error naming the cause is logged once
// under "CleverTapSDK", whatever the debug level.
//
// Thread-safe: every operation, class-level or not, may be called from any thread. Delegates are held
// weakly and called without any lock held, so they may call back into the SDK.
//
// The account token is kept only to be compared; it is never logged, printed, journalled, written to
// the events file or put into an error.
class CleverTap {
public:
    // Class-level operations, in the order of use at start.
    static void setCredentialsWithAccountID(std::string accountID, std::string token);
    // Turns on the automatic integration; gives the shared instance (or none), which callers may ignore.
    static std::shared_ptr<CleverTap> autoIntegrate();
    // The one instance, for the account of the latest credentials; none before any credentials were
    // given, or while the switch below is off.
    static std::shared_ptr<CleverTap> sharedInstance();
    // -1 silences the SDK's own logging, 0 and 1 are more verbose (this stand-in logs nothing).
    static void setDebugLevel(int level);
    static int debugLevel();

    // Instance operations.
    void recordNotificationViewedEventWithData(const Foundation::JSONObject& userInfo);
    void setInAppNotificationDelegate(const std::shared_ptr<CleverTapInAppNotificationDelegate>& delegate);
    void setPushNotificationDelegate(const std::shared_ptr<CleverTapPushNotificationDelegate>& delegate);
    void recordEvent(const std::string& event, const Properties& props);
    // No in-app message is shown between the two.
    void suspendInAppNotifications();
    void resumeInAppNotifications();
    // True for a payload the engagement service sent: it carries the service's marker keys, which
    // begin with "wzrk_".
    bool isCleverTapNotification(const Foundation::JSONObject& userInfo);
    void setPushToken(const Foundation::Data& pushToken);
    std::optional<std::any> profileGet(const std::string& propertyName);
    // Identifies the user: an "Identity" other than the current profile's starts a new profile with
    // these properties; otherwise (no identity given, or an anonymous profile) they are merged in.
    void onUserLogin(const Properties& properties);
    void profilePush(const Properties& properties);
    void setLocation(CoreLocation::LocationCoordinate2D location);
    void enableDeviceNetworkInfoReporting(bool enabled);
    std::shared_ptr<CleverTapVariable> defineVarWithString(const std::string& name, std::string defaultValue);
    std::shared_ptr<CleverTapVariable> defineVarWithNumber(
        const std::string& name, Foundation::Number defaultValue);
    std::shared_ptr<CleverTapVariable> defineVarWithDictionary(
        const std::string& name, Properties defaultValue);
    // Fetches the variables from the source; the block is called once, with the success flag (at once
    // unless fetches are held), on a thread of the SDK's own, as its network session calls back:
    // never on the worker pool, which callers waiting for the fetch may fill.
    void fetchVariables(std::function<void(bool)> block);
    // The fetched value of a defined variable, else its default; none for a variable never defined.
    std::optional<std::any> getVariableValue(const std::string& name);

    // What the engagement service would make the SDK do; tests drive these. The SDK draws on the
    // main thread and calls its delegates there: the user's taps and dismissals arrive on it, and a
    // message the service sends is drawn by a block on the main queue.
    // An in-app message: not shown while suspended or when the delegate refuses; else it is on screen
    // and the delegate hears that it was shown. Gives whether it was shown.
    bool showInAppNotification(
        const Foundation::JSONObject& message, const std::optional<Foundation::JSONObject>& extras);
    // A message arrives from the service (on any thread): showInAppNotification runs for it in a
    // block on the main queue.
    void receiveInAppNotification(
        Foundation::JSONObject message, std::optional<Foundation::JSONObject> extras);
    // The user closes the message on screen: it leaves the screen and the delegate hears of it.
    // Nothing happens while no message is on screen.
    void dismissInAppNotification(const std::optional<Foundation::JSONObject>& extras,
        const std::optional<Foundation::JSONObject>& actionExtras);
    void tapInAppNotificationButton(const std::optional<Foundation::JSONObject>& extras);
    void tapPushNotification(const std::optional<Foundation::JSONObject>& extras);

    // State and switches, for hosts and tests.
    // While on, every call is journalled and every event kept for journal() and recordedEvents();
    // turning it off forgets both. Off at start; reset leaves it as it is.
    static void setRecording(bool recording);
    static bool isRecording();
    // Empty unless recording is on.
    static std::vector<CleverTapJournalEntry> journal();
    static std::vector<CleverTapRecordedEvent> recordedEvents();
    static Properties profile();
    static std::optional<CoreLocation::LocationCoordinate2D> location();
    static bool isAutoIntegrated();
    static bool isDeviceNetworkInfoReportingEnabled();
    static bool areInAppNotificationsSuspended();
    // The message on screen (the last one shown and not dismissed), none when there is none.
    static std::optional<Foundation::JSONObject> inAppNotificationOnScreen();
    // Whether the latest credentials are these (compared, never shown).
    static bool isConfiguredWith(std::string_view accountID, std::string_view token);
    // Off: sharedInstance (and autoIntegrate) give none, as when the SDK cannot be set up.
    static void setSharedInstanceAvailable(bool available);
    // Appends every later event and profile change to this file (made 0600 when new); none stops. A write
    // that fails gives the file up (said once in the log) and leaves what it wrote: the file is never
    // truncated, as other writers may share it. Gives why the file cannot be used, in words ("is a FIFO, not
    // a regular file", "is a symbolic link, which is not followed", "cannot be opened for appending (...)"),
    // with no file set then; none when it is set. Only a regular file or a character device (/dev/null) is
    // written.
    static std::optional<std::string> setEventsFile(std::optional<std::filesystem::path> path);
    // The events file set and not given up after a failed write.
    static bool isWritingEventsFile();
    // The variable source: the values a fetch brings, and whether it succeeds.
    static void setVariableSource(Properties values, bool fetchSucceeds = true);
    // Held fetches wait (their blocks are not called) until released.
    static void holdVariableFetches();
    static void releaseVariableFetches();
    static std::size_t variableFetchCount();
    // Forgets everything: credentials, instance, journal, events, profile, variables, switches, file
    // (recording stays as it is).
    static void reset();

private:
    CleverTap() = default;
};

// Turns recording on for as long as it lives (a test's fixture holds one), then puts back the former
// setting.
class CleverTapRecording {
public:
    CleverTapRecording()
        : m_previous(CleverTap::isRecording())
    {
        CleverTap::setRecording(true);
    }
    ~CleverTapRecording() { CleverTap::setRecording(m_previous); }
    CleverTapRecording(const CleverTapRecording&) = delete;
    CleverTapRecording& operator=(const CleverTapRecording&) = delete;

private:
    bool m_previous;
};

// The JSON form of a platform object, as the journal and the events file write it: dates as
// ISO 8601 UTC texts, data as Base64 texts, values of other types as "<unsupported>".
Foundation::JSONObject jsonValue(const std::any& value);
Foundation::JSONObject jsonValue(const Properties& properties);

} // namespace CleverTapSDK
