#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Abacor {

// A position in a fraction equation's components: 0 to count - 1 name an item, -1 is before the
// first item and count is one past the last. An absent index (std::nullopt) means the end.
class ABACOR_EXPORT FractionEquationComposerIndex {
public:
    static constexpr std::string_view itemIndexKey = "itemIndex";

    constexpr explicit FractionEquationComposerIndex(std::int64_t itemIndex) noexcept
        : m_itemIndex(itemIndex)
    { }

    static const FractionEquationComposerIndex zero;
    static const FractionEquationComposerIndex one;
    static const FractionEquationComposerIndex beforeFirstItemIndex;

    constexpr std::int64_t itemIndex() const noexcept { return m_itemIndex; }
    constexpr bool isBeforeFirstItem() const noexcept { return m_itemIndex < 0; }

    // New indexes. They stop at the ends of the integer range rather than wrap.
    FractionEquationComposerIndex nextItemIndex() const noexcept { return indexAdvancedBy(1); }
    FractionEquationComposerIndex previousItemIndex() const noexcept { return indexAdvancedBy(-1); }
    constexpr FractionEquationComposerIndex indexWithItemIndex(std::int64_t itemIndex) const noexcept
    {
        return FractionEquationComposerIndex(itemIndex);
    }
    FractionEquationComposerIndex indexAdvancedBy(std::int64_t amount) const noexcept;

    constexpr bool operator==(const FractionEquationComposerIndex&) const = default;

    // "FractionEquationComposerIndex: item index -> " and the item index.
    std::string debugDescription() const;

    // {"itemIndex": n}; decoding without it throws Foundation::DecodingError. Nothing else fails.
    void encode(Foundation::Encoder& encoder) const;
    static FractionEquationComposerIndex decode(const Foundation::Decoder& decoder);

private:
    std::int64_t m_itemIndex;
};

inline constexpr FractionEquationComposerIndex FractionEquationComposerIndex::zero { 0 };
inline constexpr FractionEquationComposerIndex FractionEquationComposerIndex::one { 1 };
inline constexpr FractionEquationComposerIndex FractionEquationComposerIndex::beforeFirstItemIndex { -1 };

} // namespace Abacor
