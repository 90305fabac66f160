#include "Abacor/Services/ServiceIdentifier.h"

#include "Platform/Swift/TypeName.h"

namespace Abacor {

const ServiceIdentifier::Info* ServiceIdentifier::makeInfo(const std::type_info& type, Caster cast)
{
    std::string fullName = Swift::typeName(type);
    std::string name = Swift::ownTypeName(fullName);
    return new Info { std::type_index(type), std::move(name), std::move(fullName), cast };
}

std::string ServiceIdentifier::description() const
{
    return "ServiceIdentifier(type: " + fullName() + ")";
}

} // namespace Abacor
