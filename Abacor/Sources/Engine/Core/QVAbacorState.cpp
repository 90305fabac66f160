/*
 * Saves and restores the calculator's state: the current equation, the memory number, the mode
 * flags and the number format settings. encodeWithCoder writes the fields under the ENGINE_STATE
 * keys, and initWithCoder reads them back from an archive, while initWithDictionary takes the same
 * keys from a plain dictionary and is more lenient about value types. Both start from create(), so
 * a field they leave alone keeps its fresh value. The anonymous helpers turn loosely typed
 * dictionary entries into booleans and integers. archiveClasses gathers the classes an archived
 * state may contain, relying on their registration having already run.
 */
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/AdditivePercentageOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/ArchiveClassSet.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"

#include <cctype>
#include <limits>

namespace Abacor {

namespace {

// The lambda runs for its side effect while the program's statics are initialized; the bool only
// gives that call a variable to hang on, and nothing reads it.
[[maybe_unused]] const bool s_archiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<QVAbacorState>();
    return true;
}();

const Foundation::RuntimeClassRegistration s_qvAbacorStateRuntimeClass(
    std::string(QVAbacorState::className), [] { return QVAbacorState::create(); });

// The date a state has when it has none: the fresh state's.
constexpr Foundation::Date defaultLastUpdate = Foundation::Date::fromTimeIntervalSince1970(0);

Foundation::ArchiveValue numberObject(const Foundation::Number& number)
{
    // Booleans go first: further down, true would pass the integer test and be stored as 1, losing
    // its kind.
    if (number.isBoolean())
        return number.boolValue();
    // Integers within the signed range stay integers; everything else travels as a real.
    double value = number.doubleValue();
    std::int64_t integer = number.int64Value();
    // The integer is kept only if converting it back gives the same value: 3.0 is stored as the
    // integer 3, while 2.5 equals no integer and stays a real.
    if (static_cast<double>(integer) == value)
        return integer;
    return value;
}

std::string_view skipBlanks(std::string_view text)
{
    // isspace is undefined for negative values, and a byte of a multi-byte character can be
    // negative as a plain char, hence the cast.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// The platform's boolValue of a text: blanks, an optional sign and leading zeros skipped, then
// true on "Y", "y", "T", "t" or a digit 1-9; whatever follows is ignored.
bool textBoolValue(std::string_view text)
{
    text = skipBlanks(text);
    // One sign at most is dropped: "-007" comes down to "7" and is true, but "--1" leaves "-1",
    // whose first character is a sign, so it is false.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    while (!text.empty() && text.front() == '0')
        text.remove_prefix(1);
    // Empty text, blanks, a lone sign and zeros alone all end here as false.
    if (text.empty())
        return false;
    char first = text.front();
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

// The platform's integerValue of a text: blanks, an optional sign, then the decimal digits up to the
// first other character (none: 0), saturating at the integer's range.
std::int64_t textIntegerValue(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t maximum = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool saturated = false;
    for (char character : text) {
        if (character < '0' || character > '9')
            break;
        int digit = character - '0';
        // Tests before multiplying, so value * 10 + digit can't overflow. With value
        // 922337203685477580, a digit 7 gives exactly the maximum and passes; for a digit 8 the
        // limit drops to 922337203685477579 and the number saturates.
        if (value > (maximum - digit) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 + digit;
    }
    // The minimum's magnitude is one above the maximum, so "-9223372036854775808" also saturates
    // and still comes out exact.
    if (saturated)
        return negative ? std::numeric_limits<std::int64_t>::min() : maximum;
    return negative ? -value : value;
}

// The pointer refers into the dictionary, so it is valid only while the dictionary lives
// unchanged; null means the key is absent.
const Foundation::ArchiveValue* entry(
    const Foundation::ArchiveValue::Dictionary& dictionary, std::string_view key)
{
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// A mode or flag of the plain dictionary: a number's boolean value, or a text read as the platform
// reads it; anything else is false.
bool dictionaryBool(const Foundation::ArchiveValue::Dictionary& dictionary, std::string_view key)
{
    const auto* value = entry(dictionary, key);
    if (!value)
        return false;
    if (auto number = value->number())
        return number->boolValue();
    if (const auto* text = value->string())
        return textBoolValue(*text);
    return false;
}

// An empty result means the key is missing or its value is of an unsuitable kind, which lets the
// caller tell that from a stored 0 and choose its own default. Text counts only if acceptsText is
// set.
std::optional<std::int64_t> dictionaryInteger(
    const Foundation::ArchiveValue::Dictionary& dictionary, std::string_view key, bool acceptsText)
{
    const auto* value = entry(dictionary, key);
    if (!value)
        return std::nullopt;
    if (auto number = value->number())
        return number->int64Value();
    if (const auto* text = value->string(); text && acceptsText)
        return textIntegerValue(*text);
    return std::nullopt;
}

} // namespace

std::shared_ptr<QVAbacorState> QVAbacorState::create()
{
    return std::make_shared<QVAbacorState>(Token {});
}

// The current equation is not set here; both init functions supply one after create().
QVAbacorState::QVAbacorState(Token)
    : m_memoryNumberInput(QVCalculatorOperatorNumberInput::create())
    , m_decimalSeparator(defaultDecimalSeparator())
{ }

std::string QVAbacorState::defaultDecimalSeparator()
{
    // Only two separators are possible: a locale whose separator is neither "." nor "," also gets
    // ",".
    return Foundation::Locale::current().decimalSeparator() == "." ? "." : ",";
}

void QVAbacorState::setCurrentEquation(std::shared_ptr<QVCalculatorEquation> equation)
{
    m_currentEquation = std::move(equation);
}

void QVAbacorState::setMemoryNumberInput(std::shared_ptr<QVCalculatorOperatorNumberInput> memory)
{
    m_memoryNumberInput = std::move(memory);
}

void QVAbacorState::setNumberOfDecimalPlaces(std::int64_t places)
{
    m_numberOfDecimalPlaces = places;
    // An equation already in place has to follow the new count; with none set, only the field
    // changes.
    if (m_currentEquation)
        m_currentEquation->setNumberOfDecimalPlaces(places);
}

bool QVAbacorState::isEngineStateInvalidated() const
{
    // A missing version number counts the same as zero or a negative one.
    return !m_versionNumber || m_versionNumber->int64Value() <= 0;
}

bool QVAbacorState::isMoreRecentThanState(const QVAbacorState& other) const
{
    Foundation::Date mine = m_lastUpdate.value_or(defaultLastUpdate);
    Foundation::Date theirs = other.m_lastUpdate.value_or(defaultLastUpdate);
    // Strictly later: with equal dates neither state is more recent than the other. A state
    // without a date counts as 1970, so two undated states also tie.
    return mine.timeIntervalSince(theirs) > 0;
}

const Foundation::ArchiveClass& QVAbacorState::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass { std::string(className) };
    return archiveClass;
}

// Keys and value kinds have to stay in step with initWithCoder, which reads flags as numbers and
// counts as integers.
void QVAbacorState::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.encodeObject(m_currentEquation, ENGINE_STATE_ACTIVE_EQUATION);
    coder.encodeObject(m_memoryNumberInput, ENGINE_STATE_MEMORY_VALUE);
    coder.encodeNumber(m_secondModeIsEnabled, ENGINE_STATE_SECOND_MODE_ENABLED);
    coder.encodeNumber(m_degModeEnabled, ENGINE_STATE_DEG_MODE_ENABLED);
    coder.encodeString(m_decimalSeparator, ENGINE_STATE_DECIMAL_SEPARATOR);
    // A missing date is written as an empty value, not as the 1970 default, so that a state
    // without a date stays without one when read back.
    coder.encodeObject(m_lastUpdate ? Foundation::ArchiveValue(*m_lastUpdate) : Foundation::ArchiveValue(),
        ENGINE_STATE_STATE_LAST_UPDATE);
    coder.encodeObject(m_versionNumber ? numberObject(*m_versionNumber) : Foundation::ArchiveValue(),
        ENGINE_STATE_VERSION_NUMBER);
    coder.encodeInteger(m_numberOfDecimalPlaces, ENGINE_STATE_NUMBER_OF_DECIMAL_PLACES);
    coder.encodeInteger(m_minimumFractionDigits, ENGINE_STATE_MINIMUM_FRACTION_DIGITS);
    coder.encodeInteger(m_maximumFractionDigits, ENGINE_STATE_MAXIMUM_FRACTION_DIGITS);
    coder.encodeNumber(m_applyFormatting, ENGINE_STATE_APPLY_FORMATTING);
}

std::shared_ptr<QVAbacorState> QVAbacorState::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    auto state = create();
    // A restored state gets an equation even if the archive holds none: a new one, tied to no
    // engine yet.
    if (auto equation = coder.decodeObjectOfClass<QVCalculatorEquation>(ENGINE_STATE_ACTIVE_EQUATION))
        state->m_currentEquation = std::move(equation);
    else
        state->m_currentEquation = QVCalculatorEquation::calculatorEquationWithAbacor(nullptr);
    if (auto memory = coder.decodeObjectOfClass<QVCalculatorOperatorNumberInput>(ENGINE_STATE_MEMORY_VALUE))
        state->m_memoryNumberInput = std::move(memory);

    // A nil value reads as false, but one that is not a number fails the decoding. Text is refused
    // here, although dictionaryBool accepts it.
    auto flag = [&](std::string_view key) {
        auto value = coder.decodeObject(key);
        if (value.isNil())
            return false;
        if (auto number = value.number())
            return number->boolValue();
        // No return follows, so the lambda relies on this call not coming back.
        coder.failWithError(
            "The value for key '" + std::string(key) + "' is " + value.description() + ", not a number.");
    };
    state->m_secondModeIsEnabled = flag(ENGINE_STATE_SECOND_MODE_ENABLED);
    state->m_degModeEnabled = flag(ENGINE_STATE_DEG_MODE_ENABLED);
    // An empty separator is ignored and the locale's default from create() stays.
    if (auto separator = coder.decodeString(ENGINE_STATE_DECIMAL_SEPARATOR); separator && !separator->empty())
        state->m_decimalSeparator = std::move(*separator);
    state->m_lastUpdate = coder.decodeDate(ENGINE_STATE_STATE_LAST_UPDATE);
    state->m_versionNumber = coder.decodeNumber(ENGINE_STATE_VERSION_NUMBER);
    state->m_numberOfDecimalPlaces = coder.decodeInteger(ENGINE_STATE_NUMBER_OF_DECIMAL_PLACES);
    state->m_minimumFractionDigits = coder.decodeInteger(ENGINE_STATE_MINIMUM_FRACTION_DIGITS);
    state->m_maximumFractionDigits = coder.decodeInteger(ENGINE_STATE_MAXIMUM_FRACTION_DIGITS);
    state->m_applyFormatting = flag(ENGINE_STATE_APPLY_FORMATTING);
    return state;
}

// Nothing here reports an error: an entry that is missing or of the wrong kind leaves its field at
// a default.
std::shared_ptr<QVAbacorState> QVAbacorState::initWithDictionary(
    const Foundation::ArchiveValue::Dictionary& dictionary)
{
    auto state = create();
    const auto* equation = entry(dictionary, ENGINE_STATE_ACTIVE_EQUATION);
    if (auto object = equation ? equation->objectOfClass<QVCalculatorEquation>() : nullptr)
        state->m_currentEquation = std::move(object);
    else
        state->m_currentEquation = QVCalculatorEquation::calculatorEquationWithAbacor(nullptr);
    const auto* memory = entry(dictionary, ENGINE_STATE_MEMORY_VALUE);
    if (auto object = memory ? memory->objectOfClass<QVCalculatorOperatorNumberInput>() : nullptr)
        state->m_memoryNumberInput = std::move(object);

    state->m_secondModeIsEnabled = dictionaryBool(dictionary, ENGINE_STATE_SECOND_MODE_ENABLED);
    state->m_degModeEnabled = dictionaryBool(dictionary, ENGINE_STATE_DEG_MODE_ENABLED);
    const auto* separator = entry(dictionary, ENGINE_STATE_DECIMAL_SEPARATOR);
    if (const auto* text = separator ? separator->string() : nullptr; text && !text->empty())
        state->m_decimalSeparator = *text;
    const auto* date = entry(dictionary, ENGINE_STATE_STATE_LAST_UPDATE);
    state->m_lastUpdate = date ? date->date() : std::nullopt;
    const auto* version = entry(dictionary, ENGINE_STATE_VERSION_NUMBER);
    state->m_versionNumber = version ? version->number() : std::nullopt;
    // Only this count may arrive as text: "4" reads as 4 here, whereas in the two fraction digit
    // entries below text is passed over for the default.
    state->m_numberOfDecimalPlaces
        = dictionaryInteger(dictionary, ENGINE_STATE_NUMBER_OF_DECIMAL_PLACES, true).value_or(0);
    state->m_minimumFractionDigits
        = dictionaryInteger(dictionary, ENGINE_STATE_MINIMUM_FRACTION_DIGITS, false).value_or(0);
    // The fallback is 6 here, unlike the 0 of the other two counts; a stored 0 is kept.
    state->m_maximumFractionDigits
        = dictionaryInteger(dictionary, ENGINE_STATE_MAXIMUM_FRACTION_DIGITS, false).value_or(6);
    state->m_applyFormatting = dictionaryBool(dictionary, ENGINE_STATE_APPLY_FORMATTING);
    return state;
}

const Foundation::ArchiveClassSet& QVAbacorState::archiveClasses()
{
    // Built once, on the first call, and then shared. A class registered after that call does not
    // get into the set.
    static const Foundation::ArchiveClassSet classes = [] {
        Foundation::ArchiveClassSet set;
        set.add<QVAbacorState>();
        set.add<QVCalculatorEquation>();
        set.add<QVCalculatorOperatorNumberInput>();
        set.add<AdditivePercentageOperator>();
        // Every item the factory makes, under the name its class registered.
        auto factory = OperatorFactory::create();
        const auto& registry = Foundation::ArchiveClassRegistry::shared();
        // The loop depends on the enum's order: a new operator type numbered outside these two
        // bounds would not be picked up. Numbers for which the factory makes no item are skipped.
        for (std::int64_t type = QVCalculatorOperatorTypeMemoryClear;
             type <= QVCalculatorOperatorTypeArrowUpDown; ++type) {
            auto item = factory->createOperator(static_cast<QVCalculatorOperatorType>(type));
            if (!item)
                continue;
            const auto& name = item->classForCoder().name;
            // The registry is asked by name because the item's concrete class is not known here; a
            // name without a registered decoder is left out of the set.
            if (auto decoder = registry.decoder(name))
                set.add(name, std::move(*decoder));
        }
        return set;
    }();
    return classes;
}

} // namespace Abacor
