#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <cstdint>
#include <string_view>

namespace Abacor {

// The position of an item a validation finding names.
class ABACOR_EXPORT FractionEquationValidatorIndex {
public:
    static constexpr std::string_view indexKey = "index";

    constexpr explicit FractionEquationValidatorIndex(std::int64_t index) noexcept
        : m_index(index)
    { }

    constexpr std::int64_t index() const noexcept { return m_index; }

    constexpr bool operator==(const FractionEquationValidatorIndex&) const = default;

    // {"index": n}; decoding without it throws Foundation::DecodingError.
    void encode(Foundation::Encoder& encoder) const;
    static FractionEquationValidatorIndex decode(const Foundation::Decoder& decoder);

private:
    std::int64_t m_index;
};

} // namespace Abacor
