#pragma once

#include "OrvaneContracts/RemoteConfig/RemoteConfigService.h"
#include "OrvaneEngagement/RemoteConfig/CleverTapRemoteConfigClient.h"
#include "Platform/Dispatch/Task.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityService.h"
#include "QVFrameworkCoreLogic/Dates/DateService.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace OrvaneEngagement {

// Remote configuration over the engagement SDK's variables. Defaults come from a map or from a
// property-list file of the main bundle; a fetch is one job that every caller arriving while it runs
// waits for (the SDK fetches once), attempted only when the device is online; delegates hear the
// outcome on the thread the SDK's fetch ends on (a thread of the SDK's). Every operation asks the
// client provider afresh (the SDK's shared instance may come later); without a client reads give
// none, false or empty bytes.
//
// The job never needs a worker of the pool, which blocking callers may fill (each holds the worker
// it runs on): the caller that starts it starts the SDK's fetch and returns to its wait, and the job
// ends in the SDK's completion block, which the client's contract keeps off the pool. So any number
// of callers may wait at once, blocking or not; the completion form's callers are called back when
// the job ends.
// A call of the blocking form from a delegate while it hears of the job's outcome returns at once:
// the fetch it would wait for is the one that has just ended.
//
// The fetch state (status, last fetch time, the running job and who waits for it) is kept under one
// lock, so starting a job and storing it are one step, and a caller either joins the job before it
// clears itself or finds it gone.
class CleverTapRemoteConfigService final : public OrvaneContracts::RemoteConfigService {
public:
    using ClientProvider = std::function<std::shared_ptr<CleverTapRemoteConfigClient>()>;

    static constexpr std::string_view noClientMessage
        = "Client is not available at this time to fetch remote config values.";
    static constexpr std::string_view offlineMessage
        = "Failed to Fetch CleverTap Remote Config Values. (No network connection)";
    static constexpr double fetchTimeout = 60.0;

    // `isOnline` and the dates come from the given services (the provider passes the host's
    // connectivity and date services).
    static std::shared_ptr<CleverTapRemoteConfigService> create(ClientProvider clientProvider,
        std::shared_ptr<QVFrameworkCoreLogic::ConnectivityService> connectivity,
        std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService);

    // "Fetched CleverTap Remote Config Values. (0.40s)" and its failure form.
    static std::string fetchedMessage(double elapsedSeconds);
    static std::string fetchFailedMessage(double elapsedSeconds);

    OrvaneContracts::RemoteConfigServiceConfig config() const override;
    std::optional<Foundation::Date> lastFetchTime() const override;
    OrvaneContracts::RemoteConfigServiceFetchStatus fetchStatus() const override;
    void add(const std::shared_ptr<OrvaneContracts::RemoteConfigServiceDelegate>& delegate) override;
    void remove(const std::shared_ptr<OrvaneContracts::RemoteConfigServiceDelegate>& delegate) override;
    // Never throws. Blocks until the fetch this call started or joined has ended (or returns at once
    // without a client, or offline). On the main thread the main loop runs meanwhile.
    void fetchCloudValues() override;
    // Returns at once; `completion` is called (with success: the fetch never throws) on a worker
    // thread once the fetch it started or joined has ended. No thread waits meanwhile.
    void fetchCloudValues(FetchCompletion completion) override;
    // Texts (std::string, or a string literal's const char*) define text variables, numbers
    // (Booleans included) number variables, maps with text keys map variables; anything else is
    // skipped.
    void setDefaults(const Defaults& defaults) override;
    // The main bundle's "<name>.plist"; a missing, unreadable or corrupt file, or one whose top level is
    // not a dictionary, is ignored.
    void setDefaultsPlist(const std::string& name) override;

    bool hasValue(const std::string& key) override;
    std::optional<std::string> string(const std::string& key) override;
    std::optional<Foundation::Number> number(const std::string& key) override;
    // A text's UTF-8 bytes, a number's text form, else the value's JSON form; empty when none fits.
    Foundation::Data data(const std::string& key) override;
    // A Boolean as it is, a number by zero or not, a text by the platform's rule (after blanks, a sign
    // and zeros, it begins with Y, y, T, t or 1 to 9); false otherwise.
    bool bool_(const std::string& key) override;
    std::optional<std::any> json(const std::string& key) override;

    CleverTapRemoteConfigService(const CleverTapRemoteConfigService&) = delete;
    CleverTapRemoteConfigService& operator=(const CleverTapRemoteConfigService&) = delete;

private:
    CleverTapRemoteConfigService(ClientProvider clientProvider,
        std::shared_ptr<QVFrameworkCoreLogic::ConnectivityService> connectivity,
        std::shared_ptr<QVFrameworkCoreLogic::DateService> dateService);

    struct FetchJob;

    std::optional<std::any> value(const std::string& key);
    // A fetch for one caller: `done` is called once the fetch it started or joined has ended, or at
    // once when there is nothing to wait for (no client, offline, or a call from the fetch's own
    // delegates).
    void beginFetch(std::function<void()> done);
    void runFetch(
        const std::shared_ptr<FetchJob>& job, const std::shared_ptr<CleverTapRemoteConfigClient>& client);
    void finishFetch(const std::shared_ptr<FetchJob>& job, bool success, Foundation::Date start);
    void tellDelegates(bool success);

    QVFrameworkCoreLogic::WeakHashTable<OrvaneContracts::RemoteConfigServiceDelegate> m_delegates;
    const ClientProvider m_clientProvider;
    const OrvaneContracts::RemoteConfigServiceConfig m_config;
    const std::shared_ptr<QVFrameworkCoreLogic::ConnectivityService> m_connectivity;
    const std::shared_ptr<QVFrameworkCoreLogic::DateService> m_dateService;

    mutable std::mutex m_lock;
    std::optional<Foundation::Date> m_lastFetchTime;
    OrvaneContracts::RemoteConfigServiceFetchStatus m_fetchStatus
        = OrvaneContracts::RemoteConfigServiceFetchStatus::notFetched;
    std::shared_ptr<FetchJob> m_fetchTask;
};

} // namespace OrvaneEngagement
