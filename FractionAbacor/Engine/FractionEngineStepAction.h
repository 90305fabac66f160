#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionOperatorInput.h"

#include <string>
#include <variant>

namespace Abacor {

// What one recorded step of the fraction engine did: an operation, an error, or the turning of the
// final improper fraction into a mixed number. None of these fail.
class ABACOR_EXPORT FractionEngineStepAction {
public:
    struct OperatorAction {
        FractionOperatorInput operatorInput;
        bool operator==(const OperatorAction&) const = default;
    };
    struct Error {
        std::string message;
        bool operator==(const Error&) const = default;
    };
    struct RectifyImproperFraction {
        bool operator==(const RectifyImproperFraction&) const = default;
    };
    // The cases in order.
    using Case = std::variant<OperatorAction, Error, RectifyImproperFraction>;

    static FractionEngineStepAction operatorAction(FractionOperatorInput operatorInput)
    {
        return FractionEngineStepAction(OperatorAction { operatorInput });
    }
    static FractionEngineStepAction error(std::string message)
    {
        return FractionEngineStepAction(Error { std::move(message) });
    }
    static FractionEngineStepAction rectifyImproperFraction()
    {
        return FractionEngineStepAction(RectifyImproperFraction {});
    }

    const Case& value() const noexcept { return m_case; }
    bool isError() const noexcept { return std::holds_alternative<Error>(m_case); }

    bool operator==(const FractionEngineStepAction&) const = default;

    // The operator's sign, "ERROR " and the message, or "RECTIFY IMPROPER FRACTION".
    std::string debugDescription() const;

private:
    explicit FractionEngineStepAction(Case value)
        : m_case(std::move(value))
    { }

    Case m_case;
};

} // namespace Abacor
