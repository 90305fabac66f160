/*
 * Holds one key press as a value: a variant whose alternatives carry just the payload their key
 * needs. Inputs are built through the static factories, since the constructor from a case is
 * private, and readers branch on value(), for example with std::visit. Equality looks at the
 * alternative and its payload, and the hash at the end mixes the same two, so the two must change
 * together.
 */
#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionOperandInput.h"
#include "FractionAbacor/Model/FractionOperandPart.h"
#include "FractionAbacor/Model/FractionOperatorInput.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace Abacor {

// One key of the fraction keypad. Equal and hashed by case and payload. None of these fail.
class ABACOR_EXPORT FractionEquationComposerInput {
public:
    struct Operator {
        FractionOperatorInput operatorInput;
        bool operator==(const Operator&) const = default;
    };
    struct Operand {
        FractionOperandInput operandInput;
        bool operator==(const Operand&) const = default;
    };
    struct Backspace {
        FractionOperandPart part;
        bool operator==(const Backspace&) const = default;
    };
    // Even a case without payload needs its own comparison, because the variant's equality, and
    // with it the defaulted one of the whole input, requires it of each alternative.
    struct Clear {
        bool operator==(const Clear&) const = default;
    };
    struct AllClear {
        bool operator==(const AllClear&) const = default;
    };
    struct OperandPlusMinus {
        bool operator==(const OperandPlusMinus&) const = default;
    };
    // The cases in order.
    using Case = std::variant<Operator, Operand, Backspace, Clear, AllClear, OperandPlusMinus>;

    // The trailing underscore is there because operator is a reserved word.
    static FractionEquationComposerInput operator_(FractionOperatorInput operatorInput)
    {
        return FractionEquationComposerInput(Operator { operatorInput });
    }
    static FractionEquationComposerInput operand(FractionOperandInput operandInput)
    {
        return FractionEquationComposerInput(Operand { operandInput });
    }
    static FractionEquationComposerInput backspace(FractionOperandPart part)
    {
        return FractionEquationComposerInput(Backspace { part });
    }
    static FractionEquationComposerInput clear() { return FractionEquationComposerInput(Clear {}); }
    static FractionEquationComposerInput allClear() { return FractionEquationComposerInput(AllClear {}); }
    static FractionEquationComposerInput operandPlusMinus()
    {
        return FractionEquationComposerInput(OperandPlusMinus {});
    }

    const Case& value() const noexcept { return m_case; }

    bool operator==(const FractionEquationComposerInput&) const = default;

    // The operator's sign, the digit input's own text, "Backspace " and the part's text, "Clear",
    // "All Clear" or "Operand plus minus".
    std::string debugDescription() const;

private:
    // Takes the variant, so each factory can pass its alternative directly and let it convert.
    explicit FractionEquationComposerInput(Case value)
        : m_case(value)
    { }

    Case m_case;
};

} // namespace Abacor

template<> struct std::hash<Abacor::FractionEquationComposerInput> {
    std::size_t operator()(const Abacor::FractionEquationComposerInput& input) const noexcept
    {
        using Input = Abacor::FractionEquationComposerInput;
        std::size_t payload = std::visit(
            [](const auto& value) -> std::size_t {
                using Value = std::decay_t<decltype(value)>;
                // The branches must be if constexpr: the lambda is instantiated once per case, and
                // a payload member named in a discarded branch does not exist in the other cases.
                if constexpr (std::is_same_v<Value, Input::Operator>)
                    return std::hash<Abacor::FractionOperatorInput>()(value.operatorInput);
                else if constexpr (std::is_same_v<Value, Input::Operand>)
                    return std::hash<Abacor::FractionOperandInput>()(value.operandInput);
                else if constexpr (std::is_same_v<Value, Input::Backspace>)
                    return Swift::rawValue(value.part);
                else
                    return 0;
            },
            input.value());
        // The case index is scaled so that small payloads of neighbouring cases stay apart, and it
        // alone separates the cases whose payload hash is 0: Clear, at index 3, gives 3000009 and
        // AllClear, at index 4, gives 4000012. The arithmetic is unsigned, so a large payload hash
        // wraps.
        return input.value().index() * 1000003u + payload;
    }
};
