#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionEquationComposerOperandDigitInput.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Abacor {

// The digit form of an operand that the composer edits in place. It is a shared object: the
// equation that holds it and whoever edits it see the same instance, so it is made only by
// create() and never copied.
//
// Parts are derived from the digits on every read: no digits is an absent part; otherwise the
// digits read as one decimal number, so the digits zero, zero, seven are the part 7. The digits
// keep what was typed, leading zeros included. Digits past a decimal's 38 read rounded, and a part
// beyond its range not-a-number, as the decimal reads text. Only decode fails.
class ABACOR_EXPORT FractionOperandMutable final
    : public FractionOperandType,
      public std::enable_shared_from_this<FractionOperandMutable> {
    struct Token {
        explicit Token() = default;
    };

public:
    using Digits = std::vector<FractionEquationComposerOperandDigitInput>;

    static constexpr std::string_view integerDigitsKey = "integerDigits";
    static constexpr std::string_view numeratorDigitsKey = "numeratorDigits";
    static constexpr std::string_view denominatorDigitsKey = "denominatorDigits";
    static constexpr std::string_view isNegativeKey = "isNegative";

    // No digits, not negative.
    static std::shared_ptr<FractionOperandMutable> create();
    static std::shared_ptr<FractionOperandMutable> create(
        Digits integerDigits, Digits numeratorDigits, Digits denominatorDigits, bool isNegative);

    FractionOperandMutable(
        Token, Digits integerDigits, Digits numeratorDigits, Digits denominatorDigits, bool isNegative);
    FractionOperandMutable(const FractionOperandMutable&) = delete;
    FractionOperandMutable& operator=(const FractionOperandMutable&) = delete;

    const Digits& integerDigits() const noexcept { return m_integerDigits; }
    void setIntegerDigits(Digits digits) { m_integerDigits = std::move(digits); }
    const Digits& numeratorDigits() const noexcept { return m_numeratorDigits; }
    void setNumeratorDigits(Digits digits) { m_numeratorDigits = std::move(digits); }
    const Digits& denominatorDigits() const noexcept { return m_denominatorDigits; }
    void setDenominatorDigits(Digits digits) { m_denominatorDigits = std::move(digits); }
    // The digit list of one part, for edits aimed at a part.
    const Digits& digits(FractionOperandPart part) const noexcept;
    void setDigits(FractionOperandPart part, Digits digits);
    void setIsNegative(bool isNegative) { m_isNegative = isNegative; }

    std::optional<Foundation::DecimalNumber> integer() const override;
    std::optional<Foundation::DecimalNumber> numerator() const override;
    std::optional<Foundation::DecimalNumber> denominator() const override;
    bool isNegative() const override { return m_isNegative; }
    bool hasValues(FractionOperandPart part) const override { return !digits(part).empty(); }

    // By value (numberValue): the digits of 1/2 equal those of 2/4.
    bool operator==(const FractionOperandMutable& other) const;

    // The three digit lists and the sign; every key is required on decoding, and a digit outside
    // 0 to 9 is corrupted data (both thrown as Foundation::DecodingError). Encoding cannot fail.
    void encode(Foundation::Encoder& encoder) const override;
    static std::shared_ptr<FractionOperandMutable> decode(const Foundation::Decoder& decoder);

private:
    Digits m_integerDigits;
    Digits m_numeratorDigits;
    Digits m_denominatorDigits;
    bool m_isNegative;
};

} // namespace Abacor

template<> struct Foundation::Encodable<std::shared_ptr<Abacor::FractionOperandMutable>> {
    static void encode(Encoder& encoder, const std::shared_ptr<Abacor::FractionOperandMutable>& operand)
    {
        if (operand)
            operand->encode(encoder);
        else
            encoder.encodeNil();
    }
};

template<> struct Foundation::Decodable<std::shared_ptr<Abacor::FractionOperandMutable>> {
    static std::shared_ptr<Abacor::FractionOperandMutable> decode(const Decoder& decoder)
    {
        return Abacor::FractionOperandMutable::decode(decoder);
    }
};
