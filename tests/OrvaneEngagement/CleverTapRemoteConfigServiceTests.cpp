/*
 * Tests a remote config service that fetches and reads its values through a CleverTap client, with
 * the SDK's variable source, the network state and the clock under the test's control. A fetch
 * runs from fetchCloudValues() through the client into the SDK and shows up as a status, a fetch
 * time, delegate calls and new variable values. The SDK's state is static and shared by the whole
 * process, so it is reset around the tests. The concurrency tests hold the SDK's fetches before
 * the first call, let callers gather and then release them, which orders events without sleeping.
 */
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigService.h"
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigServiceProvider.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Services/DefaultServiceContainer.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"
#include "tests/OrvaneEngagement/EngagementTesting.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace OrvaneEngagement;
using CleverTapSDK::CleverTap;
using Foundation::Number;
using Status = OrvaneContracts::RemoteConfigServiceFetchStatus;

namespace {

// Both answers come from one atomic flag, which a test can flip while a worker thread reads it.
// The connection type and state are just value-initialized placeholders.
class FakeConnectivity final : public QVFrameworkCoreLogic::ConnectivityService {
public:
    QVFrameworkCoreLogic::ConnectionType type() const override { return {}; }
    QVFrameworkCoreLogic::ConnectivityState state() const override { return {}; }
    bool isOnline() const override { return online.load(); }
    bool isOffline() const override { return !online.load(); }
    std::atomic<bool> online { true };
};

// A date the test moves; read from any thread.
class FakeDates final : public QVFrameworkCoreLogic::DateService {
public:
    Foundation::Date now() override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void advance(double seconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addingTimeInterval(seconds);
    }

private:
    std::mutex m_mutex;
    // Tests compute expected times from this start: after advance(61) a fetch that ends is dated
    // 700000061.
    Foundation::Date m_now { 700000000.0 };
};

// The counters are atomic because the calls can come from a worker thread as well as from the
// thread that called the service.
class RecordingDelegate final : public OrvaneContracts::RemoteConfigServiceDelegate {
public:
    void remoteConfigDidFetchValues() override { record(true); }
    void remoteConfigFailedtoFetchValues() override { record(false); }
    std::atomic<int> successes { 0 };
    std::atomic<int> failures { 0 };
    std::atomic<bool> onMain { false };

private:
    void record(bool success)
    {
        (success ? successes : failures)++;
        // Once set, the flag stays set, so finding it false means that no call so far came on the
        // main thread.
        if (Dispatch::MainLoop::isMainThread())
            onMain = true;
    }
};

class RemoteConfigTest : public OrvaneContractsTesting::SharedCoordinatorTest {
protected:
    void SetUp() override
    {
        SharedCoordinatorTest::SetUp();
        CleverTap::reset();
        CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
        // The service calls this factory when it needs a client instead of keeping the first
        // answer, so a test can take the client away and bring it back by changing
        // clientAvailable.
        service = CleverTapRemoteConfigService::create(
            [this]() -> std::shared_ptr<CleverTapRemoteConfigClient> {
                if (!clientAvailable)
                    return nullptr;
                return CleverTapInstanceRemoteConfigClient::create(CleverTap::sharedInstance());
            },
            connectivity, dates);
        service->add(delegate);
    }
    void TearDown() override
    {
        // A failed ASSERT can end a test while fetches are still held. Releasing them before the
        // reset lets them end and keeps the hold out of the next test.
        CleverTap::releaseVariableFetches();
        CleverTap::reset();
        SharedCoordinatorTest::TearDown();
    }

    CleverTapSDK::CleverTapRecording recording;
    std::atomic<bool> clientAvailable { true };
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    std::shared_ptr<FakeDates> dates = std::make_shared<FakeDates>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Declared last, so the fixture lets go of the service first, while the flag read by its
    // client factory and the two fakes still exist.
    std::shared_ptr<CleverTapRemoteConfigService> service;
};

} // namespace

