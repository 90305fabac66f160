#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "Platform/Foundation/Coding/Decoder.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Abacor {

// An error item the host puts into an equation for the fraction equation view to show; the
// framework never makes one. It has no equation text.
class ABACOR_EXPORT FractionError final : public FractionEquationItem {
public:
    static constexpr std::string_view messageKey = "message";

    explicit FractionError(std::string message)
        : m_message(std::move(message))
    { }
    FractionError(const FractionError&) = default;
    FractionError& operator=(const FractionError&) = default;

    const std::string& message() const noexcept { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }

    // The message.
    std::string debugEquationValue() const override { return m_message; }
    // "FractionError: " and the message.
    std::string debugDescription() const override { return "FractionError: " + m_message; }

    bool operator==(const FractionError& other) const { return m_message == other.m_message; }

    // {"message": text}. Decoding throws Foundation::DecodingError without the key; encoding
    // cannot fail.
    void encode(Foundation::Encoder& encoder) const override;
    static FractionError decode(const Foundation::Decoder& decoder);

private:
    std::string m_message;
};

} // namespace Abacor

template<> struct std::hash<Abacor::FractionError> {
    std::size_t operator()(const Abacor::FractionError& item) const noexcept
    {
        return std::hash<std::string>()(item.message());
    }
};
