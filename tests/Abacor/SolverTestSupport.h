/*
 * Turns a line of text into the item list the solver takes and turns a list back into text, so a
 * test can compare a whole equation as one string. Both directions share one symbol table: reading
 * looks a word up by its name, writing searches it by operator type. Words are split at
 * whitespace, so symbols and numbers need spaces between them. Writing also copes with what
 * reading doesn't produce, such as null entries and additive percentages.
 */
#pragma once

// Item lists written as text for the solver's tests: "2 + 3 x ( 4 - 1 )". Numbers become number
// inputs; symbols become the factory's items (x2 x3 x! sqrt cbrt root ^ 10^x EE sin ... 1/x %).

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/Operand.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace AbacorTesting {

inline const std::map<std::string, Abacor::QVCalculatorOperatorType>& itemSymbols()
{
    using namespace Abacor;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Each type stands here once, which lets render() find one name for it.
    static const std::map<std::string, QVCalculatorOperatorType> symbols {
        { "(", QVCalculatorOperatorTypeParenthesesOpen },
        { ")", QVCalculatorOperatorTypeParenthesesClose },
        { "+", QVCalculatorOperatorTypeAddition },
        { "-", QVCalculatorOperatorTypeSubtraction },
        { "x", QVCalculatorOperatorTypeMultiplication },
        { "/", QVCalculatorOperatorTypeDivision },
        { "%", QVCalculatorOperatorTypePercentage },
        { "sin", QVCalculatorOperatorTypeSin },
        { "sqrt", QVCalculatorOperatorTypeSquareRoot },
        { "cbrt", QVCalculatorOperatorTypeCubicRoot },
        { "root", QVCalculatorOperatorTypeNthRoot },
        { "x2", QVCalculatorOperatorTypeSquare },
        { "x3", QVCalculatorOperatorTypeCubic },
        { "^", QVCalculatorOperatorTypeNthExponent },
        { "10^x", QVCalculatorOperatorTypePowerOfTen },
        { "EE", QVCalculatorOperatorTypeEngineeringExponent },
        { "ln", QVCalculatorOperatorTypeNaturalLogarithm },
        { "1/x", QVCalculatorOperatorTypeMultiplicativeInverse },
        { "x!", QVCalculatorOperatorTypeFactorial },
    };
    return symbols;
}

// "2 + 3" gives three items: number, addition, number. The text isn't parsed or checked for
// balance, so a test can build an incomplete equation too.
inline Abacor::EquationItems items(const std::string& text)
{
    Abacor::EquationItems list;
    std::istringstream words(text);
    std::string word;
    auto factory = Abacor::OperatorFactory::create();
    while (words >> word) {
        // The table is asked first, so "x2" becomes the square operator; a word it doesn't hold,
        // such as "(4", is taken as a number.
        auto symbol = itemSymbols().find(word);
        if (symbol != itemSymbols().end())
            list.push_back(factory->createOperator(symbol->second));
        else
            list.push_back(Abacor::QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(word)));
    }
    return list;
}

// The list written back as text; an additive percentage shows as "A(value)".
inline std::string render(const Abacor::EquationItems& list)
{
    std::string text;
    for (const auto& item : list) {
        if (!text.empty())
            text += ' ';
        if (!item) {
            // A null entry is written out so that it shows in a failed comparison and isn't
            // dereferenced by the branches below.
            text += "null";
        } else if (auto operand = Abacor::asOperand(item)) {
            text += operand->number().description();
        } else if (auto additive = std::dynamic_pointer_cast<Abacor::AdditivePercentageOperator>(item)) {
            text += "A(" + additive->value().description() + ")";
        } else {
            // Stays "?" for an operator type without an entry in the table.
            std::string symbol = "?";
            for (const auto& [name, type] : itemSymbols()) {
                if (type == item->operatorType())
                    symbol = name;
            }
            text += symbol;
        }
    }
    return text;
}

// The number of an optional result, or "none".
inline std::string valueText(const std::shared_ptr<Abacor::Operand>& operand)
{
    return operand ? operand->number().description() : "none";
}

} // namespace AbacorTesting
