/*
 * Serves configuration values out of the SDK's variables and runs one cloud fetch for however many
 * callers ask meanwhile. Both public fetch forms hand a callback to beginFetch, which calls it at
 * once, adds it to the running job, or stores a new job and passes that to runFetch. finishFetch
 * closes the job in a fixed order: status, delegates, waiters. Reads go through value(), and the
 * typed getters convert what it gives. Defaults from a property list become plain values first,
 * then take the same path as those from a map.
 */
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigService.h"

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "OrvaneEngagement/Logging/OrvaneLoggersOE.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Coding/JSONSerialization.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/Bundle.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace OrvaneEngagement {

using OrvaneContracts::RemoteConfigServiceFetchStatus;

namespace {

constexpr const char* s_file = "OrvaneEngagement/CleverTapRemoteConfigService";
constexpr const char* s_function = "fetchCloudValues()";

// Two decimals, so 0.404 gives "0.40s". snprintf cuts an overlong text to the buffer and still
// terminates it.
std::string elapsedText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2fs", seconds);
    return text;
}

// What a value is when read as the platform's number object: numbers, and the Booleans and plain
// scalars the platform bridges to one.
std::optional<Foundation::Number> asNumber(const std::any& value)
{
    // any_cast matches the exact stored type and converts nothing, so each width needs its own
    // test, and a type not listed, such as short, gives none. A text is not parsed: "12" gives
    // none too.
    if (auto* number = std::any_cast<Foundation::Number>(&value))
        return *number;
    if (auto* boolean = std::any_cast<bool>(&value))
        return Foundation::Number(*boolean);
    if (auto* integer = std::any_cast<int>(&value))
        return Foundation::Number(*integer);
    if (auto* integer = std::any_cast<long>(&value))
        return Foundation::Number(*integer);
    if (auto* integer = std::any_cast<long long>(&value))
        return Foundation::Number(*integer);
    if (auto* integer = std::any_cast<unsigned>(&value))
        return Foundation::Number(*integer);
    if (auto* integer = std::any_cast<unsigned long>(&value))
        return Foundation::Number(*integer);
    if (auto* integer = std::any_cast<unsigned long long>(&value))
        return Foundation::Number(*integer);
    if (auto* real = std::any_cast<double>(&value))
        return Foundation::Number(*real);
    if (auto* real = std::any_cast<float>(&value))
        return Foundation::Number(static_cast<double>(*real));
    return std::nullopt;
}

bool isBoolean(const std::any& value)
{
    if (std::any_cast<bool>(&value))
        return true;
    auto* number = std::any_cast<Foundation::Number>(&value);
    return number && number->isBoolean();
}

