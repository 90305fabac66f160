#pragma once

namespace OrvaneContracts {

class ServiceContainer;

// A module's set of registrations, handed to a container in one call.
class ServiceProvider {
public:
    virtual ~ServiceProvider() = default;

    // Puts the module's factories into `services`; a refused registration propagates unchanged.
    virtual void register_(ServiceContainer& services) = 0;
};

} // namespace OrvaneContracts
