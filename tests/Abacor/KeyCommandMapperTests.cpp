/*
 * Pins the table that turns the text of a hardware key into a calculator operator type. The digit
 * loop and the case table name 22 of the 24 keys, so the size check alone stands for the other
 * two. The second test shows that a lookup needs the exact string and that changing a map already
 * read leaves later reads as they were.
 */
#include "Abacor/Text/KeyCommandMapper.h"
#include "Platform/UIKit/Input/KeyInput.h"

#include <gtest/gtest.h>
#include <string>

using namespace Abacor;

TEST(KeyCommandMapperTests, MapsTheTwentyFourKeysOfAHardwareKeyboard)
{
    auto dictionary = KeyCommandMapper::keyCommandDictionary();
    EXPECT_EQ(dictionary.size(), 24u);
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        // Needs the ten digit types to be consecutive enumerators, so that "7" maps to DigitZero +
        // 7.
        EXPECT_EQ(dictionary.at(std::to_string(digit)), QVCalculatorOperatorTypeDigitZero + digit);
    }
    // The keys two of which make one type, the ASCII signs for the symbols the keypad shows, and the
    // keys that print nothing.
    struct Case {
        const char* key;
        QVCalculatorOperatorType type;
    };
    const Case cases[] = {
        { ".", QVCalculatorOperatorTypeDigitDot },
        { ",", QVCalculatorOperatorTypeDigitDot },
        { "\r", QVCalculatorOperatorTypeResult },
        { "=", QVCalculatorOperatorTypeResult },
        { "c", QVCalculatorOperatorTypeDigitClear },
        { UIKit::KeyInputEscape, QVCalculatorOperatorTypeDigitClear },
        { "*", QVCalculatorOperatorTypeMultiplication },
        { "/", QVCalculatorOperatorTypeDivision },
        { "-", QVCalculatorOperatorTypeSubtraction },
        { "\b", QVCalculatorOperatorTypeBackspace },
        { UIKit::KeyInputLeftArrow, QVCalculatorOperatorTypeEditLeft },
        { UIKit::KeyInputRightArrow, QVCalculatorOperatorTypeEditRight },
    };
    for (const auto& c : cases) {
        // PrintToString escapes control characters, so "\r" and "\b" stay readable in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.key)));
        EXPECT_EQ(dictionary.at(c.key), c.type);
    }
}

TEST(KeyCommandMapperTests, KeysMatchExactlyAndEveryReadIsANewMap)
{
    auto dictionary = KeyCommandMapper::keyCommandDictionary();
    for (const char* key : { "C", "x", "×", "÷", "−", "\n", " ", "00", "" }) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(dictionary.contains(key));
    }
    // This leaves 23 keys in the local map, while the next read has 24 again.
    dictionary.erase("5");
    EXPECT_EQ(KeyCommandMapper::keyCommandDictionary().size(), 24u);
}
