#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace OrvaneContracts {

// The root of service identifiers. An identifier names one text property of ServiceIdentifier and is
// compared and hashed by which property it names, that is by the property's name (a type has one
// property of a name); the text the property yields is never read by a container, so two properties
// with the same text are still two identifiers. Identifiers made apart for one property (in two
// libraries, or from a copy of the constant) are one identifier.
//
// `default_` is the default identifier. Further identifiers are properties declared next to the code
// that uses them, with static storage duration:
//     inline constexpr OrvaneContracts::ServiceIdentifier::Property sandbox { "sandbox", "sandbox" };
class ServiceIdentifier {
public:
    // One text property: its name and the text it yields.
    struct Property {
        std::string_view name;
        std::string_view value;
    };

    // An identifier: the key path to one property.
    class KeyPath {
    public:
        // NOLINTNEXTLINE(google-explicit-constructor): a property is written where its key path is
        constexpr KeyPath(const Property& property) noexcept
            : m_property(&property)
        { }
        KeyPath(const Property&& property) = delete; // a temporary property would be a dangling name

        // The text the named property yields.
        constexpr std::string_view value() const noexcept { return m_property->value; }
        constexpr std::string_view propertyName() const noexcept { return m_property->name; }
        // The key path as written in source: "\ServiceIdentifier.default".
        std::string description() const { return "\\ServiceIdentifier." + std::string(m_property->name); }

        friend constexpr bool operator==(KeyPath left, KeyPath right) noexcept
        {
            return left.m_property->name == right.m_property->name;
        }
        std::size_t hash() const noexcept { return std::hash<std::string_view> {}(m_property->name); }

    private:
        const Property* m_property;
    };

    static constexpr Property default_ { "default", "default" };
};

} // namespace OrvaneContracts

template<> struct std::hash<OrvaneContracts::ServiceIdentifier::KeyPath> {
    std::size_t operator()(OrvaneContracts::ServiceIdentifier::KeyPath keyPath) const noexcept
    {
        return keyPath.hash();
    }
};
