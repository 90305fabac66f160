#pragma once

#include "OrvaneContracts/Assertions/AssertionStrategy.h"
#include "OrvaneContracts/Assertions/DefaultAssertionStrategy.h"
#include "OrvaneContracts/Assertions/StaticString.h"
#include "OrvaneContracts/ModuleTags.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Orvane {

// The process-wide hook for assertions: a replaceable strategy that decides what a failed assertion
// does. One template, one instantiation per module that carries its own hook, each with its own
// shared coordinator:
// - OrvaneContracts::AssertionCoordinator, the shared frameworks' hook: a host installs its strategy on
//   `default_()`, and more coordinators can be made with `create`;
// - Abacor::AssertionCoordinator, the framework's own copy (Abacor/Shared/AssertionCoordinator.h): it
//   offers only its shared coordinator, whose DefaultAssertionStrategy cannot be reached or replaced,
//   so every assertion raised inside the framework does nothing.
template<class Module> class AssertionCoordinator {
    static constexpr bool s_strategyIsOpen = std::is_same_v<Module, SharedFrameworksModule>;

public:
    using AssertionStrategy = OrvaneContracts::AssertionStrategy;
    using StaticString = OrvaneContracts::StaticString;

    static std::shared_ptr<AssertionCoordinator> create(
        std::shared_ptr<AssertionStrategy> assertionStrategy) requires s_strategyIsOpen
    {
        return std::shared_ptr<AssertionCoordinator>(new AssertionCoordinator(std::move(assertionStrategy)));
    }

    AssertionCoordinator(const AssertionCoordinator&) = delete;
    AssertionCoordinator& operator=(const AssertionCoordinator&) = delete;

    // The shared coordinator, made on first use with a DefaultAssertionStrategy; it lives for the process.
    static const std::shared_ptr<AssertionCoordinator>& default_();

    // Hand the assertion to the shared coordinator's strategy as it is at the moment of the call.
    static void assert_(bool condition, std::string_view message, StaticString file, std::uint64_t line)
    {
        default_()->strategiseAssert(condition, message, file, line);
    }
    static void assertionFailure(std::string_view message, StaticString file, std::uint64_t line)
    {
        default_()->strategiseAssertionFailure(message, file, line);
    }

    // Hand the assertion to this coordinator's own strategy.
    void strategiseAssert(
        bool condition, std::string_view message, StaticString file, std::uint64_t line) const
    {
        if (auto strategy = currentStrategy())
            strategy->strategiseAssert(condition, message, file, line);
    }
    void strategiseAssertionFailure(std::string_view message, StaticString file, std::uint64_t line) const
    {
        if (auto strategy = currentStrategy())
            strategy->strategiseAssertionFailure(message, file, line);
    }

    std::shared_ptr<AssertionStrategy> assertionStrategy() const requires s_strategyIsOpen
    {
        return currentStrategy();
    }
    // A host sets it once at start-up; reads and writes are guarded all the same.
    void setAssertionStrategy(std::shared_ptr<AssertionStrategy> assertionStrategy) requires s_strategyIsOpen
    {
        std::lock_guard lock(m_mutex);
        m_assertionStrategy = std::move(assertionStrategy);
    }

protected:
    explicit AssertionCoordinator(std::shared_ptr<AssertionStrategy> assertionStrategy)
        : m_assertionStrategy(std::move(assertionStrategy))
    { }

private:
    // Copied out so that the strategy runs without the lock (it may replace itself).
    std::shared_ptr<AssertionStrategy> currentStrategy() const
    {
        std::lock_guard lock(m_mutex);
        return m_assertionStrategy;
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<AssertionStrategy> m_assertionStrategy;
};

template<class Module>
const std::shared_ptr<AssertionCoordinator<Module>>& AssertionCoordinator<Module>::default_()
{
    // Never destroyed: assertions may be raised by threads still running at exit.
    static const auto* instance = new std::shared_ptr<AssertionCoordinator>(
        new AssertionCoordinator(std::make_shared<OrvaneContracts::DefaultAssertionStrategy>()));
    return *instance;
}

extern template class AssertionCoordinator<SharedFrameworksModule>;

} // namespace Orvane

namespace OrvaneContracts {
using AssertionCoordinator = Orvane::AssertionCoordinator<Orvane::SharedFrameworksModule>;
} // namespace OrvaneContracts
