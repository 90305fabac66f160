#pragma once

#include "FractionAbacor/Equation/FractionEquation.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace Abacor {

// The plain one-line text of an equation: the items' own plain texts joined with no separator.
class EquationFormatter {
public:
    // Why an equation has no plain text. Equal and hashed by case.
    class EquationFormatterError final : public std::exception {
    public:
        enum Case { equationComponentIsNotStringRepresentable, equationStringRepresentationIsEmpty };

        EquationFormatterError(Case value) noexcept // NOLINT(google-explicit-constructor): written as a case
            : m_case(value)
        { }

        Case case_() const noexcept { return m_case; }
        // The case's name.
        const char* what() const noexcept override;

        bool operator==(const EquationFormatterError& other) const noexcept { return m_case == other.m_case; }

    private:
        Case m_case;
    };

    EquationFormatter() = delete;

    // None, with one error record through Log::default_(), when an item has no plain text or the
    // joined text is empty (the empty equation too).
    static std::optional<std::string> formatToString(const FractionEquation& equation);
};

} // namespace Abacor

template<> struct std::hash<Abacor::EquationFormatter::EquationFormatterError> {
    std::size_t operator()(const Abacor::EquationFormatter::EquationFormatterError& error) const noexcept
    {
        return std::hash<int>()(error.case_());
    }
};
