/*
 * Translates the input text of a hardware key into a calculator key type by handing out a lookup
 * map; the search, and what to do with a key that has no entry, stay with the caller.
 */
#include "Abacor/Text/KeyCommandMapper.h"

#include "Platform/UIKit/Input/KeyInput.h"

namespace Abacor {

// Look keys up with find: operator[] on a missing key would insert the value 0, which is
// QVCalculatorOperatorTypeMemoryClear. The caller owns the map and can keep it instead of building
// it again for each key.
std::map<std::string, QVCalculatorOperatorType> KeyCommandMapper::keyCommandDictionary()
{
    // Several keys share a type, such as return and "=", so the map cannot be turned round to find
    // the one key of a type.
    return {
        { "0", QVCalculatorOperatorTypeDigitZero },
        { "1", QVCalculatorOperatorTypeDigitOne },
        { "2", QVCalculatorOperatorTypeDigitTwo },
        { "3", QVCalculatorOperatorTypeDigitThree },
        { "4", QVCalculatorOperatorTypeDigitFour },
        { "5", QVCalculatorOperatorTypeDigitFive },
        { "6", QVCalculatorOperatorTypeDigitSix },
        { "7", QVCalculatorOperatorTypeDigitSeven },
        { "8", QVCalculatorOperatorTypeDigitEight },
        { "9", QVCalculatorOperatorTypeDigitNine },
        { "%", QVCalculatorOperatorTypePercentage },
        { "/", QVCalculatorOperatorTypeDivision },
        { "*", QVCalculatorOperatorTypeMultiplication },
        { "-", QVCalculatorOperatorTypeSubtraction },
        { "+", QVCalculatorOperatorTypeAddition },
        { ".", QVCalculatorOperatorTypeDigitDot },
        { ",", QVCalculatorOperatorTypeDigitDot },
        { "\r", QVCalculatorOperatorTypeResult },
        { "=", QVCalculatorOperatorTypeResult },
        { "c", QVCalculatorOperatorTypeDigitClear },
        { "\b", QVCalculatorOperatorTypeBackspace },
        { UIKit::KeyInputEscape, QVCalculatorOperatorTypeDigitClear },
        { UIKit::KeyInputLeftArrow, QVCalculatorOperatorTypeEditLeft },
        { UIKit::KeyInputRightArrow, QVCalculatorOperatorTypeEditRight },
    };
}

} // namespace Abacor
