#pragma once

#include "Abacor/AbacorExport.h"

#include <optional>
#include <string>
#include <variant>

namespace Abacor {

// The display texts of a fraction result: three texts of a fraction, or one decimal text. None of
// these fail.
class ABACOR_EXPORT FormattedFractionResult {
public:
    struct Fraction {
        // Each absent when that part is absent.
        std::optional<std::string> integerValue;
        std::optional<std::string> numeratorValue;
        std::optional<std::string> denominatorValue;
        bool operator==(const Fraction&) const = default;
    };
    struct Decimal {
        std::string text;
        bool operator==(const Decimal&) const = default;
    };
    // The cases in order.
    using Case = std::variant<Fraction, Decimal>;

    static FormattedFractionResult fraction(std::optional<std::string> integerValue,
        std::optional<std::string> numeratorValue, std::optional<std::string> denominatorValue)
    {
        return FormattedFractionResult(
            Fraction { std::move(integerValue), std::move(numeratorValue), std::move(denominatorValue) });
    }
    static FormattedFractionResult decimal(std::string text)
    {
        return FormattedFractionResult(Decimal { std::move(text) });
    }

    const Case& value() const noexcept { return m_case; }
    // The payload of a case, or null when the result is the other case.
    const Fraction* asFraction() const noexcept { return std::get_if<Fraction>(&m_case); }
    const Decimal* asDecimal() const noexcept { return std::get_if<Decimal>(&m_case); }

    bool operator==(const FormattedFractionResult&) const = default;

private:
    explicit FormattedFractionResult(Case value)
        : m_case(std::move(value))
    { }

    Case m_case;
};

} // namespace Abacor
