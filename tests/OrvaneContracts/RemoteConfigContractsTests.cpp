/*
 * Checks the remote config contracts against a small in-memory service. A test fills values with
 * JSON texts, or decoded with ready objects, and asks through the inherited typed calls, which
 * rely on the lookups overridden here. Failures come back as KeyedRemoteConfigError from value, as
 * an empty optional from safeValue, and as a plain DecodingError from decodedJson. Fetches and
 * default-value providers may finish on other threads, so those tests wait on promises or pump the
 * main loop before they look at results.
 */
#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigDefaultValueKey.h"
#include "OrvaneContracts/RemoteConfig/KeyedRemoteConfigService.h"
#include "OrvaneContracts/RemoteConfig/RemoteConfigService.h"
#include "Platform/Dispatch/MainLoop.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace OrvaneContracts;
using Foundation::JSONDecoder;

namespace {

// A remote config service over a fixed table of JSON texts; its fetch fails when told to.
class TableRemoteConfigService : public RemoteConfigService, public KeyedRemoteConfigService {
public:
    using RemoteConfigServiceCore::fetchCloudValues;

    std::map<std::string, std::string> values;
    // Values kept already decoded, handed back as they are (whatever type a key asks for).
    std::map<std::string, std::any> decoded;
    // Atomic because a fetch may run on another thread while the test reads the count or sets
    // failFetch.
    std::atomic<int> fetchCount { 0 };
    std::atomic<bool> failFetch { false };

    RemoteConfigServiceConfig config() const override { return { 1, 2 }; }
    std::optional<Foundation::Date> lastFetchTime() const override { return std::nullopt; }
    RemoteConfigServiceFetchStatus fetchStatus() const override
    {
        return RemoteConfigServiceFetchStatus::notFetched;
    }
    void add(const std::shared_ptr<RemoteConfigServiceDelegate>&) override { }
    void remove(const std::shared_ptr<RemoteConfigServiceDelegate>&) override { }
    // Overriding this form would hide the overload that takes a completion; the using declaration
    // above keeps both callable on this class. The count rises before the failure check, so a
    // failed fetch counts too.
    void fetchCloudValues() override
    {
        ++fetchCount;
        if (failFetch)
            throw std::runtime_error("offline");
    }
    void setDefaults(const Defaults&) override { }
    void setDefaultsPlist(const std::string&) override { }

    bool hasValue(const std::string& key) override { return values.count(key); }
    std::optional<std::string> string(const std::string& key) override
    {
        auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<Foundation::Number> number(const std::string&) override { return std::nullopt; }
    // A missing key gives the bytes of the fallback text rather than an error, so reporting
    // absence is left to the caller: typedValue asks hasValue first.
    Foundation::Data data(const std::string& key) override
    {
        return Foundation::dataFromString(string(key).value_or(""));
    }
    bool bool_(const std::string&) override { return false; }
    std::optional<std::any> json(const std::string&) override { return std::nullopt; }

protected:
    // Three outcomes, tried in order: a ready object from decoded, a missing-value error, or the
    // result of decoding the JSON text. The caller casts the returned any to the key's type.
    std::any typedValue(
        const KeyedRemoteConfigKeyBase& key, const ValueDecoder& decode, const std::string& typeName) override
    {
        // Comes first so that a key needs no JSON text; the object is returned without a look at
        // its type, which lets a test provoke a mismatch.
        if (auto found = decoded.find(key.key()); found != decoded.end())
            return found->second;
        // Thrown outside the try block, otherwise the catch-all would turn it into a decoding
        // failure.
        if (!hasValue(key.key()))
            throw KeyedRemoteConfigError::missingValue(key.key());
        try {
            return decode(data(key.key()));
        } catch (...) {
            // current_exception keeps the decoder's own error, whatever its type, so tests can
            // rethrow it from the underlying field.
            throw KeyedRemoteConfigError::decodingFailed(key.key(), typeName, std::current_exception());
        }
    }
};

struct Banner {
    std::string titleText;
    Foundation::Date startDate;
    int maximumViews = 0;

