/*
 * Lets a test work an engine by typing keys as text and then look at what the engine reported. The
 * text becomes a list of key types, which are pressed one at a time with the equation checked
 * after each. Meanwhile the recording delegate turns the callbacks into lines of text, and a
 * recording synchronizer keeps the states pushed to a watch. A fresh engine comes with its
 * delegate already attached. The environment object sets up the locale and the shared text helper
 * that the displayed texts depend on, so it has to exist first.
 */
#pragma once

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorDelegate.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "EquationIntegrity.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace EngineTesting {

using Abacor::QVCalculatorOperatorType;

// Keys from blank-separated words: numbers typed key by key ("12.5"), + - x / % ( ) =, and the
// words below; "#N" is the key of type N.
inline std::vector<QVCalculatorOperatorType> keys(std::string_view text)
{
    using namespace Abacor;
    // Built once, on first use. The transparent comparison std::less<> lets find take a
    // string_view without making a string of each word.
    static const std::map<std::string, QVCalculatorOperatorType, std::less<>> words {
        { "+", QVCalculatorOperatorTypeAddition },
        { "-", QVCalculatorOperatorTypeSubtraction },
        { "x", QVCalculatorOperatorTypeMultiplication },
        { "/", QVCalculatorOperatorTypeDivision },
        { "%", QVCalculatorOperatorTypePercentage },
        { "(", QVCalculatorOperatorTypeParenthesesOpen },
        { ")", QVCalculatorOperatorTypeParenthesesClose },
        { "=", QVCalculatorOperatorTypeResult },
        { "neg", QVCalculatorOperatorTypeDigitNegative },
        { "ac", QVCalculatorOperatorTypeAllClear },
        { "m+", QVCalculatorOperatorTypeMemoryAddition },
        { "m-", QVCalculatorOperatorTypeMemorySubtraction },
        { "mr", QVCalculatorOperatorTypeMemoryRead },
        { "mc", QVCalculatorOperatorTypeMemoryClear },
        { "2nd", QVCalculatorOperatorTypeSwitch2nd },
        { "deg", QVCalculatorOperatorTypeSwitchToDeg },
        { "rad", QVCalculatorOperatorTypeSwitchToRad },
        { "sqrt", QVCalculatorOperatorTypeSquareRoot },
        { "sq", QVCalculatorOperatorTypeSquare },
        { "sin", QVCalculatorOperatorTypeSin },
        { "1/x", QVCalculatorOperatorTypeMultiplicativeInverse },
        { "pi", QVCalculatorOperatorTypeConstantPi },
        { "e", QVCalculatorOperatorTypeConstantNaturalExponent },
        { "rand", QVCalculatorOperatorTypeConstantRandom },
        { "000", QVCalculatorOperatorTypeTripleZero },
        { "ee", QVCalculatorOperatorTypeEngineeringExponent },
    };
    std::vector<QVCalculatorOperatorType> result;
    std::size_t position = 0;
    while (position < text.size()) {
        auto end = text.find(' ', position);
        // For the last word there is no blank to find, and a length of npos makes substr run to
        // the end of the text.
        std::string_view word = text.substr(position, end == std::string_view::npos ? end : end - position);
        position = end == std::string_view::npos ? text.size() : end + 1;
        // Two blanks in a row, or one at the start, give an empty word, which presses nothing.
        if (word.empty())
            continue;
        // The table comes before the digits, so "000" is the single triple-zero key while "00" is
        // the zero key twice.
        if (auto found = words.find(word); found != words.end()) {
            result.push_back(found->second);
        } else if (word.front() == '#') {
            // "#12" gives the key of type 12. The number is cast without a check that such a type
            // exists, and std::stoll throws if no number follows the sign.
            result.push_back(static_cast<QVCalculatorOperatorType>(std::stoll(std::string(word.substr(1)))));
        } else {
            // "12.5" becomes four keys: 1, 2, the point and 5. The digit key types must be
            // consecutive from zero up, since a digit is added to the type of zero. A minus is not
            // accepted here, so "-5" throws, and a negative number is typed with the word neg.
            for (char character : word) {
                if (character == '.')
                    result.push_back(QVCalculatorOperatorTypeDigitDot);
                else if (std::isdigit(static_cast<unsigned char>(character)))
                    result.push_back(static_cast<QVCalculatorOperatorType>(
                        QVCalculatorOperatorTypeDigitZero + (character - '0')));
                else
                    throw std::invalid_argument("no key: " + std::string(word));
            }
        }
    }
    return result;
}

