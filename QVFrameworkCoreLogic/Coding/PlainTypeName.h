#pragma once

#include "Platform/Swift/TypeName.h"

#include <string>
#include <type_traits>

namespace QVFrameworkCoreLogic {

// A type's name without its namespaces ("Dog" for `Pets::Dog`, "vector<int>" for `std::vector<int>`):
// the one stable, unqualified form used wherever a type is named in stored data or messages.
template<class T> std::string plainTypeName()
{
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    std::string name = Swift::typeName<T>();
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

} // namespace QVFrameworkCoreLogic
