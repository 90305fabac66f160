// The texts of equation items, and the source through which the items reach them.
#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"

#include <algorithm>
#include <array>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// The shared helper, made at its first use and kept for the process: read here without a call
// at each item's text.
QVCalculatorTextHelper& sharedHelper()
{
    static QVCalculatorTextHelper& helper = *QVCalculatorTextHelper::sharedInstance();
    return helper;
}

// Hands the shared helper's texts to the equation items, which sit below it.
class SharedHelperTextSource final : public EquationItemTextSource {
public:
    std::optional<std::string> getEquationTextForOperator(const EquationItem& item) const override
    {
        return sharedHelper().getEquationTextForOperator(&item);
    }
    void appendEquationTextForOperator(const EquationItem& item, std::string& text) const override
    {
        sharedHelper().appendEquationTextForOperator(&item, text);
    }
    std::optional<std::string> getShortOperatorText(QVCalculatorOperatorType type) const override
    {
        return sharedHelper().getShortOperatorText(type);
    }
    std::string formatDecimalNumber(const DecimalNumber& number, std::int64_t fractionalPosition,
        bool showMinusSign, std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting) const override
    {
        return sharedHelper().formatDecimalNumber(number, fractionalPosition, showMinusSign, maxVisibleDigits,
            maxVisibleFractionalDigits, applyUserPreferredFormatting);
    }
    // The helper's texts follow only the items and the text context.
    bool textsFollowContext() const override { return true; }
    std::optional<std::string> groupingSeparator() const override
    {
        std::string separator
            = QVCalculatorTextHelper::sharedInstance()->createNumberFormatter().groupingSeparator();
        return separator.empty() ? std::nullopt : std::optional<std::string>(std::move(separator));
    }
};

// Installed when the framework is loaded; the shared helper itself is made at its first text.
[[maybe_unused]] const bool s_textSourceInstalled = [] {
    QVCalculatorTextHelper::installTextSource();
    return true;
}();

} // namespace

void QVCalculatorTextHelper::installTextSource()
{
    EquationItemTextSource::install(std::make_shared<SharedHelperTextSource>());
}

std::optional<std::string> QVCalculatorTextHelper::getEquationTextForOperator(const EquationItem* item)
{
    return getEquationTextForOperator(item, 20, false);
}

std::optional<std::string> QVCalculatorTextHelper::getEquationTextForOperator(
    const EquationItem* item, std::int64_t maxVisibleDigits, bool applyUserPreferredFormatting)
{
    // A missing item has the type 0, which no equation writes.
    QVCalculatorOperatorType type = item ? item->keptOperatorType() : QVCalculatorOperatorTypeMemoryClear;
    if (type != QVCalculatorOperatorTypeNumberInput)
        return m_operatorTextHelper->equationTextFor(type);
    const QVCalculatorOperatorNumberInput* input = asNumberInput(item);
    if (!input || input->numberType() == QVCalculatorOperatorTypeNumberInput)
        return formatNumberInput(item, maxVisibleDigits, applyUserPreferredFormatting);
    // A constant: its symbol.
    DecimalNumber number = input->number();
    if (number.isNaN())
        return Localization::calculationErrorResult();
    auto symbol = m_operatorTextHelper->equationTextFor(input->numberType());
    if (symbol && isNegative(number))
        symbol = "-" + *symbol;
    return symbol;
}

void QVCalculatorTextHelper::appendEquationTextForOperator(const EquationItem* item, std::string& text)
{
    // A typed number's kept text goes in as it is, and an operator's; every other item as
    // getEquationTextForOperator gives it.
    QVCalculatorOperatorType type = item ? item->keptOperatorType() : QVCalculatorOperatorTypeMemoryClear;
    if (type != QVCalculatorOperatorTypeNumberInput) {
        m_operatorTextHelper->appendEquationText(type, text);
        return;
    }
    const QVCalculatorOperatorNumberInput* input = asNumberInput(item);
    if (input && input->numberType() == QVCalculatorOperatorTypeNumberInput && !input->number().isNaN()) {
        text += keptNumberText(*input, 20, 20, false);
        return;
    }
    if (auto itemText = getEquationTextForOperator(item))
        text += *itemText;
}

const std::string& QVCalculatorTextHelper::formatNumberInput(const EquationItem* item,
    std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting)
{
    static const std::string none;
    const QVCalculatorOperatorNumberInput* input = asNumberInput(item);
    if (!input)
        return none;
    // The error text is looked up at every read.
    if (input->number().isNaN()) {
        m_errorText = Localization::calculationErrorResult();
        return m_errorText;
    }
    return keptNumberText(*input, maxVisibleDigits, maxVisibleFractionalDigits, applyUserPreferredFormatting);
}

