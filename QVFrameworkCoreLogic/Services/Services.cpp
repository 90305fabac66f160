#include "QVFrameworkCoreLogic/Services/Services.h"

namespace QVFrameworkCoreLogic {

Services::Services()
    : m_defaultContainer(DefaultServiceContainer::create())
{ }

std::shared_ptr<Services> Services::create()
{
    return std::shared_ptr<Services>(new Services());
}

const std::shared_ptr<Services>& Services::default_()
{
    // Never destroyed: services may be resolved by threads still running at exit.
    static const auto* services = new std::shared_ptr<Services>(create());
    return *services;
}

const Services::OverrideContainer& Services::overrideContainer()
{
    static const auto* overrideContainer
        = new OverrideContainer([] { return DefaultServiceContainer::create(); });
    return *overrideContainer;
}

void Services::registerErased(
    const RegistrationMap& forTypes, const OrvaneContracts::ServiceType& instanceType, AnyFactory factory)
{
    m_defaultContainer->registerErased(forTypes, instanceType, std::move(factory));
}

std::shared_ptr<void> Services::safeGetErased(
    const OrvaneContracts::ServiceType& type, OrvaneContracts::ServiceIdentifier::KeyPath identifier)
{
    auto override = overrideContainer().get();
    // Asking first spares a thrown and dropped failure on every lookup outside an override.
    if (override->isRegistered(type, identifier)) {
        try {
            return override->safeGetErased(type, identifier);
        } catch (...) {
            // Any failure of the override (a cast failure, its factory's error) falls back.
        }
    }
    return m_defaultContainer->safeGetErased(type, identifier);
}

std::string Services::description() const
{
    return overrideContainer().get()->merging(*m_defaultContainer)->description();
}

std::string Services::debugDescription() const
{
    return overrideContainer().get()->merging(*m_defaultContainer)->debugDescription();
}

} // namespace QVFrameworkCoreLogic
