/*
 * Ties each fraction operator to its sign and back, for display and coding. rawValue() holds the
 * one table of signs; fromRaw() searches it through allCases(), and decode() goes through
 * fromRaw(). A new operator therefore needs both a case in the switch and an entry in allCases().
 */
#include "FractionAbacor/Model/FractionOperatorInput.h"

#include <string>

namespace Abacor {

const std::array<FractionOperatorInput, 4>& FractionOperatorInput::allCases()
{
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array cases { add, subtract, divide, multiply };
    return cases;
}

std::optional<FractionOperatorInput> FractionOperatorInput::fromRaw(std::string_view rawValue)
{
    for (const FractionOperatorInput& input : allCases()) {
        // The whole text must match exactly; surrounding spaces or a look-alike sign give no
        // operator.
        if (input.rawValue() == rawValue)
            return input;
    }
    return std::nullopt;
}

std::string_view FractionOperatorInput::rawValue() const noexcept
{
    switch (m_case) {
    case Case::add:
        return "+";
    case Case::subtract:
        return "\u2212";
    case Case::divide:
        return "\u00F7";
    case Case::multiply:
        return "\u00D7";
    }
    return "+";
}

void FractionOperatorInput::encode(Foundation::Encoder& encoder) const
{
    encoder.encodeString(std::string(rawValue()));
}

FractionOperatorInput FractionOperatorInput::decode(const Foundation::Decoder& decoder)
{
    std::string raw = decoder.decodeString();
    auto input = fromRaw(raw);
    // Depends on fail() throwing, since the dereference below needs a value.
    if (!input)
        decoder.fail(Foundation::DecodingError::Kind::dataCorrupted,
            "Cannot initialize FractionOperatorInput from invalid String value " + raw);
    return *input;
}

} // namespace Abacor
