/*
 * Builds the descriptive record that a service type value refers to.
 */
#include "OrvaneContracts/Services/ServiceType.h"

#include "Platform/Swift/TypeName.h"

namespace OrvaneContracts {

const ServiceType::Info* ServiceType::makeInfo(const std::type_info& type, Caster cast)
{
    std::string fullName = Swift::typeName(type);
    // Derived before the full name is moved into the record.
    std::string name = Swift::ownTypeName(fullName);
    return new Info { std::type_index(type), std::move(name), std::move(fullName), cast };
}

} // namespace OrvaneContracts