// The platform's reading of a text as a Boolean.
bool textBoolValue(std::string_view text)
{
    // For " -007" the index passes the blank, the sign and both zeros and stops at 7: true. "000"
    // runs to the end and "no" stops at n: both false. An empty text is false without a character
    // being read.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char first = text[i];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

// The JSON form the platform's serialiser gives a value; none for what it cannot write (dates, data,
// objects of other kinds).
std::optional<Foundation::JSONObject> jsonForm(const std::any& value)
{
    if (auto* text = std::any_cast<std::string>(&value))
        return Foundation::JSONObject(*text);
    // Tested before numbers, since asNumber accepts a Boolean as well and true would be written as
    // a number.
    if (isBoolean(value))
        return Foundation::JSONObject(asNumber(value)->boolValue());
    if (auto number = asNumber(value)) {
        // Whole numbers are written without a fraction, as the platform's serialiser does.
        double real = number->doubleValue();
        // 3.0 equals its integer 3 and is written as 3; 2.5 equals no integer and stays a real.
        if (real == static_cast<double>(number->int64Value()))
            return Foundation::JSONObject(number->int64Value());
        return Foundation::JSONObject(real);
    }
    if (auto* json = std::any_cast<Foundation::JSONObject>(&value))
        return *json;
    if (auto* array = std::any_cast<std::vector<std::any>>(&value)) {
        auto result = Foundation::JSONObject::array();
        for (const auto& element : *array) {
            auto form = jsonForm(element);
            // One element without a JSON form makes the whole list none, rather than a list with a
            // gap; maps do the same below.
            if (!form)
                return std::nullopt;
            result.push_back(std::move(*form));
        }
        return result;
    }
    if (auto* map = std::any_cast<CleverTapSDK::Properties>(&value)) {
        auto result = Foundation::JSONObject::object();
        for (const auto& [key, element] : *map) {
            auto form = jsonForm(element);
            if (!form)
                return std::nullopt;
            result[key] = std::move(*form);
        }
        return result;
    }
    return std::nullopt;
}

// A property-list value as the platform's objects: texts, numbers (Booleans included), dates, data,
// lists and maps of those.
std::any platformObject(const Foundation::PropertyList& value)
{
    using Kind = Foundation::PropertyList::Kind;
    // Numbers and Booleans become number objects, which asNumber reads; lists and maps are rebuilt
    // element by element into the exact container types jsonForm tests for.
    switch (value.kind()) {
    case Kind::string:
        return *value.string();
    case Kind::integer:
        return Foundation::Number(*value.integer());
    case Kind::real:
        return Foundation::Number(*value.real());
    case Kind::boolean:
        return Foundation::Number(*value.boolean());
    case Kind::date:
        return *value.date();
    case Kind::data:
        return *value.data();
    case Kind::array: {
        std::vector<std::any> list;
        for (const auto& element : *value.array())
            list.push_back(platformObject(element));
        return list;
    }
    case Kind::dictionary: {
        CleverTapSDK::Properties map;
        for (const auto& [key, element] : *value.dictionary())
            map.emplace(key, platformObject(element));
        return map;
    }
    // The empty std::any returned below matches no branch of setDefaults, so a top-level key
    // holding one defines nothing.
    case Kind::uid:
        break;
    }
    return {};
}

} // namespace

std::shared_ptr<CleverTapRemoteConfigService> CleverTapRemoteConfigService::create(
    ClientProvider clientProvider, std::shared_ptr<QVFrameworkCoreLogic::ConnectivityService> connectivity,
    std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService)
{
    // std::make_shared cannot reach the private constructor. The service must be owned by a shared
    // pointer, because fetches call shared_from_this().
    return std::shared_ptr<CleverTapRemoteConfigService>(new CleverTapRemoteConfigService(
        std::move(clientProvider), std::move(connectivity), std::move(dateService)));
}

CleverTapRemoteConfigService::CleverTapRemoteConfigService(ClientProvider clientProvider,
    std::shared_ptr<QVFrameworkCoreLogic::ConnectivityService> connectivity,
    std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService)
    : m_clientProvider(std::move(clientProvider))
    , m_config(OrvaneContracts::RemoteConfigServiceConfig::defaultExpirationDuration, fetchTimeout)
    , m_connectivity(std::move(connectivity))
    , m_dateService(std::move(dateService))
{ }

std::string CleverTapRemoteConfigService::fetchedMessage(double elapsedSeconds)
{
    return "Fetched CleverTap Remote Config Values. (" + elapsedText(elapsedSeconds) + ")";
}

std::string CleverTapRemoteConfigService::fetchFailedMessage(double elapsedSeconds)
{
    return "Failed to Fetch CleverTap Remote Config Values. (" + elapsedText(elapsedSeconds) + ")";
}

OrvaneContracts::RemoteConfigServiceConfig CleverTapRemoteConfigService::config() const
{
    return m_config;
}

// The time of the last successful fetch; a later failure leaves it as it was.
std::optional<Foundation::Date> CleverTapRemoteConfigService::lastFetchTime() const
{
    std::lock_guard lock(m_lock);
    return m_lastFetchTime;
}

RemoteConfigServiceFetchStatus CleverTapRemoteConfigService::fetchStatus() const
{
    std::lock_guard lock(m_lock);
    return m_fetchStatus;
}

void CleverTapRemoteConfigService::add(
    const std::shared_ptr<OrvaneContracts::RemoteConfigServiceDelegate>& delegate)
{
    m_delegates.add(delegate);
}