    // Reads members under their camel-case names; whether title_text in the JSON matches titleText
    // is settled by the decoder's key strategy. A braced list is evaluated left to right, so
    // titleText is the first key to fail.
    static Banner decode(const Foundation::Decoder& decoder)
    {
        return { decoder.decode<std::string>("titleText"), decoder.decode<Foundation::Date>("startDate"),
            decoder.decode<int>("maximumViews") };
    }
};

class OnlySuccessDelegate : public RemoteConfigServiceDelegate {
public:
    void remoteConfigDidFetchValues() override { ++successes; }
    int successes = 0;
};

} // namespace

TEST(RemoteConfigServiceConfig, DefaultExpirationIsTwelveHours)
{
    // 12 hours x 60 minutes x 60 seconds = 43200, so durations are in seconds.
    EXPECT_EQ(RemoteConfigServiceConfig::defaultExpirationDuration, 43200.0);
    RemoteConfigServiceConfig config(RemoteConfigServiceConfig::defaultExpirationDuration, 60);
    EXPECT_EQ(config.expirationDuration(), 43200.0);
    EXPECT_EQ(config.fetchTimeout(), 60.0);
}

TEST(RemoteConfigServiceDelegate, FailureNoticeNeedNotBeImplemented)
{
    OnlySuccessDelegate delegate;
    RemoteConfigServiceDelegate& contract = delegate;
    contract.remoteConfigFailedtoFetchValues();
    contract.remoteConfigDidFetchValues();
    EXPECT_EQ(delegate.successes, 1);
}

TEST(KeyedRemoteConfigKey, StartsWithTheDecoderDefaultsAndChains)
{
    auto key = KeyedRemoteConfigKey<int>::create("limit");
    EXPECT_EQ(key->key(), "limit");
    EXPECT_EQ(key->dateDecodingStrategy().kind(), JSONDecoder::DateDecodingStrategy::Kind::deferredToDate);
    EXPECT_EQ(key->keyDecodingStrategy().kind(), JSONDecoder::KeyDecodingStrategy::Kind::useDefaultKeys);
    // The setters change the key in place and hand back the same shared pointer, so the second
    // call works on the first one's key and the checks below can read key itself.
    auto same = key->setDateDecodingStrategy(JSONDecoder::DateDecodingStrategy::iso8601())
                    ->setKeyDecodingStrategy(JSONDecoder::KeyDecodingStrategy::convertFromSnakeCase());
    EXPECT_EQ(same, key);
    EXPECT_EQ(key->dateDecodingStrategy().kind(), JSONDecoder::DateDecodingStrategy::Kind::iso8601);
    EXPECT_EQ(
        key->keyDecodingStrategy().kind(), JSONDecoder::KeyDecodingStrategy::Kind::convertFromSnakeCase);
}

TEST(KeyedRemoteConfigDefaultValueKey, SetDefaultValueReturnsTheSameKey)
{
    auto key = KeyedRemoteConfigDefaultValueKey<std::string>::create("title", "Hello");
    EXPECT_EQ(key->defaultValue(), "Hello");
    EXPECT_EQ(key->setDefaultValue(std::string("Hi")), key);
    EXPECT_EQ(key->defaultValue(), "Hi");
    EXPECT_EQ(key->setDateDecodingStrategy(JSONDecoder::DateDecodingStrategy::secondsSince1970()), key);
}

TEST(KeyedRemoteConfigDefaultValueKey, AProviderChangesTheDefaultOnlyOnceItHasFinished)
{
    auto key = KeyedRemoteConfigDefaultValueKey<int>::create("limit", 3);
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> finished { false };
    // The provider blocks until release is set below, so it has to run on another thread; run
    // inline, it would hang this call.
    auto returned = key->setDefaultValue([released, &finished]() -> std::optional<int> {
        released.wait();
        finished = true;
        return 7;
    });
    EXPECT_EQ(returned, key); // at once, while the provider is still waiting
    EXPECT_EQ(key->defaultValue(), 3);
    release.set_value();
    // Pumps the main loop until the new value shows up; finished was set before the provider
    // returned 7, so it must be true by then.
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return key->defaultValue() == 7; }));
    EXPECT_TRUE(finished);
}

