#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Text/Locale.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Abacor {

class EquationItem;

// What every kept display text depends on besides its item: the text configurations (any field
// of any of them, and which one a helper holds), the installed source, the current locale and the
// string tables. Equal stamps mean a kept text is still the text.
struct TextContextStamp {
    std::uint64_t configuration = 0;
    unsigned locale = 0;
    unsigned strings = 0;
    bool operator==(const TextContextStamp&) const = default;
};
inline TextContextStamp textContextStamp();
// A text configuration changed (or another was given to a helper, or another source installed).
ABACOR_EXPORT void noteTextContextChange();

// Where items take their display texts from: the calculator text helper, which installs itself
// here once at start-up (items sit below the texts, so they reach them through this one seam
// rather than by name). Until one is installed, installed() is null and every item falls back to a
// plain text of its own (a number's digits as typed, "." separator, no grouping; an operator's
// empty text). None of these fail.
class ABACOR_EXPORT EquationItemTextSource {
public:
    virtual ~EquationItemTextSource() = default;

    // The item as written in an equation (the text helper's getEquationTextForOperator:); none
    // when it has no text for the item.
    virtual std::optional<std::string> getEquationTextForOperator(const EquationItem& item) const = 0;
    // The same appended to `text` (nothing when there is none).
    virtual void appendEquationTextForOperator(const EquationItem& item, std::string& text) const
    {
        if (auto itemText = getEquationTextForOperator(item))
            text += *itemText;
    }
    // The short text of a key type (getShortOperatorText:); none when there is none.
    virtual std::optional<std::string> getShortOperatorText(QVCalculatorOperatorType type) const = 0;
    // The text of a raw decimal as if typed (formatDecimalNumber:fractionalPosition:showMinusSign:
    // maxVisibleDigits:maxVisibleFractionalDigits:applyUserPreferredFormatting:). The position is 0
    // for no separator, 1 for a separator without fraction digits, k + 1 for k fraction digits.
    virtual std::string formatDecimalNumber(const Foundation::DecimalNumber& number,
        std::int64_t fractionalPosition, bool showMinusSign, std::int64_t maxVisibleDigits,
        std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting) const = 0;
    // The grouping separator of the helper's number formatter (createNumberFormatter); none when
    // it groups with none.
    virtual std::optional<std::string> groupingSeparator() const = 0;
    // True when the texts change only with their items' revisions and the text context stamp, so
    // that a caller may keep a text until either changes; a source whose texts follow anything else
    // answers false (the default), and its texts are asked for every time.
    virtual bool textsFollowContext() const { return false; }

    // Replaces the source; null removes it. Meant for start-up (and tests), on the main thread, but
    // safe from any thread. A replaced source is kept to the end of the process, so that a text
    // being made with it meanwhile finishes.
    static void install(std::shared_ptr<const EquationItemTextSource> source);
    static std::shared_ptr<const EquationItemTextSource> installed();
    // The same without taking a share: what the items ask for every text (a load, not a call).
    static const EquationItemTextSource* current() { return s_current.load(std::memory_order_acquire); }

private:
    friend TextContextStamp textContextStamp();
    friend void noteTextContextChange();
    static std::atomic<const EquationItemTextSource*> s_current;
    static std::atomic<std::uint64_t> s_configurationChanges; // counts noteTextContextChange
};

// Read by every kept text: loads, not calls.
inline TextContextStamp textContextStamp()
{
    return { EquationItemTextSource::s_configurationChanges.load(std::memory_order_relaxed),
        Foundation::Locale::currentGeneration(), Foundation::Bundle::stringsGeneration() };
}

} // namespace Abacor
