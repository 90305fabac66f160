/*
 * Gives the fraction tests short ways to build decimals and operands from text, to turn them back
 * into text for comparison, and to watch the log. Operands come in two kinds: one made from
 * optional decimals, and an editable one made from lists of digits. The parts() functions write
 * out what is stored, so a failed check shows the exact form. The fixture at the end swaps the
 * shared log's writer and options for the length of a test.
 */
#pragma once

// Shared makers for the fraction calculator's tests.

#include "Abacor/Shared/Log.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperandMutable.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace FractionTesting {

using Foundation::DecimalNumber;
using OptionalDecimal = std::optional<DecimalNumber>;

inline DecimalNumber dec(std::string_view text)
{
    return DecimalNumber(text);
}

// An absent part stays absent and does not become zero: none and "0" give different operands.
inline OptionalDecimal part(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    return DecimalNumber(*text);
}

// Converts to any std::optional, so the same word serves for operand parts and for empty
// expectations in the test tables.
inline constexpr std::nullopt_t none = std::nullopt;

// FractionOperand from texts ("2", "1", "3"), a none for an absent part.
inline Abacor::FractionOperand operand(std::optional<std::string_view> integer,
    std::optional<std::string_view> numerator, std::optional<std::string_view> denominator,
    bool isNegative = false)
{
    return Abacor::FractionOperand(part(integer), part(numerator), part(denominator), isNegative);
}

// Digits from a text of digits ("007").
inline Abacor::FractionOperandMutable::Digits digits(std::string_view text)
{
    Abacor::FractionOperandMutable::Digits result;
    // Turns '7' into the digit 7 by its distance from '0', so the text may hold nothing but 0 to
    // 9. Leading zeros are kept, and an empty text gives no digits.
    for (char character : text)
        result.push_back(static_cast<Abacor::FractionEquationComposerOperandDigitInput>(character - '0'));
    return result;
}

// An absent part is an empty text here, not none: "", "7", "3" makes 7/3 without an integer part.
inline std::shared_ptr<Abacor::FractionOperandMutable> mutableOperand(std::string_view integer,
    std::string_view numerator, std::string_view denominator, bool isNegative = false)
{
    return Abacor::FractionOperandMutable::create(
        digits(integer), digits(numerator), digits(denominator), isNegative);
}

// The stored parts and sign, for comparing forms rather than values.
inline std::string parts(const Abacor::FractionOperandType& operand)
{
    // A whole 2 reads "2 nil/nil" and minus one half reads "nil 1/2 negative", with the sign as a
    // suffix because operands store it apart from their parts.
    auto text
        = [](const OptionalDecimal& value) { return value ? value->description() : std::string("nil"); };
    return text(operand.integer()) + " " + text(operand.numerator()) + "/" + text(operand.denominator())
        + (operand.isNegative() ? " negative" : "");
}

// A fraction has no sign flag in this text; a minus shows on the part that holds it, as in -2/3.
inline std::string parts(const Abacor::Fraction& fraction)
{
    return fraction.numerator().description() + "/" + fraction.denominator().description();
}

// Records the messages of the framework's shared log, switched on for the test; puts the log back
// as it was afterwards.
class RecordingLogTest : public testing::Test {
protected:
    class Writer final : public QVFrameworkCoreLogic::LogWriter {
    public:
        std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions> formatOptions() const override
        {
            return nullptr;
        }
        void setFormatOptions(std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions>) override
        { }
        void log(const QVFrameworkCoreLogic::LogDefinitions::LogData& data) override
        {
            // Keeps the message as it was logged, before any formatting, so tests can compare its
            // text directly.
            records.push_back({ data.type(), data.message() });
        }
        struct Record {
            Abacor::Log::LogType type;
            std::string message;
        };
        std::vector<Record> records;
    };

    // The current options and writer are saved before they are replaced; in the other order
    // TearDown would put the recorder back. A subclass with its own SetUp or TearDown has to call
    // these.
    void SetUp() override
    {
        m_options = Abacor::Log::default_()->logOptions();
        m_writer = Abacor::Log::default_()->logWriter();
        Abacor::Log::default_()->setLogWriter(writer);
        Abacor::Log::default_()->setLogOptions(Abacor::Log::LogOptions::default_);
    }
    void TearDown() override
    {
        Abacor::Log::default_()->setLogOptions(m_options);
        Abacor::Log::default_()->setLogWriter(m_writer);
    }

    // Shared with the log during the test, so a test can read the records while the log writes
    // them. A new fixture is made for each test, so the list starts empty.
    std::shared_ptr<Writer> writer = std::make_shared<Writer>();

private:
    Abacor::Log::LogOptions m_options {};
    std::shared_ptr<QVFrameworkCoreLogic::LogWriter> m_writer;
};

} // namespace FractionTesting
