#pragma once

namespace OrvaneContracts {

// Marker of every registrable service. Services are held by shared pointer and resolved by their
// service type and an identifier.
//
// Service contracts derive from it virtually (`class KeyedStorageService : public virtual Service`):
// one instance may serve several contracts, and the container keeps it once, as its one Service,
// handing out pointers cast to each contract.
class Service {
public:
    virtual ~Service() = default;

protected:
    Service() = default;
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;
};

} // namespace OrvaneContracts
