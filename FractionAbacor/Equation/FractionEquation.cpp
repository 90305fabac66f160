/*
 * Builds equations as shared objects, joins the texts of their items and converts them to and from
 * a list of records. Encoding writes the items in order, and decoding reads the records in the
 * same order and hands the usable ones to create(). The kind of an item is not stored as a tag: it
 * is the key its record uses. A round trip therefore keeps the order but drops null items and
 * kinds without a key, so later items move down.
 */
#include "FractionAbacor/Equation/FractionEquation.h"

#include "FractionAbacor/Equation/Formatter/EquationFormatter.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperandMutable.h"
#include "FractionAbacor/Model/FractionOperator.h"

namespace Abacor {

namespace {

constexpr std::string_view operandKey = "operand";
constexpr std::string_view mutableOperandKey = "mutableOperand";
constexpr std::string_view operatorTypeKey = "operatorType";

// The record of one component: the item under the key of its kind; nothing for other kinds.
void encodeRecord(Foundation::Encoder& encoder, const FractionEquation::Item& item)
{
    // Opened before the casts, so a null item or another kind still leaves an empty object, which
    // decodeRecord() turns into no item.
    encoder.beginObject();
    if (auto* operand = dynamic_cast<const FractionOperand*>(item.get()))
        encoder.encode(operandKey, *operand);
    else if (auto* mutableOperand = dynamic_cast<const FractionOperandMutable*>(item.get()))
        encoder.encode(mutableOperandKey, *mutableOperand);
    else if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(item.get()))
        encoder.encode(operatorTypeKey, *fractionOperator);
}

// The one item a record names, or none when it names none or several.
FractionEquation::Item decodeRecord(const Foundation::Decoder& record)
{
    // Reading the keys checks that the record is a keyed object at all.
    (void)record.allKeys();
    auto operand = record.decodeIfPresent<FractionOperand>(operandKey);
    auto mutableOperand = record.decodeIfPresent<std::shared_ptr<FractionOperandMutable>>(mutableOperandKey);
    auto fractionOperator = record.decodeIfPresent<FractionOperator>(operatorTypeKey);
    int present
        = int(operand.has_value()) + int(mutableOperand.has_value()) + int(fractionOperator.has_value());
    // An operand together with an operator counts 2 and an empty record counts 0; neither tells
    // which item is meant.
    if (present != 1)
        return nullptr;
    if (operand)
        return std::make_shared<FractionOperand>(*operand);
    // Already a shared pointer, so it is passed on as it is, while the other two kinds are plain
    // values and need an object of their own.
    if (mutableOperand)
        return *mutableOperand;
    return std::make_shared<FractionOperator>(*fractionOperator);
}

} // namespace

std::shared_ptr<FractionEquation> FractionEquation::create()
{
    return create({});
}

std::shared_ptr<FractionEquation> FractionEquation::create(Components components)
{
    // The constructor is public so that make_shared can call it, but its Token is private, which
    // keeps creation here. Being owned by a shared_ptr from the start is what lets
    // shared_from_this() work later.
    return std::make_shared<FractionEquation>(Token {}, std::move(components));
}

FractionEquation::FractionEquation(Token, Components components)
    : m_components(std::move(components))
{ }

std::optional<std::string> FractionEquation::stringRepresentation() const
{
    return EquationFormatter::formatToString(*this);
}

std::string FractionEquation::debugEquationValue() const
{
    std::string text;
    for (const auto& item : m_components) {
        // Components may hold null pointers, and these add nothing to the text.
        if (item)
            text += item->debugEquationValue();
    }
    return text;
}

std::string FractionEquation::debugDescription() const
{
    std::string text;
    for (const auto& item : m_components) {
        if (item)
            text += item->debugDescription();
    }
    return text;
}

void FractionEquation::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    Foundation::Encoder list = encoder.member(componentsKey);
    list.beginArray();
    for (const auto& item : m_components) {
        Foundation::Encoder record = list.appended();
        encodeRecord(record, item);
    }
}

std::shared_ptr<FractionEquation> FractionEquation::decode(const Foundation::Decoder& decoder)
{
    Foundation::Decoder list = decoder.member(componentsKey);
    Components components;
    std::size_t count = list.count();
    components.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        // Skipped records leave no gap: an operand, an empty record and an operator give two
        // items, at positions 0 and 1. The reserved count is thus an upper bound.
        if (Item item = decodeRecord(list.element(index)))
            components.push_back(std::move(item));
    }
    return create(std::move(components));
}

} // namespace Abacor
