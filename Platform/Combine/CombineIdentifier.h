#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Combine {

// Identifies one stage of a stream (a subscriber or a subscription), for diagnostics.
class CombineIdentifier {
public:
    // A fresh identifier, unique in the process.
    CombineIdentifier() noexcept;
    // The identifier of an object, by its address.
    explicit CombineIdentifier(const void* object) noexcept
        : m_value(reinterpret_cast<std::uintptr_t>(object))
        , m_isAddress(true)
    { }

    std::uint64_t value() const noexcept { return m_value; }

    friend bool operator==(const CombineIdentifier&, const CombineIdentifier&) noexcept = default;

private:
    std::uint64_t m_value;
    bool m_isAddress = false;
};

// A stage that names itself with a CombineIdentifier. By default an object is identified by its address.
class CustomCombineIdentifierConvertible {
public:
    virtual ~CustomCombineIdentifierConvertible() = default;
    virtual CombineIdentifier combineIdentifier() const { return CombineIdentifier(this); }
};

} // namespace Combine

template<> struct std::hash<Combine::CombineIdentifier> {
    std::size_t operator()(const Combine::CombineIdentifier& identifier) const noexcept
    {
        return std::hash<std::uint64_t>()(identifier.value());
    }
};
