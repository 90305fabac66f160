#pragma once

#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Swift {

// The readable name of a type ("int", "std::vector<int>"), for messages.
inline std::string typeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

template<class T> std::string typeName()
{
    return typeName(typeid(T));
}

// A qualified name without its namespaces and enclosing types: the last component outside template
// arguments and parentheses ("A::B<C::D>" -> "B<C::D>").
inline std::string ownTypeName(std::string_view qualifiedName)
{
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        char c = qualifiedName[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':')
            start = i + 2;
    }
    return std::string(qualifiedName.substr(start));
}

} // namespace Swift
