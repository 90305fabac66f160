#include "OrvaneContracts/Services/ServiceType.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>

namespace OrvaneContracts {

namespace {

std::string demangle(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// "A::B<C::D>" -> "B<C::D>": the last component outside template arguments and parentheses.
std::string ownName(std::string_view fullName)
{
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':')
            start = i + 2;
    }
    return std::string(fullName.substr(start));
}

} // namespace

const ServiceType::Info* ServiceType::makeInfo(const std::type_info& type, Caster cast)
{
    std::string fullName = demangle(type.name());
    std::string name = ownName(fullName);
    return new Info { std::type_index(type), std::move(name), std::move(fullName), cast };
}

} // namespace OrvaneContracts
