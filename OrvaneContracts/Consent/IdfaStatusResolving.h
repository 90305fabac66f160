#pragma once

namespace OrvaneContracts {

// Resolves the advertising-identifier state for a host app. Its two read-only properties are not
// settled yet; nothing in the shared modules implements or reads them.
class IdfaStatusResolving {
public:
    virtual ~IdfaStatusResolving() = default;

protected:
    IdfaStatusResolving() = default;
    IdfaStatusResolving(const IdfaStatusResolving&) = default;
    IdfaStatusResolving& operator=(const IdfaStatusResolving&) = default;
};

} // namespace OrvaneContracts
