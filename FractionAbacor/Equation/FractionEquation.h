#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Abacor {

// One fraction equation: operands and operators read from left to right. It is a shared object:
// the controller, its composer and a validation result hold the very same instance, so an edit made
// through one is seen through all of them. Made only by create(), never copied.
class ABACOR_EXPORT FractionEquation final : public std::enable_shared_from_this<FractionEquation> {
    struct Token {
        explicit Token() = default;
    };

public:
    using Item = std::shared_ptr<FractionEquationItem>;
    using Components = std::vector<Item>;

    static constexpr std::string_view componentsKey = "components";

    static std::shared_ptr<FractionEquation> create();
    static std::shared_ptr<FractionEquation> create(Components components);

    FractionEquation(Token, Components components);
    FractionEquation(const FractionEquation&) = delete;
    FractionEquation& operator=(const FractionEquation&) = delete;

    const Components& components() const noexcept { return m_components; }
    // For the framework's in-place edits (composer and fixer); hosts read components().
    Components& mutableComponents() noexcept { return m_components; }

    bool isEmpty() const noexcept { return m_components.empty(); }
    bool isNotEmpty() const noexcept { return !isEmpty(); }
    // The plain one-line text (EquationFormatter); none when an item has no plain text or the text
    // is empty.
    std::optional<std::string> stringRepresentation() const;
    // The items' debug equation values joined with no separator.
    std::string debugEquationValue() const;
    // The items' debug descriptions joined with no separator.
    std::string debugDescription() const;

    // {"components": [record...]}: one record per item with exactly one of "operand",
    // "mutableOperand" or "operatorType"; any other kind of item writes an empty record.
    void encode(Foundation::Encoder& encoder) const;
    // "components" is required and every record must be readable (else a thrown
    // Foundation::DecodingError); records naming no item or more than one are skipped. Encoding
    // cannot fail.
    static std::shared_ptr<FractionEquation> decode(const Foundation::Decoder& decoder);

private:
    Components m_components;
};

} // namespace Abacor

template<> struct Foundation::Encodable<std::shared_ptr<Abacor::FractionEquation>> {
    static void encode(Encoder& encoder, const std::shared_ptr<Abacor::FractionEquation>& equation)
    {
        if (equation)
            equation->encode(encoder);
        else
            encoder.encodeNil();
    }
};

template<> struct Foundation::Decodable<std::shared_ptr<Abacor::FractionEquation>> {
    static std::shared_ptr<Abacor::FractionEquation> decode(const Decoder& decoder)
    {
        return Abacor::FractionEquation::decode(decoder);
    }
};