TEST_F(RemoteConfigTest, TwoCallersShareOneFetchAndALaterCallFetchesAnew)
{
    service->setDefaults({ { "greeting", std::string("hello") } });
    CleverTap::setVariableSource({ { "greeting", std::string("hi") } });
    CleverTap::holdVariableFetches();
    EXPECT_EQ(service->fetchStatus(), Status::notFetched);

    // The call blocks until the held fetch ends, so it needs a thread of its own.
    std::thread first([&] { service->fetchCloudValues(); });
    // Once the SDK has counted the fetch, the first caller's job is under way and the second call
    // below can join it. Without this wait either caller could come first.
    ASSERT_TRUE(Dispatch::MainLoop::runUntil([] { return CleverTap::variableFetchCount() == 1; }));
    EXPECT_EQ(service->fetchStatus(), Status::fetching);
    dates->advance(61); // longer than fetchTimeout, which plays no part
    // The second caller finds the stored job and waits for it; waiting on the main thread runs the
    // main loop, which lets the SDK's fetch end meanwhile.
    Dispatch::Queue::main()->async([] { CleverTap::releaseVariableFetches(); });
    service->fetchCloudValues();
    first.join();

    EXPECT_EQ(CleverTap::variableFetchCount(), 1u);
    // Delegates are told once for each fetch and not once for each caller: two callers, one
    // success.
    EXPECT_EQ(delegate->successes, 1);
    EXPECT_EQ(delegate->failures, 0);
    EXPECT_FALSE(delegate->onMain); // told in the job, on a worker thread
    EXPECT_EQ(service->fetchStatus(), Status::success);
    // The clock moved from 700000000 to 700000061 while the fetch was held, so the time is taken
    // when the fetch ends and not when it starts.
    EXPECT_EQ(service->lastFetchTime(), Foundation::Date(700000061.0));
    EXPECT_EQ(service->string("greeting"), "hi");

    // The finished job is not kept: the next call fetches again.
    service->fetchCloudValues();
    EXPECT_EQ(CleverTap::variableFetchCount(), 2u);
    EXPECT_EQ(delegate->successes, 2);
}

TEST_F(RemoteConfigTest, AFailedFetchReportsFailureAndKeepsTheLastSuccess)
{
    service->fetchCloudValues();
    auto lastTime = service->lastFetchTime();
    // An ASSERT is needed here: if no time had been stored, the comparison below would match two
    // empty values and prove nothing.
    ASSERT_TRUE(lastTime);
    // Moves the clock so that a time wrongly stored by the failed fetch would show as 700000010
    // instead of 700000000.
    dates->advance(10);
    // The false makes the SDK's next fetches fail.
    CleverTap::setVariableSource({}, false);
    service->fetchCloudValues();
    EXPECT_EQ(service->fetchStatus(), Status::failure);
    EXPECT_EQ(service->lastFetchTime(), lastTime);
    EXPECT_EQ(delegate->successes, 1);
    EXPECT_EQ(delegate->failures, 1);
}

TEST_F(RemoteConfigTest, OfflineFailsAtOnceWithoutFetchingOrStoringAJob)
{
    connectivity->online = false;
    service->fetchCloudValues();
    EXPECT_EQ(service->fetchStatus(), Status::failure);
    EXPECT_EQ(CleverTap::variableFetchCount(), 0u);
    // A failure stores no time, so before the first success there is none to return.
    EXPECT_FALSE(service->lastFetchTime());
    EXPECT_EQ(delegate->failures, 1);
    EXPECT_TRUE(delegate->onMain); // in the caller's context
    connectivity->online = true;
    service->fetchCloudValues(); // no job was left behind
    EXPECT_EQ(CleverTap::variableFetchCount(), 1u);
    EXPECT_EQ(service->fetchStatus(), Status::success);
}

TEST_F(RemoteConfigTest, WithoutAClientAFetchOnlyAssertsAndReadsGiveNothing)
{
    // Installed before the fetch, so that the assertion it raises is recorded and can be compared
    // field by field.
    auto strategy = record();
    clientAvailable = false;
    service->fetchCloudValues();
    ASSERT_EQ(strategy->calls.size(), 1u);
    EXPECT_EQ(strategy->calls[0],
        (OrvaneContractsTesting::AssertionCall { "failure", false,
            "Client is not available at this time to fetch remote config values.",
            "OrvaneEngagement/CleverTapRemoteConfigService", 43 }));
    // A missing client is handled differently from being offline: the status does not move to
    // failure and the delegate hears nothing.
    EXPECT_EQ(service->fetchStatus(), Status::notFetched);
    EXPECT_EQ(delegate->successes + delegate->failures, 0);
    service->setDefaults({ { "key", std::string("value") } });
    EXPECT_FALSE(service->hasValue("key"));
    EXPECT_FALSE(service->bool_("key"));
    EXPECT_TRUE(service->data("key").empty());

    clientAvailable = true; // asked afresh: the SDK's instance may come later
    // Defaults given while there was no client are dropped, not queued. The key stays unknown
    // until setDefaults() is called again with a client present.
    EXPECT_FALSE(service->hasValue("key"));
    service->setDefaults({ { "key", std::string("value") } });
    EXPECT_TRUE(service->hasValue("key"));
}

