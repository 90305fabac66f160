/*
 * Keeps services in three small tables searched in order: service type to instance type, instance
 * type to factory, and instance type to built instance. Registration fills the first two, and a
 * lookup walks from the first to the cache, running the factory only when the cache has no usable
 * instance. One lock guards all three tables and stays held while a factory runs. Failures are
 * thrown as Error, and the lock holder releases the lock as the exception leaves.
 */
#include "Abacor/Services/DefaultServiceContainer.h"

#include <algorithm>

namespace Abacor {

namespace {

constexpr std::string_view reentryMessage
    = "Abacor::DefaultServiceContainer: a factory used the container that is running it (its lock is not "
      "re-entrant; resolve the factory's dependencies before registering it)";

// The pointer goes into the table's own storage, so it is good only until the table grows or is
// destroyed. Null means no entry.
template<class Value>
const Value* find(const DefaultServiceContainer::Table<Value>& table, const ServiceIdentifier& key)
{
    auto entry
        = std::find_if(table.begin(), table.end(), [&](const auto& each) { return each.first == key; });
    return entry == table.end() ? nullptr : &entry->second;
}

// Replacing a value leaves the entry in its old place, so a key keeps its first position and
// appears once.
template<class Value>
void put(DefaultServiceContainer::Table<Value>& table, const ServiceIdentifier& key, Value value)
{
    auto entry
        = std::find_if(table.begin(), table.end(), [&](const auto& each) { return each.first == key; });
    if (entry == table.end())
        table.emplace_back(key, std::move(value));
    else
        entry->second = std::move(value);
}

DefaultServiceContainer::Error alreadyRegistered(
    const ServiceIdentifier& serviceType, const ServiceIdentifier& instanceType)
{
    return DefaultServiceContainer::Error("The service type " + serviceType.name()
            + " already has instance type " + instanceType.name() + " registered.",
        { "The same instance type is registered for the same service type at multiple locations" },
        { "Remove one of the registration calls" });
}

DefaultServiceContainer::Error notRegistered(const ServiceIdentifier& type)
{
    return DefaultServiceContainer::Error("Unable to get " + type.name() + " service.",
        { "No service is registered for type " + type.name() },
        { "Register a service for type " + type.name() });
}

DefaultServiceContainer::Error castFailed(
    const ServiceIdentifier& instanceType, const ServiceIdentifier& type)
{
    return DefaultServiceContainer::Error(
        "Failed to cast instance of " + instanceType.name() + " to service type " + type.name(),
        { "The registered service " + instanceType.name() + " does not implement type " + type.name() },
        { "Register the correct service for type " + type.name(), "Implement the type on the service" });
}

} // namespace

DefaultServiceContainer::Error::Error(
    std::string reason, std::vector<std::string> possibleCauses, std::vector<std::string> suggestedFixes)
    : m_reason(std::move(reason))
    , m_possibleCauses(std::move(possibleCauses))
    , m_suggestedFixes(std::move(suggestedFixes))
{
    // Rendered in the body, after the members are set, and stored because what() returns a pointer
    // that must outlive the call.
    m_description = OrvaneError::description();
}

std::string DefaultServiceContainer::RegisteredServiceType::description() const
{
    return "RegisteredServiceType(instanceType: " + instanceType.description() + ")";
}

std::shared_ptr<DefaultServiceContainer> DefaultServiceContainer::create()
{
    return create(Tables {});
}

std::shared_ptr<DefaultServiceContainer> DefaultServiceContainer::create(Tables tables)
{
    return std::make_shared<DefaultServiceContainer>(Token {}, std::move(tables));
}

// Public so that make_shared can reach it, yet outside code cannot name the private Token, which
// steers construction through create().
DefaultServiceContainer::DefaultServiceContainer(Token, Tables tables)
    : m_tables(std::move(tables))
{ }

void DefaultServiceContainer::registerErased(
    const std::vector<ServiceIdentifier>& forTypes, const ServiceIdentifier& instanceType, AnyFactory factory)
{
    NonReentrantMutex::Holder hold(m_lock, reentryMessage);
    // Each type is entered as soon as it passes the check, so a list that names one type twice
    // throws at the second. With an empty list the loop does nothing and the factory is still
    // stored.
    for (const auto& serviceType : forTypes) {
        // Service types put earlier in this call stay registered.
        if (find(m_tables.registeredTypes, serviceType))
            throw alreadyRegistered(serviceType, instanceType);
        m_tables.registeredTypes.emplace_back(serviceType, RegisteredServiceType { instanceType });
    }
    // A newer factory replaces an older one; an instance it built already stays cached.
    put(m_tables.instanceFactories, instanceType, InstanceFactory { std::move(factory) });
}

std::shared_ptr<void> DefaultServiceContainer::safeGetErased(const ServiceIdentifier& type)
{
    NonReentrantMutex::Holder hold(m_lock, reentryMessage);
    const auto* registered = find(m_tables.registeredTypes, type);
    if (!registered)
        throw notRegistered(type);
    // The second and third tables are keyed by this type, not the requested one. If A and B are
    // both served by X, a lookup of A builds X and a later lookup of B finds it in the cache.
    const ServiceIdentifier instanceType = registered->instanceType;
    if (const auto* cached = find(m_tables.instanceCache, instanceType)) {
        // A cached instance that does not cast to the requested type is not an error yet: the
        // factory gets a run, and a usable result replaces the cached one.
        if (auto instance = type.cast(*cached))
            return instance;
    }
    std::shared_ptr<Service> made;
    if (const auto* factory = find(m_tables.instanceFactories, instanceType)) {
        // Copied: the factory runs with the tables as they are, and nothing it throws is cached.
        auto function = factory->factory;
        made = function(*this);
    }
    // A missing factory, a null result and an instance of the wrong type all end in the same cast
    // failure.
    auto instance = made ? type.cast(made) : nullptr;
    if (!instance)
        throw castFailed(instanceType, type);
    // The cache keeps the Service pointer, not the cast one, so that later lookups can cast it to
    // other service types. It is moved here, so the cast has to come first.
    put(m_tables.instanceCache, instanceType, std::move(made));
    return instance;
}

DefaultServiceContainer::Tables DefaultServiceContainer::tables() const
{
    NonReentrantMutex::Holder hold(m_lock, reentryMessage);
    return m_tables;
}

std::string DefaultServiceContainer::description() const
{
    NonReentrantMutex::Holder hold(m_lock, reentryMessage);
    // Counts service types, not instances: one factory registered for two types adds 2.
    return "Services instance with " + std::to_string(m_tables.registeredTypes.size()) + " types registered.";
}

std::string DefaultServiceContainer::debugDescription() const
{
    NonReentrantMutex::Holder hold(m_lock, reentryMessage);
    std::string text = "Registered services:\n";
    for (std::size_t index = 0; index < m_tables.registeredTypes.size(); ++index) {
        const auto& [serviceType, registered] = m_tables.registeredTypes[index];
        // The break goes before each row but the first, so the list has no trailing newline.
        if (index > 0)
            text += "\n";
        text += " - " + serviceType.description() + " with instance type [" + registered.description() + "]";
    }
    // The leading newline ends the last row above; with no registrations it leaves a blank line
    // instead.
    text += "\nThe following instances have been initialized:\n";
    for (std::size_t index = 0; index < m_tables.instanceCache.size(); ++index) {
        if (index > 0)
            text += "\n";
        text += " - " + m_tables.instanceCache[index].first.description();
    }
    return text;
}

} // namespace Abacor
