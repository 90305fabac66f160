#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "FractionAbacor/Model/FractionOperatorInput.h"
#include "FractionAbacor/Model/StringRepresentableEquationItem.h"
#include "Platform/Foundation/Coding/Decoder.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Abacor {

// An operator item of a fraction equation. Its equation text and its debug value are the
// operator's sign; two operators are equal when their signs are.
class ABACOR_EXPORT FractionOperator final : public FractionEquationItem,
                                             public StringRepresentableEquationItem {
public:
    static constexpr std::string_view operatorInputKey = "operatorInput";

    explicit FractionOperator(FractionOperatorInput operatorInput)
        : m_operatorInput(operatorInput)
    { }
    FractionOperator(const FractionOperator&) = default;
    FractionOperator& operator=(const FractionOperator&) = default;

    FractionOperatorInput operatorInput() const noexcept { return m_operatorInput; }
    void setOperatorInput(FractionOperatorInput operatorInput) { m_operatorInput = operatorInput; }

    std::string stringRepresentation() const override;
    std::string debugEquationValue() const override;
    // "FractionOperator: " and the sign.
    std::string debugDescription() const override;

    bool operator==(const FractionOperator& other) const { return m_operatorInput == other.m_operatorInput; }

    // {"operatorInput": sign}. Decoding throws Foundation::DecodingError for a missing key or a
    // text other than the four signs; encoding cannot fail.
    void encode(Foundation::Encoder& encoder) const override;
    static FractionOperator decode(const Foundation::Decoder& decoder);

private:
    FractionOperatorInput m_operatorInput;
};

} // namespace Abacor

template<> struct std::hash<Abacor::FractionOperator> {
    std::size_t operator()(const Abacor::FractionOperator& item) const noexcept
    {
        return std::hash<Abacor::FractionOperatorInput>()(item.operatorInput());
    }
};