void CleverTapRemoteConfigService::remove(
    const std::shared_ptr<OrvaneContracts::RemoteConfigServiceDelegate>& delegate)
{
    m_delegates.remove(delegate);
}

// The running fetch, and the callers waiting for its end (under the service's lock).
struct CleverTapRemoteConfigService::FetchJob {
    // One callback per caller, the starter's first. finishFetch moves the list out and calls them
    // in the order they came.
    std::vector<std::function<void()>> waiters;
};

namespace {

// The fetch job whose delegates the calling thread is telling of its outcome.
thread_local const void* t_tellingJob = nullptr;

// A blocking caller's wait for its fetch.
class FetchWaiter {
public:
    void finish()
    {
        std::lock_guard lock(m_mutex);
        // The flag stays set, so a finish() that comes before wait() is not lost: the wait then
        // ends at once.
        m_done = true;
        m_finished.notify_all();
    }
    void wait()
    {
        auto done = [this] {
            std::lock_guard lock(m_mutex);
            return m_done;
        };
        // The main loop runs meanwhile, so a fetch that needs the main queue ends.
        if (Dispatch::MainLoop::isMainThread()) {
            // Asked again whenever an hour passes without the flag, so the wait has no upper
            // limit. Once the flag is set, the condition wait below returns at once.
            while (!Dispatch::MainLoop::runUntil(done, std::chrono::hours(1))) { }
        }
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
};

} // namespace

void CleverTapRemoteConfigService::fetchCloudValues()
{
    // Shared with the callback: finish() may still be releasing the mutex on another thread when
    // wait() returns here, and the callback's copy keeps it alive until then.
    auto waiter = std::make_shared<FetchWaiter>();
    beginFetch([waiter] { waiter->finish(); });
    waiter->wait();
}

void CleverTapRemoteConfigService::fetchCloudValues(FetchCompletion completion)
{
    // The block holds the service, so it outlives a caller that lets go. The completion runs on
    // the thread that ends the fetch, or inside this block when beginFetch has nothing to wait
    // for.
    auto self = std::dynamic_pointer_cast<CleverTapRemoteConfigService>(shared_from_this());
    // Off the caller's thread, as the contract has it; the block itself never waits.
    Dispatch::Queue::global()->async([self, completion = std::move(completion)]() mutable {
        self->beginFetch([completion = std::move(completion)] {
            if (completion)
                completion(FetchResult {});
        });
    });
}

void CleverTapRemoteConfigService::beginFetch(std::function<void()> done)
{
    // Each path below either calls `done` or hands it to a job. m_lock is released before `done`
    // or a delegate is called, since either may come back for the status or another fetch, and the
    // mutex is not recursive.
    auto client = m_clientProvider ? m_clientProvider() : nullptr;
    if (!client) {
        OrvaneContracts::AssertionCoordinator::assertionFailure(
            "Client is not available at this time to fetch remote config values.",
            "OrvaneEngagement/CleverTapRemoteConfigService", 43);
        done();
        return;
    }
    // The mark compared below is thread-local, so only a call on the telling thread returns early.
    // A caller on another thread at that moment joins the job and is called after the delegates.
    bool ownJobEnded = false;
    {
        std::lock_guard lock(m_lock);
        if (m_fetchTask) {
            // Called from the job's own delegates: the fetch it would wait for has ended already.
            ownJobEnded = t_tellingJob == m_fetchTask.get();
            if (!ownJobEnded) {
                m_fetchTask->waiters.push_back(std::move(done));
                return;
            }
        }
    }
    if (ownJobEnded) {
        done();
        return;
    }
    // Checked after the look for a running job, so a caller can still join a fetch that began
    // before the connection went. A missing connectivity service counts as offline.
    if (!m_connectivity || !m_connectivity->isOnline()) {
        OrvaneLoggers::OE()->notice(std::nullopt, offlineMessage, s_file, 53, s_function);
        {
            std::lock_guard lock(m_lock);
            m_fetchStatus = RemoteConfigServiceFetchStatus::failure;
        }
        // The failure is already recorded, so a delegate can read it from fetchStatus(). As in
        // finishFetch, the caller is released after the delegates.
        tellDelegates(false);
        done();
        return;
    }
    std::shared_ptr<FetchJob> job;
    {
        std::lock_guard lock(m_lock);
        // Another caller may have started one since the look above: then this one joins it.
        if (m_fetchTask) {
            m_fetchTask->waiters.push_back(std::move(done));
            return;
        }
        // The job is stored with its first waiter before the SDK is asked for anything, so a fetch
        // that ends inside startFetchAll still finds the callback to call.
        m_fetchStatus = RemoteConfigServiceFetchStatus::fetching;
        job = std::make_shared<FetchJob>();
        job->waiters.push_back(std::move(done));
        m_fetchTask = job;
    }
    // Started here, not as a task of its own on the pool: a pool full of waiting callers would never
    // run it. It only starts the SDK's fetch, with the caller's task-local values for its end.
    runFetch(job, client);
}

void CleverTapRemoteConfigService::runFetch(
    const std::shared_ptr<FetchJob>& job, const std::shared_ptr<CleverTapRemoteConfigClient>& client)
{
    auto start = m_dateService->now();
    // The job ends in the SDK's completion block, with the task's values bound again there.
    auto bindings = Dispatch::detail::currentTaskLocalBindings();
    // Copies of `finish` share this flag, and the first call wins: if the client reports success
    // and then throws, the failure from the catch below is dropped.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto self = std::dynamic_pointer_cast<CleverTapRemoteConfigService>(shared_from_this());
    auto finish = [self, job, start, bindings, ended](bool success) {
        if (ended->exchange(true))
            return;
        Dispatch::detail::TaskLocalScope scope(bindings);
        self->finishFetch(job, success, start);
    };
    try {
        client->startFetchAll(finish);
        // Boundary: the client is the SDK's side; whatever it throws is the one failed fetch.
    } catch (...) {
        finish(false);
    }
}

// The job stays stored while the delegates are told, so callers from other threads join it in that
// time instead of starting a second fetch. Waiters come last, so a blocking caller returns after
// the delegates have heard.
void CleverTapRemoteConfigService::finishFetch(
    const std::shared_ptr<FetchJob>& job, bool success, Foundation::Date start)
{
    double elapsed = m_dateService->now().timeIntervalSince(start);
    if (success) {
        OrvaneLoggers::OE()->info(std::nullopt, fetchedMessage(elapsed), s_file, 67, s_function);
        // Read before the lock is taken, so the date service is not called with m_lock held.
        auto finished = m_dateService->now();
        std::lock_guard lock(m_lock);
        m_lastFetchTime = finished;
        m_fetchStatus = RemoteConfigServiceFetchStatus::success;
    } else {
        OrvaneLoggers::OE()->error(std::nullopt, fetchFailedMessage(elapsed), s_file, 73, s_function);
        std::lock_guard lock(m_lock);
        m_fetchStatus = RemoteConfigServiceFetchStatus::failure;
    }
    {
        // Marks this thread for beginFetch while the delegates run. Without it, a blocking call
        // from a delegate would wait for a job that cannot close until that delegate returns.
        auto previous = std::exchange(t_tellingJob, job.get());
        tellDelegates(success);
        t_tellingJob = previous;
    }
    // The job is not left stored: a stored finished job would make every later fetch wait for ever.
    std::vector<std::function<void()>> waiters;
    {
        // Clearing the job and taking its waiters are one locked step: a callback added earlier is
        // in the list, and a later caller finds no job and can start a new one.
        std::lock_guard lock(m_lock);
        if (m_fetchTask == job)
            m_fetchTask.reset();
        waiters = std::move(job->waiters);
    }
    // Called unlocked and with the job gone, so a waiter may itself start a new fetch.
    for (auto& waiter : waiters)
        waiter();
}

void CleverTapRemoteConfigService::tellDelegates(bool success)
{
    for (const auto& delegate : m_delegates.allObjects()) {
        if (success)
            delegate->remoteConfigDidFetchValues();
        else
            delegate->remoteConfigFailedtoFetchValues();
    }
}

void CleverTapRemoteConfigService::setDefaults(const Defaults& defaults)
{
    // Asked once, so all defaults of one call go to the same client. Without a client they are
    // dropped, not kept for later.
    auto client = m_clientProvider ? m_clientProvider() : nullptr;
    if (!client)
        return;
    for (const auto& [key, value] : defaults) {
        // A string literal put into std::any is held as const char*, not std::string, so it needs
        // its own test. A null pointer fails it and matches no later branch.
        auto* literal = std::any_cast<const char*>(&value);
        if (auto* text = std::any_cast<std::string>(&value))
            (void)client->defineVarString(key, *text);
        else if (literal && *literal)
            (void)client->defineVarString(key, *literal);
        else if (auto number = asNumber(value))
            (void)client->defineVarNumber(key, *number);
        else if (auto* map = std::any_cast<CleverTapSDK::Properties>(&value))
            (void)client->defineVarDictionary(key, *map);
    }
}

void CleverTapRemoteConfigService::setDefaultsPlist(const std::string& name)
{
    auto bundle = Foundation::Bundle::main();
    if (!bundle || bundle->resourcePath().empty())
        return;
    auto path = bundle->resourcePath() / (name + ".plist");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    // The extra parentheses stop this line from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return;
    Foundation::PropertyList propertyList;
    try {
        propertyList = Foundation::PropertyListSerialization::propertyList(bytes);
    } catch (const Foundation::Error&) {
        return;
    }
    if (!propertyList.isDictionary())
        return;
    Defaults defaults;
    // A list is converted here too, but setDefaults has no branch for one and skips it.
    for (const auto& [key, value] : *propertyList.dictionary())
        defaults.emplace(key, platformObject(value));
    setDefaults(defaults);
}

std::optional<std::any> CleverTapRemoteConfigService::value(const std::string& key)
{
    auto client = m_clientProvider ? m_clientProvider() : nullptr;
    if (!client)
        return std::nullopt;
    auto found = client->variableValue(key);
    // An empty std::any counts as no value too, so hasValue() is false for it and the getters need
    // one check only.
    if (found && !found->has_value())
        return std::nullopt;
    return found;
}

bool CleverTapRemoteConfigService::hasValue(const std::string& key)
{
    return value(key).has_value();
}

std::optional<std::string> CleverTapRemoteConfigService::string(const std::string& key)
{
    auto found = value(key);
    if (auto* text = found ? std::any_cast<std::string>(&*found) : nullptr)
        return *text;
    return std::nullopt;
}

std::optional<Foundation::Number> CleverTapRemoteConfigService::number(const std::string& key)
{
    auto found = value(key);
    return found ? asNumber(*found) : std::nullopt;
}

Foundation::Data CleverTapRemoteConfigService::data(const std::string& key)
{
    // Text goes first, as raw bytes: "abc" gives three bytes, without the quotes JSON would add.
    // Numbers and Booleans end at the next test, which leaves lists, maps and JSON objects for
    // jsonForm.
    if (auto text = string(key))
        return Foundation::Data(text->begin(), text->end());
    if (auto found = number(key)) {
        auto text = found->stringValue();
        return Foundation::Data(text.begin(), text.end());
    }
    auto found = value(key);
    if (!found)
        return {};
    auto form = jsonForm(*found);
    if (!form)
        return {};
    try {
        return Foundation::JSONSerialization::data(*form);
    } catch (const Foundation::JSONSerialization::Error&) {
        return {};
    }
}

bool CleverTapRemoteConfigService::bool_(const std::string& key)
{
    auto found = value(key);
    if (!found)
        return false;
    if (isBoolean(*found))
        return asNumber(*found)->boolValue();
    if (auto number = asNumber(*found))
        return number->boolValue();
    if (auto* text = std::any_cast<std::string>(&*found))
        return textBoolValue(*text);
    return false;
}

std::optional<std::any> CleverTapRemoteConfigService::json(const std::string& key)
{
    // The value as the client holds it, of whatever type; nothing is serialised or parsed here.
    return value(key);
}

} // namespace OrvaneEngagement
