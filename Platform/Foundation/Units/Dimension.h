#pragma once

#include "Platform/Foundation/Units/UnitConverter.h"

#include <concepts>
#include <memory>
#include <string>
#include <utility>

namespace Foundation {

// A unit of a physical dimension: its symbol and its converter to the dimension's base unit. Each
// dimension is its own class (UnitLength, UnitTemperature, ...), so values of two dimensions never
// meet in one conversion. A value type; copies share the converter, which never changes.
class Dimension {
public:
    const std::string& symbol() const { return m_symbol; }
    const UnitConverter& converter() const { return *m_converter; }

protected:
    Dimension(std::string symbol, std::shared_ptr<const UnitConverter> converter)
        : m_symbol(std::move(symbol))
        , m_converter(std::move(converter))
    { }

    // The same symbol and an equal converter.
    bool isEqualTo(const Dimension& other) const
    {
        return m_symbol == other.m_symbol && m_converter->isEqual(*other.m_converter);
    }

private:
    std::string m_symbol;
    std::shared_ptr<const UnitConverter> m_converter;
};

template<class UnitType>
concept DimensionType = std::derived_from<UnitType, Dimension>;

// The base class of every dimension class: construction from a symbol and a converter, and
// equality within the class.
template<class Derived> class BasicDimension : public Dimension {
public:
    BasicDimension(std::string symbol, std::shared_ptr<const UnitConverter> converter)
        : Dimension(std::move(symbol), std::move(converter))
    { }

    friend bool operator==(const Derived& a, const Derived& b) { return a.isEqualTo(b); }
};

} // namespace Foundation
