#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorError.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Abacor {

// The findings of one validation. It holds the validated equation itself, not a copy, so later
// edits of that equation show through it.
class ABACOR_EXPORT FractionEquationValidatorResult {
public:
    static constexpr std::string_view equationKey = "equation";
    static constexpr std::string_view errorsKey = "errors";

    // A null equation is taken as a new, empty one.
    FractionEquationValidatorResult(
        std::shared_ptr<FractionEquation> equation, std::vector<FractionEquationValidatorError> errors);

    const std::shared_ptr<FractionEquation>& equation() const noexcept { return m_equation; }
    // In the order they were found.
    const std::vector<FractionEquationValidatorError>& errors() const noexcept { return m_errors; }
    bool isValid() const noexcept { return m_errors.empty(); }
    bool hasErrors() const noexcept { return !isValid(); }

    // {"equation": the equation in full, "errors": [...]}; both required on decoding, which gives a
    // new equation (a missing or unreadable one: a thrown Foundation::DecodingError).
    void encode(Foundation::Encoder& encoder) const;
    static FractionEquationValidatorResult decode(const Foundation::Decoder& decoder);

private:
    std::shared_ptr<FractionEquation> m_equation;
    std::vector<FractionEquationValidatorError> m_errors;
};

} // namespace Abacor