TEST_F(RemoteConfigTest, ConfigIsFixedAndUnknownIsNeverReported)
{
    EXPECT_EQ(service->config(), OrvaneContracts::RemoteConfigServiceConfig(43200.0, 60.0));
    EXPECT_EQ(
        CleverTapRemoteConfigService::fetchedMessage(0.4), "Fetched CleverTap Remote Config Values. (0.40s)");
    // Durations are printed with two decimals: 61.256 is rounded to 61.26, and 0.4 above is padded
    // to 0.40.
    EXPECT_EQ(CleverTapRemoteConfigService::fetchFailedMessage(61.256),
        "Failed to Fetch CleverTap Remote Config Values. (61.26s)");
    // The three rounds pass through a success, an offline failure and another success, so the
    // status is checked after a change in either direction.
    for (bool online : { true, false, true }) {
        connectivity->online = online;
        service->fetchCloudValues();
        EXPECT_NE(service->fetchStatus(), Status::unknown);
    }
}

TEST_F(RemoteConfigTest, TypedReadsConvertAsThePlatformDoes)
{
    CleverTapSDK::Properties map { { "a", Number(1) }, { "b", std::string("x") } };
    // The list and the date travel in the same call as the usable values, which shows that they
    // are left out without stopping the others.
    service->setDefaults({ { "text", std::string("Yes") }, { "no", std::string("No") },
        { "number", Number(3.5) }, { "zero", Number(0) }, { "flag", true }, { "map", map },
        { "list", std::vector<std::any> { Number(1) } }, { "date", Foundation::Date(1.0) },
        { "spaced", std::string("  +007") }, { "tee", std::string("t") }, { "dash", std::string("-0") } });

    // An empty optional means that the typed read gives nothing. A variable can exist and still
    // have no text or number, as the map does.
    struct Case {
        const char* key;
        std::optional<std::string> text;
        std::optional<double> number;
        std::string data;
        bool has;
        bool boolean;
    };
    // Reads do not convert between text and numbers: 3.5 has no text, and "  +007" has no number,
    // though both have data. The Boolean of a text skips leading spaces, one sign and zeros, then
    // looks at the next character. In "  +007" that is 7, which gives true; in "-0" nothing is
    // left, which gives false. "Yes" and "t" count as true by their first letter. The flag is kept
    // as a number, so it reads as 1.
    const Case cases[] = {
        { "text", "Yes", std::nullopt, "Yes", true, true },
        { "no", "No", std::nullopt, "No", true, false },
        { "number", std::nullopt, 3.5, "3.5", true, true },
        { "zero", std::nullopt, 0, "0", true, false },
        { "flag", std::nullopt, 1, "1", true, true },
        { "map", std::nullopt, std::nullopt, R"({"a":1,"b":"x"})", true, false },
        { "spaced", "  +007", std::nullopt, "  +007", true, true },
        { "tee", "t", std::nullopt, "t", true, true },
        { "dash", "-0", std::nullopt, "-0", true, false },
        { "list", std::nullopt, std::nullopt, "", false, false }, // lists and dates define nothing
        { "date", std::nullopt, std::nullopt, "", false, false },
        { "missing", std::nullopt, std::nullopt, "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(service->hasValue(c.key), c.has);
        EXPECT_EQ(service->string(c.key), c.text);
        auto number = service->number(c.key);
        // Compared by numeric value, so the flag's true matches the 1 in the table.
        EXPECT_EQ(number ? std::optional<double>(number->doubleValue()) : std::nullopt, c.number);
        auto data = service->data(c.key);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.data);
        EXPECT_EQ(service->bool_(c.key), c.boolean);
        // Whether the variable exists decides this, not whether its text parses: "Yes" is no JSON
        // document and still gives a result.
        EXPECT_EQ(service->json(c.key).has_value(), c.has);
    }
    // Empty bytes for a missing key: decoding fails with the decoder's error.
    using Decoder = Foundation::JSONDecoder;
    EXPECT_THROW(service->decodedJson<int>("missing", Decoder::DateDecodingStrategy::deferredToDate(),
                     Decoder::KeyDecodingStrategy::useDefaultKeys()),
        Foundation::DecodingError);
    // The bytes for this key are the characters 3.5, which form a complete JSON number, so they
    // decode directly to a double.
    EXPECT_EQ(service->decodedJson<double>("number", Decoder::DateDecodingStrategy::deferredToDate(),
                  Decoder::KeyDecodingStrategy::useDefaultKeys()),
        3.5);
}

