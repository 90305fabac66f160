#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/ClearMode/ClearMode.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorResult.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Abacor {

class FractionEngineController;

// The saved form of a fraction engine controller, which the host encodes and keeps where it
// chooses. A state comes only from FractionEngineController::state() or from decoding.
//
// The snapshot does not copy the equation: currentEquation() is the controller's equation object,
// which the controller goes on editing; encode the state at once for a fixed picture.
class ABACOR_EXPORT FractionEngineControllerState {
public:
    static constexpr std::string_view lastResultKey = "lastResult";
    static constexpr std::string_view isEquationFinishedKey = "isEquationFinished";
    static constexpr std::string_view clearModeKey = "clearMode";
    static constexpr std::string_view operandPartLimitKey = "operandPartLimit";
    static constexpr std::string_view lastValidationResultKey = "lastValidationResult";
    static constexpr std::string_view indexKey = "index";
    static constexpr std::string_view currentEquationKey = "currentEquation";

    // A decoded result has no steps.
    const std::optional<FractionEngineResult>& lastResult() const noexcept { return m_lastResult; }
    bool isEquationFinished() const noexcept { return m_isEquationFinished; }
    ClearMode clearMode() const noexcept { return m_clearMode; }
    std::optional<std::int64_t> operandPartLimit() const noexcept { return m_operandPartLimit; }
    const std::optional<FractionEquationValidatorResult>& lastValidationResult() const noexcept
    {
        return m_lastValidationResult;
    }
    std::optional<FractionEquationComposerIndex> index() const noexcept { return m_index; }
    const std::shared_ptr<FractionEquation>& currentEquation() const noexcept { return m_currentEquation; }

    // The keys in the order above; the four optional ones only when present.
    void encode(Foundation::Encoder& encoder) const;
    // A missing optional key (or nil under it) is an absent field; "isEquationFinished",
    // "clearMode" and "currentEquation" are required. Unknown keys are ignored. A missing required
    // key or an unreadable value throws Foundation::DecodingError; encoding cannot fail.
    static FractionEngineControllerState decode(const Foundation::Decoder& decoder);

private:
    friend class FractionEngineController;

    FractionEngineControllerState(std::optional<FractionEngineResult> lastResult, bool isEquationFinished,
        ClearMode clearMode, std::optional<std::int64_t> operandPartLimit,
        std::optional<FractionEquationValidatorResult> lastValidationResult,
        std::optional<FractionEquationComposerIndex> index,
        std::shared_ptr<FractionEquation> currentEquation);

    std::optional<FractionEngineResult> m_lastResult;
    bool m_isEquationFinished;
    ClearMode m_clearMode;
    std::optional<std::int64_t> m_operandPartLimit;
    std::optional<FractionEquationValidatorResult> m_lastValidationResult;
    std::optional<FractionEquationComposerIndex> m_index;
    std::shared_ptr<FractionEquation> m_currentEquation;
};

} // namespace Abacor
