/*
 * Answers connectivity questions by asking one Reachability, which is started in the constructor.
 * The other getters build on type(), and the class-level ones forward to the shared instance. A
 * null reachability is accepted throughout and reads as no connection.
 */
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

// Each creation through the runtime gives a new object with its own reachability, not the shared
// instance.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVFrameworkCoreLogic.Connectivity", [] { return Connectivity::create(); });

} // namespace

const std::shared_ptr<Connectivity>& Connectivity::default_()
{
    // Never destroyed: its reachability may still call back while the process exits.
    static const auto* instance = new std::shared_ptr<Connectivity>(create());
    return *instance;
}

std::shared_ptr<Connectivity> Connectivity::create()
{
    return create(Reachability::create(Dispatch::QoS::default_));
}

std::shared_ptr<Connectivity> Connectivity::create(std::shared_ptr<Reachability> reachability)
{
    return std::shared_ptr<Connectivity>(new Connectivity(std::move(reachability)));
}

Connectivity::Connectivity(std::shared_ptr<Reachability> reachability)
    : m_reachability(std::move(reachability))
{
    if (!m_reachability)
        return;
    // An error must not leave the constructor, or create() would give no service at all.
    try {
        m_reachability->startNotifier();
    } catch (const Reachability::Error& error) {
        OrvaneLoggers::CL()->error(std::nullopt, error.what());
    }
}

ConnectionType Connectivity::type() const
{
    return m_reachability ? m_reachability->connection() : ConnectionType::none;
}

ConnectivityState Connectivity::state() const
{
    return type() != ConnectionType::none ? ConnectivityState::online : ConnectivityState::offline;
}

bool Connectivity::isOnline() const
{
    // type() is virtual; the pointer test makes the answer false without a reachability, whatever
    // an override returns.
    return m_reachability && type() != ConnectionType::none;
}

bool Connectivity::isOffline() const
{
    return !m_reachability || type() == ConnectionType::none;
}

ConnectionType Connectivity::defaultType()
{
    // The first use builds the shared instance, which may wait for the first flags to be fetched.
    return default_()->type();
}

ConnectivityState Connectivity::defaultState()
{
    return default_()->state();
}

bool Connectivity::defaultIsOnline()
{
    return default_()->isOnline();
}

bool Connectivity::defaultIsOffline()
{
    return default_()->isOffline();
}

} // namespace QVFrameworkCoreLogic
