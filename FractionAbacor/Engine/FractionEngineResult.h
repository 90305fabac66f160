#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineStep.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <string_view>
#include <vector>

namespace Abacor {

// What the fraction engine gives for one equation: the final operand (not-a-number after an error)
// and the steps that led to it, in the order they were taken.
class ABACOR_EXPORT FractionEngineResult {
public:
    static constexpr std::string_view resultKey = "result";

    // Keeps an immutable copy of the operand, so editing the operand afterwards changes nothing here.
    FractionEngineResult(const FractionOperandType& result, std::vector<FractionEngineStep> steps);

    const FractionOperand& result() const noexcept { return m_result; }
    const std::vector<FractionEngineStep>& steps() const noexcept { return m_steps; }

    // {"result": operand}; the steps are not written.
    void encode(Foundation::Encoder& encoder) const;
    // "result" is required (missing or unreadable: a thrown Foundation::DecodingError); the steps
    // come back empty. Encoding cannot fail.
    static FractionEngineResult decode(const Foundation::Decoder& decoder);

private:
    FractionOperand m_result;
    std::vector<FractionEngineStep> m_steps;
};

} // namespace Abacor
