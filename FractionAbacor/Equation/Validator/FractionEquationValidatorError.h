/*
 * Holds one validation finding as an error type with the positions it concerns, and tells the
 * coding templates how to handle that type. The specialisations at the end belong together: one
 * lists the enumerators, one writes the raw integer and one turns an integer back into an
 * enumerator or fails. The raw numbers are the stored form, so renumbering changes what existing
 * data means.
 */
#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorIndex.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string_view>
#include <vector>

namespace Abacor {

// One thing wrong with an equation, with the positions of the items concerned (ascending). It
// carries no text: the host words it.
class ABACOR_EXPORT FractionEquationValidatorError {
public:
    // Coded as the raw value.
    enum class ErrorType : int {
        // The operand has a denominator but no numerator; having neither is not an error.
        missingNumerator = 0,
        missingDenominator = 1,
        // Can stand beside missingNumerator for the same operand.
        denominatorIsZero = 2,
        // The validator gives this type and doubleOperand two positions, i and i + 1, and the
        // other types one.
        doubleOperator = 3,
        doubleOperand = 4,
        // The first item is not an operand. An empty equation does not count as such.
        invalidStartOfEquation = 5,
        invalidEndOfEquation = 6,
    };

    static constexpr std::string_view relatedIndicesKey = "relatedIndices";
    static constexpr std::string_view errorTypeKey = "errorType";

    FractionEquationValidatorError(
        ErrorType errorType, std::vector<FractionEquationValidatorIndex> relatedIndices)
        : m_relatedIndices(std::move(relatedIndices))
        , m_errorType(errorType)
    { }

    const std::vector<FractionEquationValidatorIndex>& relatedIndices() const noexcept
    {
        return m_relatedIndices;
    }
    ErrorType errorType() const noexcept { return m_errorType; }

    // Compares positions and type, so the same error at another index is a different finding.
    bool operator==(const FractionEquationValidatorError&) const = default;

    // {"relatedIndices": [...], "errorType": raw}; both required, and a raw value outside 0 to 6
    // is corrupted data (either a thrown Foundation::DecodingError).
    void encode(Foundation::Encoder& encoder) const;
    static FractionEquationValidatorError decode(const Foundation::Decoder& decoder);

private:
    std::vector<FractionEquationValidatorIndex> m_relatedIndices;
    ErrorType m_errorType;
};

} // namespace Abacor

template<> struct Swift::CaseIterable<Abacor::FractionEquationValidatorError::ErrorType> {
    using Type = Abacor::FractionEquationValidatorError::ErrorType;
    // The array size comes from this list, so an enumerator left out here still compiles; extend
    // both together.
    static constexpr std::array allCases { Type::missingNumerator, Type::missingDenominator,
        Type::denominatorIsZero, Type::doubleOperator, Type::doubleOperand, Type::invalidStartOfEquation,
        Type::invalidEndOfEquation };
};

template<> struct Foundation::Encodable<Abacor::FractionEquationValidatorError::ErrorType> {
    static void encode(Encoder& encoder, Abacor::FractionEquationValidatorError::ErrorType type)
    {
        encoder.encodeInt64(Swift::rawValue(type));
    }
};

template<> struct Foundation::Decodable<Abacor::FractionEquationValidatorError::ErrorType> {
    static Abacor::FractionEquationValidatorError::ErrorType decode(const Decoder& decoder)
    {
        int raw = decoder.decode<int>();
        auto type = Swift::fromRaw<Abacor::FractionEquationValidatorError::ErrorType>(raw);
        // The call to fail() has to leave by an exception, because the optional is empty here and
        // is dereferenced right after.
        if (!type)
            decoder.fail(DecodingError::Kind::dataCorrupted,
                "Cannot initialize ErrorType from invalid Int value " + std::to_string(raw));
        return *type;
    }
};
