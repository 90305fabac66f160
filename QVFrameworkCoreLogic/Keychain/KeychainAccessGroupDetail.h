#pragma once

#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// A shared item location: items written with it are synchronizable items of its access group, under
// its service name instead of the keychain's own.
class KeychainAccessGroupDetail {
public:
    static std::shared_ptr<KeychainAccessGroupDetail> create(std::string service, std::string accessGroup)
    {
        return std::shared_ptr<KeychainAccessGroupDetail>(
            new KeychainAccessGroupDetail(std::move(service), std::move(accessGroup)));
    }

    const std::string& service() const noexcept { return m_service; }
    const std::string& accessGroup() const noexcept { return m_accessGroup; }

private:
    KeychainAccessGroupDetail(std::string service, std::string accessGroup)
        : m_service(std::move(service))
        , m_accessGroup(std::move(accessGroup))
    { }

    const std::string m_service;
    const std::string m_accessGroup;
};

} // namespace QVFrameworkCoreLogic