TEST(KeyedRemoteConfigDefaultValueKey, AProviderThatGivesNothingLeavesTheDefault)
{
    auto key = KeyedRemoteConfigDefaultValueKey<int>::create("limit", 3);
    std::atomic<bool> asked { false };
    key->setDefaultValue([&asked]() -> std::optional<int> {
        asked = true;
        return std::nullopt;
    });
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return asked.load(); }));
    EXPECT_EQ(key->defaultValue(), 3);

    std::promise<void> thrown;
    key->setDefaultValue([&thrown]() -> std::optional<int> {
        thrown.set_value();
        throw std::runtime_error("offline");
    });
    // Returns once the second provider has started to run, just before it throws, so the third one
    // is set after it.
    thrown.get_future().get();
    // The value the provider never gave changes nothing, and a later provider still counts.
    key->setDefaultValue([]() -> std::optional<int> { return 9; });
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return key->defaultValue() == 9; }));
}

TEST(RemoteConfigServiceCore, FetchWithoutCompletionStillFetches)
{
    auto service = std::make_shared<TableRemoteConfigService>();
    // A null completion is allowed; the fetch is observed by its count instead, and pumping the
    // loop gives a background fetch time to run.
    service->fetchCloudValues(nullptr);
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return service->fetchCount == 1; }));
}

TEST(RemoteConfigServiceCore, FetchCompletionGetsTheOutcome)
{
    auto service = std::make_shared<TableRemoteConfigService>();
    std::promise<RemoteConfigServiceCore::FetchResult> first;
    // The get() below blocks this thread without pumping the main loop, so a completion delivered
    // through that loop would never arrive.
    service->fetchCloudValues([&](RemoteConfigServiceCore::FetchResult result) { first.set_value(result); });
    EXPECT_TRUE(first.get_future().get().has_value());

    service->failFetch = true;
    std::promise<RemoteConfigServiceCore::FetchResult> second;
    service->fetchCloudValues([&](RemoteConfigServiceCore::FetchResult result) { second.set_value(result); });
    auto failed = second.get_future().get();
    ASSERT_FALSE(failed.has_value());
    EXPECT_THROW(std::rethrow_exception(failed.error()), std::runtime_error);
}

TEST(RemoteConfigService, DecodedJsonReadsTheValueWithTheGivenStrategies)
{
    TableRemoteConfigService service;
    // title_text has to become titleText, and 0 has to be read as seconds since 1970, so both
    // strategies must take effect for the checks below to pass.
    service.values["banner"] = R"({ "title_text": "Sale", "start_date": 0, "maximum_views": 3 })";
    auto banner = service.decodedJson<Banner>("banner", JSONDecoder::DateDecodingStrategy::secondsSince1970(),
        JSONDecoder::KeyDecodingStrategy::convertFromSnakeCase());
    EXPECT_EQ(banner.titleText, "Sale");
    EXPECT_EQ(banner.startDate, Foundation::Date::fromTimeIntervalSince1970(0));
    EXPECT_EQ(banner.maximumViews, 3);

    // Without the key strategy the snake-case keys are not found.
    EXPECT_THROW(service.decodedJson<Banner>("banner", JSONDecoder::DateDecodingStrategy::secondsSince1970(),
                     JSONDecoder::KeyDecodingStrategy::useDefaultKeys()),
        Foundation::DecodingError);
}

