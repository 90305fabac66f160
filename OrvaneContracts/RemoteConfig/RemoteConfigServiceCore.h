#pragma once

#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceConfig.h"
#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceDelegate.h"
#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceFetchStatus.h"
#include "OrvaneContracts/Services/Service.h"
#include "Platform/Foundation/Dates/Date.h"

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace OrvaneContracts {

// Values the maker changes without a new build (flags, numbers, texts, JSON documents), addressed
// by string keys: the settings, the fetch state, delegates, fetching and local defaults.
//
// Services are shared objects: the completion form of fetchCloudValues keeps the service alive
// through shared_from_this() while it runs. An implementation that needs its own shared pointer casts
// shared_from_this() (it must not add a second enable_shared_from_this), and brings the completion
// form back with `using RemoteConfigServiceCore::fetchCloudValues;` when it overrides the plain one.
class RemoteConfigServiceCore : public virtual Service,
                                public std::enable_shared_from_this<RemoteConfigServiceCore> {
public:
    // Success without a value, or the fetch's error.
    using FetchResult = tl::expected<void, std::exception_ptr>;
    using FetchCompletion = std::function<void(FetchResult)>;
    // A platform value object: std::string, Foundation::Number, or a std::map<std::string, std::any>
    // of such objects.
    using Defaults = std::map<std::string, std::any>;

    ~RemoteConfigServiceCore() override = default;

    virtual RemoteConfigServiceConfig config() const = 0;
    // When the last successful fetch ended.
    virtual std::optional<Foundation::Date> lastFetchTime() const = 0;
    virtual RemoteConfigServiceFetchStatus fetchStatus() const = 0;
    virtual void add(const std::shared_ptr<RemoteConfigServiceDelegate>& delegate) = 0;
    virtual void remove(const std::shared_ptr<RemoteConfigServiceDelegate>& delegate) = 0;
    // Fetches the current remote values. Blocks until the fetch is over (call it off the main
    // thread) and throws its failure.
    virtual void fetchCloudValues() = 0;
    // Local defaults by key.
    virtual void setDefaults(const Defaults& defaults) = 0;
    // Local defaults from the main bundle's property-list resource of that name, whose top level is
    // such a map.
    virtual void setDefaultsPlist(const std::string& name) = 0;

    // Returns at once: a background task runs fetchCloudValues() and hands its outcome to
    // `completion`, when there is one. Without a completion the fetch runs all the same. Never throws
    // for the fetch. That task holds a worker thread while the fetch runs; an implementation that can
    // wait without one overrides this.
    virtual void fetchCloudValues(FetchCompletion completion);

protected:
    RemoteConfigServiceCore() = default;
};

} // namespace OrvaneContracts
