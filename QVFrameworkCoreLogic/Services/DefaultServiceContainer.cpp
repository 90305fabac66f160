/*
 * Resolves services through three tables: a service type leads to an instance type, that to a
 * factory, and the factory's result to a cached instance. Registration fills the first two, and a
 * successful first lookup fills the third. One mutex guards all the state of a container; a lookup
 * lets go of it while a factory runs or while it waits for another thread's construction. The
 * record of constructions in progress keeps other threads from building the same instance
 * meanwhile and lets a lookup detect that waiting would never end.
 */
#include "QVFrameworkCoreLogic/Services/DefaultServiceContainer.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

using Error = DefaultServiceContainer::Error;
using KeyPath = DefaultServiceContainer::KeyPath;
using ServiceType = DefaultServiceContainer::ServiceType;
using TypeIdentifier = DefaultServiceContainer::TypeIdentifier;

// A table that keeps its entries in the order they were first put, so descriptions are stable.
template<class Value> class OrderedTable {
public:
    // Valid until the next put.
    const Value* find(const TypeIdentifier& key) const
    {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    void put(const TypeIdentifier& key, Value value)
    {
        // The size is taken before the entry is added, so it is the index the entry is about to
        // get: with two entries held, a new third key maps to 2. A known key keeps its position
        // and only its value changes.
        auto [found, inserted] = m_index.try_emplace(key, m_entries.size());
        if (inserted)
            m_entries.emplace_back(key, std::move(value));
        else
            m_entries[found->second].second = std::move(value);
    }
    std::size_t size() const noexcept { return m_entries.size(); }
    auto begin() const noexcept { return m_entries.begin(); }
    auto end() const noexcept { return m_entries.end(); }

private:
    std::vector<std::pair<TypeIdentifier, Value>> m_entries;
    // Positions in m_entries. They stay right as the vector grows because entries are never erased
    // or reordered.
    std::unordered_map<TypeIdentifier, std::size_t, TypeIdentifier::Hash> m_index;
};

// A first lookup's construction of one instance, which concurrent lookups of it wait for.
struct Construction {
    explicit Construction(std::thread::id builderThread)
        : builder(builderThread)
    { }
    const std::thread::id builder;
    // Read and written under the container's mutex, which is also the one that waiters pass to the
    // condition variable.
    bool done = false;
    std::condition_variable finished;
};

Error alreadyRegistered(KeyPath identifier, const ServiceType& serviceType, const ServiceType& instanceType)
{
    return Error("The service type (key: " + identifier.description() + ", value: " + serviceType.fullName()
            + ") already has instance type " + instanceType.name() + " registered.",
        { "The same instance type is registered for the same service type at multiple locations" },
        { "Remove one of the registration calls" });
}

// The container's Error that the contract's optionalGet also recognises.
class NotRegisteredError final : public Error, public OrvaneContracts::ServiceNotRegistered {
public:
    NotRegisteredError(const ServiceType& type, KeyPath identifier)
        : Error("Unable to get " + type.name() + " service.",
            { "No service is registered for type " + type.name() },
            { "Register a service for type " + type.name() })
        , ServiceNotRegistered(type, identifier)
    { }
};

Error castFailure(const ServiceType& instanceType, const ServiceType& type)
{
    return Error("Failed to cast instance of " + instanceType.name() + " to service type " + type.name(),
        { "The registered service " + instanceType.name() + " does not implement type " + type.name() },
        { "Register the correct service for type " + type.name(), "Implement the type on the service" });
}

Error cyclicDependency(const ServiceType& instanceType, const ServiceType& type)
{
    return Error("Unable to get " + type.name() + " service: its instance of " + instanceType.name()
            + " is still being built by a factory that needs it.",
        { "The factory of " + instanceType.name() + ", or a factory it depends on, resolves " + type.name() },
        { "Remove the dependency cycle between the factories",
            "Resolve " + type.name() + " later, after its factory has returned" });
}

} // namespace

struct DefaultServiceContainer::State {
    mutable std::mutex mutex;
    OrderedTable<RegisteredServiceType> registeredTypes;
    OrderedTable<InstanceFactory> instanceFactories;
    OrderedTable<std::shared_ptr<OrvaneContracts::Service>> instanceCache;
    // Instances being built, and which construction each waiting thread waits for.
    std::unordered_map<TypeIdentifier, std::shared_ptr<Construction>, TypeIdentifier::Hash> constructions;
    // One entry per thread is enough, since a thread can block in only one lookup at a time.
    std::unordered_map<std::thread::id, std::shared_ptr<Construction>> waiting;

