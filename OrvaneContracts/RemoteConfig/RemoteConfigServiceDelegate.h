#pragma once

namespace OrvaneContracts {

// Told how fetches of remote values end. Held weakly by the service.
class RemoteConfigServiceDelegate {
public:
    virtual ~RemoteConfigServiceDelegate() = default;

    // After a successful fetch.
    virtual void remoteConfigDidFetchValues() = 0;
    // After a failed fetch; a delegate need not implement it.
    virtual void remoteConfigFailedtoFetchValues() { }

protected:
    RemoteConfigServiceDelegate() = default;
    RemoteConfigServiceDelegate(const RemoteConfigServiceDelegate&) = default;
    RemoteConfigServiceDelegate& operator=(const RemoteConfigServiceDelegate&) = default;
};

} // namespace OrvaneContracts
