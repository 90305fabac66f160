/*
 * Converts between short equation texts and real equations, so that tests can state their input
 * and expected result as one string. Reading goes from components through item, which picks the
 * item type by the token's shape, to splitFields for the bracketed forms; equation wraps the
 * result. Writing goes back through notation, which finds out each item's run-time type. The two
 * directions are not exact mirrors: "[2||]" is read as a mutable operand and written as "2".
 */
#pragma once

// A compact notation for fraction equations in tests, read and written by the helpers below.
// Items are separated by blanks:
//   "+", "−", "×", "÷"   operators (the operator signs)
//   "12"                 a mutable operand with the whole-part digits 1, 2
//   "[2|007|3]"          a mutable operand with its three digit lists ("[||]" is empty)
//   "(2|1|3)"            an immutable operand with its three parts ("(0||)": only a whole part 0)
//   "E"                  an error item
// A leading "-" on an operand sets its sign: "-5", "-[||]", "-(|3|4)".

#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "FractionTestSupport.h"

#include <sstream>
#include <stdexcept>

namespace FractionTesting {

inline std::vector<std::string> splitFields(std::string_view text)
{
    // Starting with one empty field makes the count one more than the number of bars, so "||"
    // gives three empty fields and "1|2" fails the check below.
    std::vector<std::string> fields(1);
    for (char character : text) {
        if (character == '|')
            fields.emplace_back();
        else
            fields.back().push_back(character);
    }
    if (fields.size() != 3)
        throw std::invalid_argument("an operand needs three fields: " + std::string(text));
    return fields;
}

inline Abacor::FractionEquation::Item item(std::string_view token)
{
    // Operators are tried before the sign is stripped. The subtraction operator is the sign
    // U+2212, not the ASCII hyphen, so "-5" passes this check and becomes a negative operand.
    if (auto input = Abacor::FractionOperatorInput::fromRaw(token))
        return std::make_shared<Abacor::FractionOperator>(*input);
    if (token == "E")
        return std::make_shared<Abacor::FractionError>("E");
    bool isNegative = !token.empty() && token.front() == '-';
    if (isNegative)
        token.remove_prefix(1);
    if (token.size() >= 2 && token.front() == '[' && token.back() == ']') {
        auto fields = splitFields(token.substr(1, token.size() - 2));
        return mutableOperand(fields[0], fields[1], fields[2], isNegative);
    }
    if (token.size() >= 2 && token.front() == '(' && token.back() == ')') {
        auto fields = splitFields(token.substr(1, token.size() - 2));
        // An empty field becomes an absent part rather than zero. The returned views point into
        // fields, which has to live until operand has read them.
        auto field = [](const std::string& text) -> std::optional<std::string_view> {
            if (text.empty())
                return std::nullopt;
            return text;
        };
        return std::make_shared<Abacor::FractionOperand>(
            operand(field(fields[0]), field(fields[1]), field(fields[2]), isNegative));
    }
    // What is left counts as plain whole-part digits, so "12" and "[12||]" build the same operand.
    return mutableOperand(token, "", "", isNegative);
}

inline Abacor::FractionEquation::Components components(std::string_view text)
{
    Abacor::FractionEquation::Components result;
    std::istringstream stream { std::string(text) };
    std::string token;
    while (stream >> token)
        result.push_back(item(token));
    return result;
}

inline std::shared_ptr<Abacor::FractionEquation> equation(std::string_view text)
{
    return Abacor::FractionEquation::create(components(text));
}

inline std::string digitText(const Abacor::FractionOperandMutable::Digits& digits)
{
    std::string text;
    for (auto digit : digits)
        text.push_back(static_cast<char>('0' + Swift::rawValue(digit)));
    return text;
}

inline std::string notation(const Abacor::FractionEquation::Item& item)
{
    if (auto* fractionOperator = dynamic_cast<const Abacor::FractionOperator*>(item.get()))
        return std::string(fractionOperator->operatorInput().rawValue());
    if (dynamic_cast<const Abacor::FractionError*>(item.get()))
        return "E";
    if (auto* editable = dynamic_cast<const Abacor::FractionOperandMutable*>(item.get())) {
        std::string sign = editable->isNegative() ? "-" : "";
        // The short form needs whole-part digits and nothing else. An operand without digits stays
        // "[||]", since an empty text would vanish between the blanks.
        if (!editable->integerDigits().empty() && editable->numeratorDigits().empty()
            && editable->denominatorDigits().empty())
            return sign + digitText(editable->integerDigits());
        return sign + "[" + digitText(editable->integerDigits()) + "|"
            + digitText(editable->numeratorDigits()) + "|" + digitText(editable->denominatorDigits()) + "]";
    }
    if (auto* value = dynamic_cast<const Abacor::FractionOperand*>(item.get())) {
        // An absent part leaves its field empty while a zero prints as 0, so "(0||)" and "(||)"
        // stay distinct.
        auto text = [](const OptionalDecimal& part) { return part ? part->description() : std::string(); };
        return std::string(value->isNegative() ? "-" : "") + "(" + text(value->integer()) + "|"
            + text(value->numerator()) + "|" + text(value->denominator()) + ")";
    }
    // A dynamic_cast of a null pointer yields null, so a null item falls through to here.
    return item ? "?" : "null";
}

inline std::string notation(const Abacor::FractionEquation& equation)
{
    std::string text;
    for (const auto& item : equation.components()) {
        if (!text.empty())
            text += " ";
        text += notation(item);
    }
    return text;
}

} // namespace FractionTesting