TEST(RemoteConfigService, DecodedJsonOfAMissingValueFailsWithTheDecoderError)
{
    TableRemoteConfigService service;
    // decodedJson does not check for presence, so a missing key surfaces as corrupted data from
    // the decoder, not as a KeyedRemoteConfigError.
    try {
        service.decodedJson<int>("missing", JSONDecoder::DateDecodingStrategy::deferredToDate(),
            JSONDecoder::KeyDecodingStrategy::useDefaultKeys());
        ADD_FAILURE() << "decoded empty bytes";
    } catch (const Foundation::DecodingError& error) {
        EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::dataCorrupted);
    }
}

TEST(KeyedRemoteConfigService, SafeValueDropsTheLookupError)
{
    TableRemoteConfigService service;
    service.values["limit"] = "12";
    // Valid JSON, but a string where the key asks for an int, so it is found and then fails to
    // decode.
    service.values["broken"] = "\"twelve\"";
    auto limit = KeyedRemoteConfigKey<int>::create("limit");
    auto broken = KeyedRemoteConfigKey<int>::create("broken");
    auto missing = KeyedRemoteConfigKey<int>::create("missing");

    EXPECT_EQ(service.value(*limit), 12);
    EXPECT_EQ(service.safeValue(*limit), 12);
    EXPECT_EQ(service.safeValue(*broken), std::nullopt);
    EXPECT_EQ(service.safeValue(*missing), std::nullopt);

    // value keeps apart the two cases that safeValue folds into an empty optional: missing has no
    // entry, broken has one that does not decode.
    try {
        service.value(*missing);
        ADD_FAILURE() << "found a missing value";
    } catch (const KeyedRemoteConfigError& error) {
        EXPECT_TRUE(std::holds_alternative<KeyedRemoteConfigError::MissingValue>(error.value()));
        EXPECT_EQ(error.key(), "missing");
    }
    try {
        service.value(*broken);
        ADD_FAILURE() << "decoded a text as a number";
    } catch (const KeyedRemoteConfigError& error) {
        auto* failed = std::get_if<KeyedRemoteConfigError::DecodingFailed>(&error.value());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->key, "broken");
        EXPECT_THROW(std::rethrow_exception(failed->underlying), Foundation::DecodingError);
    }
}

TEST(KeyedRemoteConfigService, DecodingFailureNamesTheType)
{
    TableRemoteConfigService service;
    service.values["limit"] = "[1]";
    try {
        service.value(*KeyedRemoteConfigKey<int>::create("limit"));
        ADD_FAILURE() << "decoded a list as a number";
    } catch (const KeyedRemoteConfigError& error) {
        EXPECT_EQ(std::get<KeyedRemoteConfigError::DecodingFailed>(error.value()).typeName, "int");
        EXPECT_NE(std::string(error.what()).find("decodingFailed(key: \"limit\", typeName: \"int\""),
            std::string::npos);
    }
}

TEST(KeyedRemoteConfigService, AValueOfAnotherTypeThanTheKeysIsADecodingFailure)
{
    TableRemoteConfigService service;
    // Stored as an int, so any_cast to int gives 12 while a cast to std::string throws
    // bad_any_cast. typedValue returns the object untouched, so the DecodingFailed seen below is
    // made by its caller.
    service.decoded["limit"] = 12;
    service.decoded["title"] = std::string("Sale");
    auto asText = KeyedRemoteConfigKey<std::string>::create("limit");
    auto asNumber = KeyedRemoteConfigKey<int>::create("title");

    EXPECT_EQ(service.safeValue(*KeyedRemoteConfigKey<int>::create("limit")), 12);
    EXPECT_EQ(service.safeValue(*asText), std::nullopt);
    EXPECT_EQ(service.safeValue(*asNumber), std::nullopt);
    try {
        service.value(*asNumber);
        ADD_FAILURE() << "gave a text as a number";
    } catch (const KeyedRemoteConfigError& error) {
        auto* failed = std::get_if<KeyedRemoteConfigError::DecodingFailed>(&error.value());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->key, "title");
        EXPECT_EQ(failed->typeName, "int");
        EXPECT_THROW(std::rethrow_exception(failed->underlying), std::bad_any_cast);
    }
}