    // Whether waiting for a construction of `builder` would end up waiting for the calling thread:
    // the builder is this thread, or waits (through other builders) for one of this thread's.
    bool waitWouldCycle(std::thread::id builder) const
    {
        const auto self = std::this_thread::get_id();
        // Example: thread 1 builds A and asks for B, while thread 2 builds B and waits for A. The
        // walk starts at B's builder, thread 2, follows its wait to A's builder, thread 1, and
        // reports a cycle. It ends because a wait is recorded only after this test has ruled out a
        // loop.
        for (auto thread = builder;;) {
            if (thread == self)
                return true;
            auto waitingFor = waiting.find(thread);
            // A finished construction can still be listed here until its waiter wakes and removes
            // the entry; that thread is free to go on, so it does not count as blocked.
            if (waitingFor == waiting.end() || waitingFor->second->done)
                return false;
            thread = waitingFor->second->builder;
        }
    }
};

DefaultServiceContainer::Error::Error(
    std::string reason, std::vector<std::string> possibleCauses, std::vector<std::string> suggestedFixes)
    : m_reason(std::move(reason))
    , m_possibleCauses(std::move(possibleCauses))
    , m_suggestedFixes(std::move(suggestedFixes))
{
    // Stored because what() returns a pointer into the text, which has to live as long as the
    // error does.
    m_description = OrvaneError::description();
}

std::string DefaultServiceContainer::TypeIdentifier::description() const
{
    return "TypeIdentifier(type: " + type.fullName() + ", identifier: " + identifier.description() + ")";
}

