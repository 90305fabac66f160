#pragma once

#include "Vendor/CleverTapSDK/CleverTap.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace OrvaneEngagement {

// What the remote config service needs of the engagement SDK: its variables. Each operation is the
// SDK's own (CleverTapInstanceRemoteConfigClient is the SDK's instance seen through it). The
// variable objects the definitions return may be dropped.
class CleverTapRemoteConfigClient {
public:
    virtual ~CleverTapRemoteConfigClient() = default;

    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarString(
        const std::string& name, const std::string& defaultValue)
        = 0;
    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarNumber(
        const std::string& name, const Foundation::Number& defaultValue)
        = 0;
    virtual std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarDictionary(
        const std::string& name, const CleverTapSDK::Properties& defaultValue)
        = 0;
    // Blocks until the SDK's variable fetch completes and gives its success flag (call it off the
    // main thread).
    virtual bool fetchAll() = 0;
    // The variable's current value (of any kind), or none.
    virtual std::optional<std::any> variableValue(const std::string& name) = 0;

protected:
    CleverTapRemoteConfigClient() = default;
    CleverTapRemoteConfigClient(const CleverTapRemoteConfigClient&) = default;
    CleverTapRemoteConfigClient& operator=(const CleverTapRemoteConfigClient&) = default;
};

// The SDK's instance as a CleverTapRemoteConfigClient, kept alive by it.
class CleverTapInstanceRemoteConfigClient final : public CleverTapRemoteConfigClient {
public:
    // None for no instance.
    static std::shared_ptr<CleverTapInstanceRemoteConfigClient> create(
        std::shared_ptr<CleverTapSDK::CleverTap> instance);

    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarString(
        const std::string& name, const std::string& defaultValue) override;
    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarNumber(
        const std::string& name, const Foundation::Number& defaultValue) override;
    std::shared_ptr<CleverTapSDK::CleverTapVariable> defineVarDictionary(
        const std::string& name, const CleverTapSDK::Properties& defaultValue) override;
    // Over the SDK's completion-block fetch: the block's one flag ends the wait (a second call of the
    // block is ignored).
    bool fetchAll() override;
    std::optional<std::any> variableValue(const std::string& name) override;

private:
    explicit CleverTapInstanceRemoteConfigClient(std::shared_ptr<CleverTapSDK::CleverTap> instance)
        : m_instance(std::move(instance))
    { }

    const std::shared_ptr<CleverTapSDK::CleverTap> m_instance;
};

} // namespace OrvaneEngagement
