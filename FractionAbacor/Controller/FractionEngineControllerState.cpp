/*
 * Packs what a fraction engine controller needs to resume into one value, and writes that value to
 * and reads it from a keyed coder. encode and decode mirror each other: each field has one key,
 * and the fields that are optional here are optional in the saved form too. decode ends in the
 * same private constructor that takes the fields directly, so a state read back keeps the same
 * rule about its equation.
 */
#include "FractionAbacor/Controller/FractionEngineControllerState.h"

namespace Abacor {

// A null equation is replaced by a fresh one, so currentEquation() can be used without a null
// check. A given equation is shared with the caller, not copied.
FractionEngineControllerState::FractionEngineControllerState(std::optional<FractionEngineResult> lastResult,
    bool isEquationFinished, ClearMode clearMode, std::optional<std::int64_t> operandPartLimit,
    std::optional<FractionEquationValidatorResult> lastValidationResult,
    std::optional<FractionEquationComposerIndex> index, std::shared_ptr<FractionEquation> currentEquation)
    : m_lastResult(std::move(lastResult))
    , m_isEquationFinished(isEquationFinished)
    , m_clearMode(clearMode)
    , m_operandPartLimit(operandPartLimit)
    , m_lastValidationResult(std::move(lastValidationResult))
    , m_index(index)
    , m_currentEquation(currentEquation ? std::move(currentEquation) : FractionEquation::create())
{ }

void FractionEngineControllerState::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    // An absent optional writes no key, which decode reads back as absent; the plain encode calls
    // below always write theirs.
    encoder.encodeIfPresent(lastResultKey, m_lastResult);
    encoder.encode(isEquationFinishedKey, m_isEquationFinished);
    encoder.encode(clearModeKey, m_clearMode);
    encoder.encodeIfPresent(operandPartLimitKey, m_operandPartLimit);
    encoder.encodeIfPresent(lastValidationResultKey, m_lastValidationResult);
    encoder.encodeIfPresent(indexKey, m_index);
    encoder.encode(currentEquationKey, m_currentEquation);
}

FractionEngineControllerState FractionEngineControllerState::decode(const Foundation::Decoder& decoder)
{
    // Every field is read into a local first, so a throw from a required key leaves no half-built
    // state behind.
    auto lastResult = decoder.decodeIfPresent<FractionEngineResult>(lastResultKey);
    bool isEquationFinished = decoder.decode<bool>(isEquationFinishedKey);
    auto clearMode = decoder.decode<ClearMode>(clearModeKey);
    auto operandPartLimit = decoder.decodeIfPresent<std::int64_t>(operandPartLimitKey);
    auto lastValidationResult
        = decoder.decodeIfPresent<FractionEquationValidatorResult>(lastValidationResultKey);
    auto index = decoder.decodeIfPresent<FractionEquationComposerIndex>(indexKey);
    auto currentEquation = decoder.decode<std::shared_ptr<FractionEquation>>(currentEquationKey);
    return FractionEngineControllerState(std::move(lastResult), isEquationFinished, clearMode,
        operandPartLimit, std::move(lastValidationResult), index, std::move(currentEquation));
}

} // namespace Abacor