std::size_t DefaultServiceContainer::TypeIdentifier::Hash::operator()(
    const TypeIdentifier& key) const noexcept
{
    std::size_t seed = std::hash<ServiceType> {}(key.type);
    // A plain xor of the two hashes would give 0 for every pair whose hashes are equal; adding
    // shifted copies of the seed avoids that pattern.
    return seed ^ (key.identifier.hash() + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::string DefaultServiceContainer::InstanceIdentifier::description() const
{
    return "InstanceIdentifier(type: " + type.fullName() + ")";
}

DefaultServiceContainer::DefaultServiceContainer()
    : m_state(std::make_unique<State>())
{ }

// Defined here, where State is complete, because the unique_ptr has to be able to delete it.
DefaultServiceContainer::~DefaultServiceContainer() = default;

std::shared_ptr<DefaultServiceContainer> DefaultServiceContainer::create()
{
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<DefaultServiceContainer>(new DefaultServiceContainer());
}

// Only the service type and identifier are tested for a duplicate, so an instance type can be
// registered again for another service type. The lock covers the whole loop, so no other thread
// can claim a pair between its test and its put.
void DefaultServiceContainer::registerErased(
    const RegistrationMap& forTypes, const ServiceType& instanceType, AnyFactory factory)
{
    State& state = *m_state;
    std::lock_guard lock(state.mutex);
    for (const auto& [identifier, serviceType] : forTypes) {
        // Entries put before a refused one stay registered.
        if (state.registeredTypes.find({ serviceType, identifier }))
            throw alreadyRegistered(identifier, serviceType, instanceType);
        state.registeredTypes.put({ serviceType, identifier }, RegisteredServiceType { { instanceType } });
        // A factory put earlier for this instance type is replaced; an instance it built stays cached.
        state.instanceFactories.put({ instanceType, identifier }, InstanceFactory { factory });
    }
}

// Tries the cache, then a construction already under way, and only then the factory. The step from
// finding neither to announcing a construction happens without releasing the lock, so two threads
// cannot both become the builder of one key.
std::shared_ptr<void> DefaultServiceContainer::safeGetErased(const ServiceType& type, KeyPath identifier)
{
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    const auto* registered = state.registeredTypes.find({ type, identifier });
    if (!registered)
        throw NotRegisteredError(type, identifier);
    // Copied out because the pointer from find may dangle once the lock is released and another
    // thread registers something.
    const ServiceType instanceType = registered->instanceType.type;
    const TypeIdentifier key { instanceType, identifier };

    for (;;) {
        // A cached instance that does not cast to this service type is passed over. If nobody is
        // building the key, the factory runs again below, and its result replaces the cached
        // instance only if it casts.
        if (const auto* cached = state.instanceCache.find(key)) {
            if (auto instance = type.cast(*cached))
                return instance;
        }
        auto found = state.constructions.find(key);
        if (found == state.constructions.end())
            break;
        // Holding a shared pointer keeps the construction alive after its builder has removed it
        // from the table.
        auto construction = found->second;
        if (state.waitWouldCycle(construction->builder))
            throw cyclicDependency(instanceType, type);
        const auto self = std::this_thread::get_id();
        state.waiting[self] = construction;
        // The wait releases the mutex, without which the builder could not finish; the predicate
        // guards against spurious wake-ups.
        construction->finished.wait(lock, [&] { return construction->done; });
        state.waiting.erase(self);
        // Built, or given nothing, or failed: look again (and build it here if nothing was cached).
    }

    std::shared_ptr<OrvaneContracts::Service> made;
    if (const auto* factory = state.instanceFactories.find(key)) {
        // Copied because a registration made while the factory runs unlocked may replace this
        // entry or move the table's storage.
        AnyFactory build = factory->factory;
        auto construction = std::make_shared<Construction>(std::this_thread::get_id());
        // Announced before unlocking, so that lookups arriving during the build find it and wait.
        // A lookup of the same key from inside the factory finds it too and is refused as a cycle.
        state.constructions.emplace(key, construction);
        lock.unlock();
        std::exception_ptr failure;
        try {
            made = build(*this);
        } catch (...) {
            // Held back until the construction has been withdrawn; if it escaped here, the entry
            // would stay and its waiters would never wake.
            failure = std::current_exception();
        }
        lock.lock();
        // Cast before caching, so an object that does not serve the requested type is never kept.
        std::shared_ptr<void> instance = made ? type.cast(made) : nullptr;
        if (instance)
            state.instanceCache.put(key, made);
        // Caching, removal and the done flag share one critical section, so a woken waiter sees
        // either the instance or a free key. In the second case the first waiter to get the lock
        // becomes the next builder.
        state.constructions.erase(key);
        construction->done = true;
        construction->finished.notify_all();
        if (failure)
            std::rethrow_exception(failure);
        if (instance)
            return instance;
    }
    // Reached when the key has no factory, or when the factory gave null or an object that does
    // not cast to the type.
    throw castFailure(instanceType, type);
}

bool DefaultServiceContainer::isRegistered(const ServiceType& type, KeyPath identifier) const
{
    std::lock_guard lock(m_state->mutex);
    // Consults the registrations alone and runs no factory, so true does not promise that a lookup
    // will succeed.
    return m_state->registeredTypes.find({ type, identifier }) != nullptr;
}

std::shared_ptr<DefaultServiceContainer> DefaultServiceContainer::merging(
    const DefaultServiceContainer& base) const
{
    auto merged = create();
    // Needs no lock, since no other thread can reach the new container before it is returned.
    State& into = *merged->m_state;
    // One container locked at a time, so two merges in opposite directions never wait on each other.
    auto putAll = [&into](const State& from) {
        std::lock_guard lock(from.mutex);
        for (const auto& [key, value] : from.registeredTypes)
            into.registeredTypes.put(key, value);
        for (const auto& [key, value] : from.instanceFactories)
            into.instanceFactories.put(key, value);
        // Instances already built are shared with the merged container. One not built yet, or
        // still being built, is not carried over, so each container makes its own.
        for (const auto& [key, value] : from.instanceCache)
            into.instanceCache.put(key, value);
    };
    // The base goes first so that later puts override it. With A and B in the base and B and C
    // here, the result lists A, B, C, where B has this container's value in the base's position.
    putAll(*base.m_state);
    putAll(*m_state);
    return merged;
}

std::string DefaultServiceContainer::description() const
{
    std::lock_guard lock(m_state->mutex);
    // Counts pairs of type and identifier, so one service type registered under two identifiers
    // counts as 2.
    return "Services instance with " + std::to_string(m_state->registeredTypes.size()) + " types registered.";
}

std::string DefaultServiceContainer::debugDescription() const
{
    std::lock_guard lock(m_state->mutex);
    std::string text = "Registered services:\n";
    bool first = true;
    for (const auto& [key, registered] : m_state->registeredTypes) {
        // True only on the first pass, so line breaks fall between entries and none follows the
        // last.
        if (!std::exchange(first, false))
            text += "\n";
        text += " - " + key.description() + " with instance type [" + registered.instanceType.description()
            + "]";
    }
    // The leading break ends the last entry's line; with no registrations it leaves an empty line
    // instead.
    text += "\nThe following instances have been initialized:\n";
    first = true;
    // The keys here are instance types, so an instance that serves several service types under one
    // identifier is listed once.
    for (const auto& [key, instance] : m_state->instanceCache) {
        if (!std::exchange(first, false))
            text += "\n";
        text += " - " + key.description();
    }
    return text;
}

} // namespace QVFrameworkCoreLogic
