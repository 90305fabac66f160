#pragma once

#include <type_traits>

// The platform's option sets: a set of options kept as the bits of an unsigned raw value, so that
// the raw value is the platform's and may be stored and compared. Every operation is constexpr:
// `contains` (every bit of the member is set), `intersects` (some bit is shared), `isEmpty`,
// `insert` and `remove` (in place), union (`|`) and intersection (`&`).
//
// A set comes in one of two forms, with the same operations:
// - A class whose options are constants of the class itself derives from `OptionSet<Self, Raw>`,
//   which holds the public `rawValue` and gives the operations as members:
//     struct Edge : Swift::OptionSet<Edge, int> { static const Edge top, ...; };
// - A scoped enumeration whose enumerators are the options (and, where the platform has them, named
//   combinations) opts in by specialising `isOptionSet`, and takes the operations into its own
//   namespace, where argument-dependent lookup finds them for every caller:
//     template<> inline constexpr bool Swift::isOptionSet<UIKit::RectCorner> = true;
//     namespace UIKit { using Swift::operator|; using Swift::contains; }
//   The operations are then free functions with the set first (`contains(set, member)`).
namespace Swift {

template<class Self, class Raw> struct OptionSet {
    using RawValue = Raw;

    Raw rawValue = 0;

    constexpr bool contains(Self member) const noexcept
    {
        return (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool intersects(Self other) const noexcept { return (rawValue & other.rawValue) != 0; }
    constexpr bool isEmpty() const noexcept { return rawValue == 0; }
    constexpr void insert(Self member) noexcept { rawValue |= member.rawValue; }
    constexpr void remove(Self member) noexcept { rawValue &= static_cast<Raw>(~member.rawValue); }

    friend constexpr Self operator|(Self a, Self b) noexcept { return made(a.rawValue | b.rawValue); }
    friend constexpr Self operator&(Self a, Self b) noexcept { return made(a.rawValue & b.rawValue); }
    constexpr bool operator==(const OptionSet&) const = default;

private:
    static constexpr Self made(Raw raw) noexcept
    {
        Self set;
        set.rawValue = static_cast<Raw>(raw);
        return set;
    }
};

template<class E> inline constexpr bool isOptionSet = false;

template<class E>
concept OptionSetEnumeration = std::is_enum_v<E> && !std::is_convertible_v<E, int> && isOptionSet<E>;

template<OptionSetEnumeration E> constexpr std::underlying_type_t<E> bits(E set) noexcept
{
    return static_cast<std::underlying_type_t<E>>(set);
}

template<OptionSetEnumeration E> constexpr E operator|(E a, E b) noexcept
{
    return static_cast<E>(bits(a) | bits(b));
}
template<OptionSetEnumeration E> constexpr E operator&(E a, E b) noexcept
{
    return static_cast<E>(bits(a) & bits(b));
}
template<OptionSetEnumeration E> constexpr bool contains(E set, E member) noexcept
{
    return (bits(set) & bits(member)) == bits(member);
}
template<OptionSetEnumeration E> constexpr bool intersects(E set, E other) noexcept
{
    return (bits(set) & bits(other)) != 0;
}
template<OptionSetEnumeration E> constexpr bool isEmpty(E set) noexcept
{
    return bits(set) == 0;
}
template<OptionSetEnumeration E> constexpr void insert(E& set, E member) noexcept
{
    set = set | member;
}
template<OptionSetEnumeration E> constexpr void remove(E& set, E member) noexcept
{
    set = static_cast<E>(bits(set) & static_cast<std::underlying_type_t<E>>(~bits(member)));
}

} // namespace Swift