namespace {

// Compared word by word in place (the array's own comparison calls memcmp).
bool sameContext(const std::array<std::uint64_t, 4>& left, const std::array<std::uint64_t, 4>& right)
{
    return left[0] == right[0] && left[1] == right[1] && left[2] == right[2] && left[3] == right[3];
}

} // namespace

// In line in its two callers: the lookup is a few comparisons, which a call's saving and restoring
// of registers would double.
[[gnu::always_inline]] inline const std::string& QVCalculatorTextHelper::keptNumberText(
    const QVCalculatorOperatorNumberInput& input, std::int64_t maxVisibleDigits,
    std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting)
{
    // Kept in the item until it changes or the text's context does. Almost every read ends here;
    // a text to write goes to writeNumberText.
    const auto stamp = textContextStamp();
    const std::array<std::uint64_t, 4> context { stamp.configuration, stamp.locale, stamp.strings, m_serial };
    auto& kept = input.cachedTexts();
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const auto& slot = kept[index];
        if (slot.revision != input.revision() || !sameContext(slot.context, context)
            || slot.applyUserPreferredFormatting != applyUserPreferredFormatting)
            continue;
        if (slot.maxVisibleDigits == maxVisibleDigits
            && slot.maxVisibleFractionalDigits == maxVisibleFractionalDigits)
            return slot.text;
        if (slot.holdsForLargerBudgets && maxVisibleDigits >= slot.maxVisibleDigits
            && maxVisibleFractionalDigits >= slot.maxVisibleFractionalDigits)
            return slot.text;
    }
    return writeNumberText(
        input, stamp, context, maxVisibleDigits, maxVisibleFractionalDigits, applyUserPreferredFormatting);
}

void QVCalculatorTextHelper::removeGrouping(std::string& text) const
{
    const std::string separator = m_configuration->groupingSeparator();
    if (separator.empty())
        return;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, at))
        text.erase(at, separator.size());
}

const std::string& QVCalculatorTextHelper::writeNumberText(const QVCalculatorOperatorNumberInput& input,
    const TextContextStamp& stamp, const std::array<std::uint64_t, 4>& context, std::int64_t maxVisibleDigits,
    std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting)
{
    // A slot of another revision or context, else a new one, else the one used longest ago.
    auto& kept = input.cachedTexts();
    QVCalculatorOperatorNumberInput::CachedText* slot = nullptr;
    for (std::size_t index = 0; index < kept.size() && !slot; ++index) {
        if (kept[index].revision != input.revision() || !sameContext(kept[index].context, context))
            slot = &kept[index];
    }
    if (!slot && kept.size() < kept.capacity) {
        kept.makeRoom();
        slot = &kept[1];
    } else if (!slot) {
        // The latest first: the last (used longest ago) gives its place.
        for (std::size_t index = kept.size() - 1; index > 0; --index)
            std::swap(kept[index], kept[index - 1]);
        slot = &kept[0];
    }
    // The text is written over the slot's own.
    std::int64_t position = input.currentFractionalPosition();
    // A lone separator counts as a position but shows no fraction digit.
    std::int64_t measured = input.hasOnlyEnteredDecimalSeparator() ? position - 1 : position;
    slot->holdsForLargerBudgets
        = typedNumberText({ input.number(), position, measured, input.showMinusSign() }, stamp,
            maxVisibleDigits, maxVisibleFractionalDigits, applyUserPreferredFormatting, false, slot->text);
    // An exponent is written as it is typed, without grouping (its digits are few, and "1,000"
    // after "EE" would read as two numbers).
    if (input.isExponent())
        removeGrouping(slot->text);
    slot->revision = input.revision();
    slot->context = context;
    slot->maxVisibleDigits = maxVisibleDigits;
    slot->maxVisibleFractionalDigits = maxVisibleFractionalDigits;
    slot->applyUserPreferredFormatting = applyUserPreferredFormatting;
    return slot->text;
}

std::string QVCalculatorTextHelper::formatNumberInput(const EquationItem* item, std::int64_t maxVisibleDigits,
    const DecimalNumber& lowScientificThreshold, const DecimalNumber& highScientificThreshold,
    std::int64_t minNumberOfScientificFractions, std::int64_t maxNumberOfScientificFractions)
{
    const QVCalculatorOperatorNumberInput* input = asNumberInput(item);
    if (!input)
        return {};
    DecimalNumber number = input->number();
    if (number.isNaN())
        return Localization::calculationErrorResult();
    DecimalNumber magnitude = absoluteValue(number);
    bool outside = !(magnitude < highScientificThreshold) || magnitude < lowScientificThreshold;
    if (outside && !magnitude.isZero())
        return getFormattedScientificDecimalNumber(
            number, minNumberOfScientificFractions, maxNumberOfScientificFractions, true);
    return formatNumberInput(item, maxVisibleDigits, maxVisibleDigits, false);
}

} // namespace Abacor
