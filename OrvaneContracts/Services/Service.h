#pragma once

namespace OrvaneContracts {

// Marker of every registrable service. Services are held by shared pointer and resolved by their
// service type and an identifier.
class Service {
public:
    virtual ~Service() = default;

protected:
    Service() = default;
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;
};

} // namespace OrvaneContracts
