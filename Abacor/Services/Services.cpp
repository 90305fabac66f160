/*
 * Joins two containers behind one interface: the calling task's local container and the one this
 * object owns. Registrations reach only the owned one, while lookups try the local one first. The
 * descriptions are made from a temporary container that combines copies of both sets of tables.
 */
#include "Abacor/Services/Services.h"

#include <algorithm>

namespace Abacor {

namespace {

template<class Value>
void layOver(DefaultServiceContainer::Table<Value>& base, const DefaultServiceContainer::Table<Value>& top)
{
    // Not a structured binding: clang 14 cannot capture one in the lambda.
    for (const auto& row : top) {
        // A matching key is overwritten in place and a new one goes to the end: A, B under B, C
        // gives A, B, C with the top's B.
        auto entry = std::find_if(
            base.begin(), base.end(), [&](const auto& each) { return each.first == row.first; });
        if (entry == base.end())
            base.emplace_back(row.first, row.second);
        else
            entry->second = row.second;
    }
}

} // namespace

const std::shared_ptr<Services>& Services::default_()
{
    static const std::shared_ptr<Services> services = create();
    return services;
}

std::shared_ptr<Services> Services::create()
{
    return std::make_shared<Services>(Token {});
}

Services::Services(Token)
    : m_defaultContainer(DefaultServiceContainer::create())
{ }

const Services::LocalContainer& Services::localContainer()
{
    // The callable supplies the value read where no scope has bound a container.
    static const LocalContainer container([] { return DefaultServiceContainer::create(); });
    return container;
}

void Services::registerErased(
    const std::vector<ServiceIdentifier>& forTypes, const ServiceIdentifier& instanceType, AnyFactory factory)
{
    m_defaultContainer->registerErased(forTypes, instanceType, std::move(factory));
}

std::shared_ptr<void> Services::safeGetErased(const ServiceIdentifier& type)
{
    try {
        // A local factory that throws also leads to the fallback, and its exception is lost.
        return localContainer().get()->safeGetErased(type);
    } catch (...) {
        // Whatever the local container could not give, the own container may.
    }
    return m_defaultContainer->safeGetErased(type);
}

std::shared_ptr<DefaultServiceContainer> Services::mergedContainer() const
{
    // The two copies are taken one after the other, each under its own container's lock, so a
    // registration may fall between them.
    auto tables = m_defaultContainer->tables();
    auto local = localContainer().get()->tables();
    layOver(tables.registeredTypes, local.registeredTypes);
    layOver(tables.instanceFactories, local.instanceFactories);
    layOver(tables.instanceCache, local.instanceCache);
    return DefaultServiceContainer::create(std::move(tables));
}

std::string Services::description() const
{
    return mergedContainer()->description();
}

std::string Services::debugDescription() const
{
    return mergedContainer()->debugDescription();
}

} // namespace Abacor
