#include "Abacor/Text/KeyCommandMapper.h"
#include "Platform/UIKit/Input/KeyInput.h"

#include <gtest/gtest.h>

using namespace Abacor;

TEST(KeyCommandMapperTests, MapsTheTwentyFourKeysOfAHardwareKeyboard)
{
    const std::map<std::string, QVCalculatorOperatorType> expected {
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
        { "\x0d", QVCalculatorOperatorTypeResult },
        { "=", QVCalculatorOperatorTypeResult },
        { "c", QVCalculatorOperatorTypeDigitClear },
        { "\x08", QVCalculatorOperatorTypeBackspace },
        { "\x1b", QVCalculatorOperatorTypeDigitClear },
        { "\x1b[D", QVCalculatorOperatorTypeEditLeft },
        { "\x1b[C", QVCalculatorOperatorTypeEditRight },
    };
    auto dictionary = KeyCommandMapper::keyCommandDictionary();
    EXPECT_EQ(dictionary.size(), 24u);
    EXPECT_EQ(dictionary, expected);
    EXPECT_EQ(dictionary.at(UIKit::KeyInputEscape), QVCalculatorOperatorTypeDigitClear);
    EXPECT_EQ(dictionary.at(UIKit::KeyInputLeftArrow), QVCalculatorOperatorTypeEditLeft);
    EXPECT_EQ(dictionary.at(UIKit::KeyInputRightArrow), QVCalculatorOperatorTypeEditRight);
}

TEST(KeyCommandMapperTests, KeysMatchExactlyAndEveryReadIsANewMap)
{
    auto dictionary = KeyCommandMapper::keyCommandDictionary();
    for (const char* key : { "C", "x", "×", "÷", "−", "\n", " ", "00", "" }) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(dictionary.contains(key));
    }
    dictionary.erase("5");
    EXPECT_EQ(KeyCommandMapper::keyCommandDictionary().size(), 24u);
}