inline constexpr std::int64_t displayDigits = 20;

// Each key is followed by the integrity checks (EquationIntegrity.h).
inline void press(Abacor::QVAbacor& engine, std::string_view text)
{
    // The whole text is turned into keys before the first one is pressed, so an unknown word
    // throws while the engine is still untouched.
    for (auto key : keys(text)) {
        engine.performOperatorType(key, displayDigits);
        expectEquationIntegrity(engine, key);
    }
}

// The display text of a value, as a host shows it.
inline std::string valueText(const Abacor::Operand* value)
{
    // The result depends on the shared helper's configuration, which EngineEnvironment sets.
    return Abacor::QVCalculatorTextHelper::sharedInstance()->formatNumberInput(value, displayDigits);
}

// Records every callback it receives as a line: the callback's name and its arguments.
class RecordingDelegate : public Abacor::QVAbacorDelegate {
public:
    std::vector<std::string> events;
    std::string equation; // the text of the last equation broadcast, with its result
    std::string value; // the text of the last value
    // Whether the last value came as a result; set along with the value text.
    bool isResult = false;

    // Empties the list of events only; the last equation, value and result flag stay.
    void clear() { events.clear(); }
    // Counts the lines equal to the whole text, so "binary" does not find a line such as "binary
    // 3".
    std::size_t count(std::string_view event) const
    {
        std::size_t found = 0;
        for (const auto& each : events)
            found += each == event;
        return found;
    }

