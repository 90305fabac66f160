#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace Abacor {

// The four operators of the fraction keypad. The raw value is the sign every fraction text and
// coded form uses: "+", "−" (U+2212 MINUS SIGN), "÷", "×". Coded as its raw value.
class ABACOR_EXPORT FractionOperatorInput {
public:
    enum class Case : std::uint8_t { add, subtract, divide, multiply };

    static const FractionOperatorInput add;
    static const FractionOperatorInput subtract;
    static const FractionOperatorInput divide;
    static const FractionOperatorInput multiply;

    static const std::array<FractionOperatorInput, 4>& allCases();

    // None for any other text; the hyphen-minus "-" is not an operator.
    static std::optional<FractionOperatorInput> fromRaw(std::string_view rawValue);
    std::string_view rawValue() const noexcept;
    // The raw value.
    std::string_view debugDescription() const noexcept { return rawValue(); }

    // For switches.
    constexpr Case case_() const noexcept { return m_case; }
    constexpr bool operator==(const FractionOperatorInput&) const = default;

    void encode(Foundation::Encoder& encoder) const;
    // A text other than the four signs is corrupted data (a thrown Foundation::DecodingError).
    static FractionOperatorInput decode(const Foundation::Decoder& decoder);

private:
    constexpr explicit FractionOperatorInput(Case value)
        : m_case(value)
    { }
    Case m_case;
};

inline constexpr FractionOperatorInput FractionOperatorInput::add { Case::add };
inline constexpr FractionOperatorInput FractionOperatorInput::subtract { Case::subtract };
inline constexpr FractionOperatorInput FractionOperatorInput::divide { Case::divide };
inline constexpr FractionOperatorInput FractionOperatorInput::multiply { Case::multiply };

} // namespace Abacor

template<> struct std::hash<Abacor::FractionOperatorInput> {
    std::size_t operator()(const Abacor::FractionOperatorInput& input) const noexcept
    {
        return std::hash<std::string_view>()(input.rawValue());
    }
};