TEST_F(RemoteConfigTest, APropertyListInTheMainBundleGivesDefaultsAndABadOneIsIgnored)
{
    Testing::TemporaryDirectory folder;
    // The service looks property lists up by name in the main bundle, which is global. The old one
    // is kept here and put back once the lists have been loaded.
    auto previous = Foundation::Bundle::main();
    Foundation::Bundle::setMain(Foundation::Bundle::create("com.orvanelabs.test", folder.path()));
    // The service is given the name without the extension, which is added here. Binary mode keeps
    // the bytes exactly as they were encoded.
    auto write = [&](const std::string& name, const Foundation::Data& bytes) {
        std::ofstream file(folder.path() / (name + ".plist"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    Foundation::PropertyList::Dictionary entries;
    entries.emplace("enabled", Foundation::PropertyList(true));
    entries.emplace("title", Foundation::PropertyList(std::string("Sumora")));
    entries.emplace("limit", Foundation::PropertyList(12));
    entries.emplace(
        "list", Foundation::PropertyList(Foundation::PropertyList::Array { Foundation::PropertyList(1) }));
    entries.emplace("when", Foundation::PropertyList(Foundation::Date(1000.0)));
    write("Defaults",
        Foundation::PropertyListSerialization::data(Foundation::PropertyList(entries),
            Foundation::PropertyListSerialization::PropertyListFormat::xml));
    write("Corrupt", { 'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2 });
    // This one is well formed, but its top level is an array, so it has no keys that could become
    // variables.
    write("Listed",
        Foundation::PropertyListSerialization::data(
            Foundation::PropertyList(Foundation::PropertyList::Array { Foundation::PropertyList(1) })));

    service->setDefaultsPlist("Corrupt");
    service->setDefaultsPlist("Listed");
    service->setDefaultsPlist("Absent");
    // The newest journal entry still comes from setting up or fetching the SDK's instance, so none
    // of the three bad lists defined a variable. Two operations are accepted because asking for
    // the client may itself add an entry.
    EXPECT_TRUE(CleverTap::journal().back().operation == "sharedInstance"
        || CleverTap::journal().back().operation == "setCredentialsWithAccountID:andToken:");

    service->setDefaultsPlist("Defaults");
    // The bundle is switched back before the reads below, so the values must have been taken over
    // during the call and not looked up later.
    Foundation::Bundle::setMain(previous);
    EXPECT_EQ(service->number("enabled"), Number(true)); // a Boolean is a number variable
    EXPECT_TRUE(service->bool_("enabled"));
    EXPECT_EQ(service->string("title"), "Sumora");
    EXPECT_EQ(service->number("limit"), Number(12));
    EXPECT_FALSE(service->hasValue("list"));
    EXPECT_FALSE(service->hasValue("when"));
    std::vector<std::string> defined;
    for (const auto& entry : CleverTap::journal()) {
        if (entry.operation.starts_with("defineVar"))
            defined.push_back(entry.operation + " " + entry.arguments.at("name").get<std::string>());
    }
    // The entries were added as enabled, title, limit but are defined in key order. The list and
    // the date leave no definition behind.
    EXPECT_EQ(defined,
        (std::vector<std::string> {
            "defineVar:withNumber: enabled", "defineVar:withNumber: limit", "defineVar:withString: title" }));
}

TEST(CleverTapRemoteConfigServiceProvider, RegistersTheServiceUnderItsOwnClassBuiltOnFirstLookup)
{
    auto container = QVFrameworkCoreLogic::DefaultServiceContainer::create();
    auto connectivity = std::make_shared<FakeConnectivity>();
    // Set before the service is looked up, so that the failure at the end can be traced to the
    // connectivity registered in this container.
    connectivity->online = false;
    // The cast registers the fake under the interface type, which is the type given as the key,
    // and not under its own class.
    container->register_(std::static_pointer_cast<QVFrameworkCoreLogic::ConnectivityService>(connectivity),
        OrvaneContracts::ServiceType::of<QVFrameworkCoreLogic::ConnectivityService>());
    CleverTapRemoteConfigServiceProvider provider;
    container->register_(provider);
    // Registration covers the concrete class only, so a lookup through the general interface finds
    // nothing and throws.
    EXPECT_ANY_THROW(container->safeGet<OrvaneContracts::RemoteConfigService>());
    auto service = container->safeGet<CleverTapRemoteConfigService>();
    ASSERT_TRUE(service);
    // A second lookup returns the same object, so callers share one status and one running fetch.
    EXPECT_EQ(container->safeGet<CleverTapRemoteConfigService>(), service);
    EXPECT_ANY_THROW(container->register_(provider)); // the pair is taken

    // This test has no fixture, so it has to reset the SDK's static state itself, here and at its
    // end.
    CleverTap::reset();
    CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
    service->fetchCloudValues(); // the container's connectivity: offline
    EXPECT_EQ(service->fetchStatus(), Status::failure);
    EXPECT_EQ(CleverTap::variableFetchCount(), 0u);
    CleverTap::reset();
}

TEST_F(RemoteConfigTest, TwoHundredCallersOfTheCompletionFormDuringAFetchAllComplete)
{
    // More callers than the pool has workers: none of them may hold one while it waits.
    constexpr int kCallers = 200;
    CleverTap::setVariableSource({ { "greeting", std::string("hi") } });
    CleverTap::holdVariableFetches();
    std::mutex mutex;
    std::condition_variable changed;
    int completed = 0;
    int failed = 0;
    for (int caller = 0; caller < kCallers; ++caller) {
        service->fetchCloudValues([&](OrvaneContracts::RemoteConfigServiceCore::FetchResult result) {
            std::lock_guard lock(mutex);
            ++completed;
            failed += result ? 0 : 1;
            // Notified with the lock held: the waiting test cannot see the 200th completion,
            // return and destroy the condition variable while this call is still using it.
            changed.notify_all();
        });
    }
    ASSERT_TRUE(Dispatch::MainLoop::runUntil(
        [] { return CleverTap::variableFetchCount() >= 1; }, std::chrono::seconds(60)));
    // Released only once a fetch has started, so callers that arrive during the hold join it.
    CleverTap::releaseVariableFetches();
    std::unique_lock lock(mutex);
    // The callbacks use this test's locals by reference, so it has to see all 200 complete before
    // it returns. The predicate is also checked before waiting, so completions that came earlier
    // are not missed.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return completed == kCallers; }))
        << completed << " of " << kCallers << " completed";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(service->fetchStatus(), Status::success);
    EXPECT_EQ(delegate->failures, 0);
    // One fetch for all who joined it; a caller whose turn came after it ended fetched again.
    EXPECT_GE(delegate->successes, 1);
    // Holds however the callers were scheduled: if all join one fetch both sides are 1, and if
    // some come later and cause another both are 2. It also needs the delegate to have been told
    // before the last caller completes.
    EXPECT_EQ(static_cast<std::size_t>(delegate->successes.load()), CleverTap::variableFetchCount());
}

TEST_F(RemoteConfigTest, TwoHundredBlockingCallersOnThePoolAllReturn)
{
    // Each caller holds the pool's worker it runs on while it waits: more of them than the pool has
    // workers fill it, and the fetch must end without one.
    constexpr int kCallers = 200;
    service->setDefaults({ { "greeting", std::string("hello") } });
    CleverTap::setVariableSource({ { "greeting", std::string("hi") } });
    CleverTap::holdVariableFetches();
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    int returned = 0;
    for (int caller = 0; caller < kCallers; ++caller) {
        Dispatch::Queue::global()->async([&] {
            {
                // The inner block drops the lock before the blocking fetch. If it were kept, the
                // next caller could not even count itself as entered, and the wait below would
                // never reach 64.
                std::lock_guard lock(mutex);
                ++entered;
                changed.notify_all();
            }
            service->fetchCloudValues();
            std::lock_guard lock(mutex);
            ++returned;
            changed.notify_all();
        });
    }
    {
        // Every worker the pool will ever have is now in a caller, waiting for the held fetch.
        std::unique_lock lock(mutex);
        // Waiting for all 200 would never succeed: callers beyond the number of workers cannot
        // start until earlier ones return, and those wait for the held fetch.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return entered >= 64; }))
            << entered << " callers started";
        // No caller may get out while the fetch is held; an early return would mean that it did
        // not wait for the result.
        EXPECT_EQ(returned, 0);
    }
    ASSERT_TRUE(Dispatch::MainLoop::runUntil(
        [] { return CleverTap::variableFetchCount() >= 1; }, std::chrono::seconds(60)));
    CleverTap::releaseVariableFetches();
    std::unique_lock lock(mutex);
    // As callers return, the freed workers take up those still queued. They may start a fetch of
    // their own, so the check at the end compares two counts instead of expecting 1.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return returned == kCallers; }))
        << returned << " of " << kCallers << " returned";
    EXPECT_EQ(service->fetchStatus(), Status::success);
    EXPECT_EQ(service->string("greeting"), "hi");
    EXPECT_EQ(delegate->failures, 0);
    // One fetch for all who joined it; a caller whose turn came after it ended fetched again.
    EXPECT_EQ(static_cast<std::size_t>(delegate->successes.load()), CleverTap::variableFetchCount());
}

TEST_F(RemoteConfigTest, ADelegateThatFetchesFromItsCallbackDoesNotWaitOnItself)
{
    // It fetches again when told of a fetch, blocking, as a delegate may.
    class FetchingDelegate final : public OrvaneContracts::RemoteConfigServiceDelegate {
    public:
        // Held weakly, so that a delegate added to the service does not in turn keep the service
        // alive.
        explicit FetchingDelegate(std::weak_ptr<CleverTapRemoteConfigService> service)
            : m_service(std::move(service))
        { }
        void remoteConfigDidFetchValues() override
        {
            if (auto service = m_service.lock())
                service->fetchCloudValues();
            // Counted after the nested call, so it is reached only if that call returns. Were it
            // to wait for the job that is running this callback, neither would end and the join
            // below would hang.
            ++calls;
        }
        void remoteConfigFailedtoFetchValues() override { }
        std::atomic<int> calls { 0 };

    private:
        std::weak_ptr<CleverTapRemoteConfigService> m_service;
    };
    auto fetching = std::make_shared<FetchingDelegate>(service);
    service->add(fetching);
    std::thread caller([&] { service->fetchCloudValues(); });
    caller.join();
    EXPECT_EQ(fetching->calls, 1);
    // The nested call started no second fetch; one would have told this delegate again and led to
    // yet another call.
    EXPECT_EQ(CleverTap::variableFetchCount(), 1u);
    EXPECT_EQ(service->fetchStatus(), Status::success);
    // The completion form from the callback joins the ending fetch and is called back after it.
    service->remove(fetching);
    std::promise<void> nested;
    class CompletingDelegate final : public OrvaneContracts::RemoteConfigServiceDelegate {
    public:
        CompletingDelegate(std::weak_ptr<CleverTapRemoteConfigService> service, std::promise<void>& done)
            : m_service(std::move(service))
            , m_done(done)
        { }
        void remoteConfigDidFetchValues() override
        {
            // The exchange lets only the first notification ask. If a later fetch told the
            // delegate again, a second set_value() on the same promise would throw.
            if (auto service = m_service.lock(); service && !m_asked.exchange(true))
                service->fetchCloudValues([this](auto) { m_done.set_value(); });
        }
        void remoteConfigFailedtoFetchValues() override { }

    private:
        std::weak_ptr<CleverTapRemoteConfigService> m_service;
        std::promise<void>& m_done;
        std::atomic<bool> m_asked { false };
    };
    auto completing = std::make_shared<CompletingDelegate>(service, nested);
    service->add(completing);
    std::thread second([&] { service->fetchCloudValues(); });
    second.join();
    // The completion may come after the blocking caller has returned, so the join is not enough.
    // The time limit turns a lost callback into a failed check instead of a hang.
    EXPECT_EQ(nested.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

TEST_F(RemoteConfigTest, AStringLiteralDefaultIsAText)
{
    // These defaults are plain character pointers, unlike the std::string values in the other
    // tests, and must still end up as text variables.
    service->setDefaults(
        { { "literal", "hello" }, { "empty", "" }, { "null", static_cast<const char*>(nullptr) } });
    EXPECT_EQ(service->string("literal"), "hello");
    EXPECT_EQ(service->string("empty"), "");
    // A null pointer defines no variable, and it does not stop the other entries of the same call
    // from being set.
    EXPECT_FALSE(service->hasValue("null"));
}