    bool abacorReleasePressedOperatorButtons(Abacor::QVAbacor&) override { return record("release"); }
    bool abacorAllClearExecuted(Abacor::QVAbacor&) override { return record("allClear"); }
    bool abacorMode2ndIsEnabled(Abacor::QVAbacor&, bool enabled) override
    {
        // std::to_string writes a bool as a number, so the lines read "2nd 1" and "2nd 0".
        return record("2nd " + std::to_string(enabled));
    }
    bool abacorDegModeIsEnabled(Abacor::QVAbacor&, bool enabled) override
    {
        return record("deg " + std::to_string(enabled));
    }
    bool abacorBinaryOperatorSelected(Abacor::QVAbacor&, QVCalculatorOperatorType type) override
    {
        return record("binary " + std::to_string(type));
    }
    bool abacorNumericDigitPressed(Abacor::QVAbacor&, QVCalculatorOperatorType type) override
    {
        return record("digit " + std::to_string(type));
    }
    bool abacorClearExecuted(Abacor::QVAbacor&) override { return record("clear"); }
    bool abacorEquationisFinished(Abacor::QVAbacor&, Abacor::QVCalculatorEquation& finished) override
    {
        return record("finished " + finished.getStringRepresentation(true));
    }
    bool abacorCurrentValueHasChanged(
        Abacor::QVAbacor&, const std::shared_ptr<Abacor::Operand>& changed, bool result) override
    {
        // The text is made during the callback, so a later change to the operand does not alter
        // what was recorded. A result of 5 gives the line "value 5 result".
        value = valueText(changed.get());
        isResult = result;
        return record("value " + value + (result ? " result" : ""));
    }
    bool abacorCurrentEquationHasChanged(Abacor::QVAbacor&, Abacor::QVCalculatorEquation& changed) override
    {
        equation = changed.getStringRepresentation(true);
        return record("equation " + equation);
    }
    bool abacorMemoryHasValue(Abacor::QVAbacor&) override { return record("memory"); }
    bool abacorMemoryClearExecuted(Abacor::QVAbacor&) override { return record("memoryClear"); }
    bool abacorDidPressResultInEditMode(Abacor::QVAbacor&) override { return record("editResult"); }
    bool abacorDidPressEditModeLeftArrow(Abacor::QVAbacor&) override { return record("editLeft"); }
    bool abacorDidPressEditModeRightArrow(Abacor::QVAbacor&) override { return record("editRight"); }
    bool abacorDidChangeEditingIndex(Abacor::QVAbacor&, const Abacor::AbacorIndex&) override
    {
        // The index is left out of the line, so a test learns that it changed but not where to.
        return record("editingIndex");
    }
    bool abacorMovedCursorToOtherOperator(Abacor::QVAbacor&) override { return record("movedCursor"); }
    bool abacorPressedBackspaceInEditMode(Abacor::QVAbacor&) override { return record("editBackspace"); }
    bool abacorChangedNumberInputInEditMode(Abacor::QVAbacor&, const std::shared_ptr<Abacor::Operand>&,
        const std::shared_ptr<Abacor::Operand>&) override
    {
        return record("editNumber");
    }
    bool abacorChangedOperatorInEditMode(Abacor::QVAbacor&, const std::shared_ptr<Abacor::EquationItem>&,
        const std::shared_ptr<Abacor::EquationItem>&) override
    {
        return record("editOperator");
    }

protected:
    // Every callback ends here and answers true to the engine. It is open to derived classes, so
    // that a test's own delegate can add lines to the same list.
    bool record(std::string event)
    {
        events.push_back(std::move(event));
        return true;
    }
};

// A reachable watch: every push archives the delegate's state, as the real one sends it.
class RecordingSynchronizer final : public Abacor::WatchStateSynchronizer {
public:
    void pushAbacorState() override
    {
        // Without a delegate, or when the delegate gives no state, the push leaves no entry.
        // Archiving at once keeps the state as it was at this moment, whatever the engine does
        // next.
        if (auto delegate = this->delegate()) {
            if (auto state = delegate->watchStateSynchronizerRetrieveAbacorState())
                pushed.push_back(Foundation::KeyedArchiver::archivedData(state));
        }
    }
    // The archives in the order they were pushed.
    std::vector<Foundation::Data> pushed;
};

// A new engine whose delegate (a RecordingDelegate, or the test's own kind) hears every callback:
// what a test starts from, and each case of a table that must not see the case before.
//   std::tie(m_engine, m_delegate) = EngineTesting::freshEngine();
template<class Delegate = RecordingDelegate>
std::pair<std::shared_ptr<Abacor::QVAbacor>, std::shared_ptr<Delegate>> freshEngine(
    std::shared_ptr<Abacor::WatchStateSynchronizer> synchronizer = nullptr)
{
    // The delegate is attached after creation, so its list starts with the first callback after
    // that and holds nothing from the engine's construction.
    auto engine = Abacor::QVAbacor::create(std::move(synchronizer));
    auto delegate = std::make_shared<Delegate>();
    engine->setDelegate(delegate);
    return { std::move(engine), std::move(delegate) };
}

// The locale, the shared text helper and the item texts every engine test relies on.
class EngineEnvironment {
public:
    // Members are initialized before the constructor's body runs, so the locale is already en_US
    // when the text helper is configured.
    EngineEnvironment()
    {
        Abacor::QVCalculatorTextHelper::sharedInstance()->setConfiguration(
            Abacor::CalculatorTextHelperConfiguration::create());
        Abacor::QVCalculatorTextHelper::installTextSource();
    }
    // Copying is ruled out, so one object stands for one locale setting.
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

private:
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace EngineTesting
