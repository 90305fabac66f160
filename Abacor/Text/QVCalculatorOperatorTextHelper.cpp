/*
 * Turns a calculator operator type into the texts that stand for it: in an equation, on a key, as
 * a key's body with small corner parts, and in words. The types index one constant table, whose
 * entries say how a text is found: by translation, as it stands, from the number formatter's
 * symbols or from the configuration. Equation, key and body texts are kept after their first use
 * and dropped when the text context stamp changes, so whatever alters them has to change that
 * stamp. The worded texts and corner parts are worked out at each call. A type without a text
 * gives none, which callers can tell from an empty text.
 */
#include "Abacor/Text/QVCalculatorOperatorTextHelper.h"

#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"

#include <array>
#include <string_view>

namespace Abacor {

namespace {

// Constructed during static initialization, so the class name is registered without any call from
// other code. The factory takes no arguments and therefore supplies a newly created configuration
// itself.
const Foundation::RuntimeClassRegistration s_qvCalculatorOperatorTextHelperRuntimeClass(
    "QVCalculatorOperatorTextHelper",
    [] { return QVCalculatorOperatorTextHelper::create(CalculatorTextHelperConfiguration::create()); });

// One text of the table: where it comes from.
struct Entry {
    // For the kinds from plusSign on, `text` stays empty and the result depends on the helper's
    // state, which is why such entries are resolved at run time and not in the table.
    enum Kind : unsigned char {
        none, // no text
        lookup, // the host's translation of `text`, or `text` itself
        literal, // `text` as it stands
        plusSign,
        minusSign,
        percentSymbol,
        separator, // the configuration's decimal separator
    };
    // A value-initialized entry therefore means "no text", which is what the `none` constant
    // relies on.
    Kind kind = none;
    std::string_view text;
};

// The text serves as both translation key and fallback, so rewording a row also changes the key it
// is looked up by.
constexpr Entry L(std::string_view text)
{
    return { Entry::lookup, text };
}
constexpr Entry none {};
constexpr Entry plus { Entry::plusSign, {} };
constexpr Entry minus { Entry::minusSign, {} };
constexpr Entry percent { Entry::percentSymbol, {} };
constexpr Entry separator { Entry::separator, {} };

// The small parts of a key caption, drawn at the body's top left, top right and bottom right: as
// they stand, never looked up.
struct SmallParts {
    // Null means that the corner stays empty. The pointers refer to string literals, so copies of
    // this struct stay valid without owning anything.
    const char* topLeft = nullptr;
    const char* topRight = nullptr;
    const char* bottomRight = nullptr;
};

constexpr SmallParts raisedLeft(const char* text)
{
    return { text, nullptr, nullptr };
}
constexpr SmallParts raisedRight(const char* text)
{
    return { nullptr, text, nullptr };
}
constexpr SmallParts loweredRight(const char* text)
{
    return { nullptr, nullptr, text };
}

// The table fills these fields by position, so reordering them would silently move texts to
// another column.
struct Row {
    Entry equation, key, body, spoken;
    SmallParts small;
};

// By type: a row for each. Each column covers a range of types (kCovers); entries past it are never
// read.
constexpr auto kRows = std::to_array<Row>({
    /* 0 MemoryClear */ { none, L("mc"), L("mc"), L("memory clear"), {} },
    /* 1 MemoryAddition */ { none, L("m+"), L("m+"), L("memory addition"), {} },
    /* 2 MemorySubtraction */ { none, L("m-"), L("m-"), L("memory substraction"), {} },
    /* 3 MemoryRead */ { none, L("mr"), L("mr"), L("memory read"), {} },
    /* 4 Switch2nd */ { L("2nd"), L("2nd"), L("2"), L("2nd mode"), raisedRight("nd") },
    /* 5 SwitchToRad */ { none, L("Rad"), L("Rad"), L("switch to radians"), {} },
    /* 6 SwitchToDeg */ { none, L("Deg"), L("Deg"), L("switch to degrees"), {} },
    /* 7 ParenthesesOpen */ { L("("), L("("), L("("), L("parentheses OPEN"), {} },
    /* 8 ParenthesesClose */ { L(")"), L(")"), L(")"), L("parentheses CLOSE"), {} },
    /* 9 NumberInput */ { none, none, none, { Entry::literal, "" }, {} },
    /* 10 AllClear */ { none, L("ac"), L("ac"), L("all clear"), {} },
    /* 11 Addition */ { plus, plus, plus, L("addition"), {} },
    /* 12 Subtraction */ { minus, minus, { Entry::literal, "_" }, L("subtraction"), {} },
    /* 13 Multiplication */ { L("×"), L("×"), L("×"), L("multiplication"), {} },
    /* 14 Division */ { L("÷"), L("÷"), L("÷"), L("division"), {} },
    /* 15 Result */ { L("="), L("="), L("="), L("result"), {} },
    /* 16 Percentage */ { percent, percent, percent, L("percentage"), {} },
    /* 17 AdditivePercentage */ { percent, percent, percent, L("additive percentage"), {} },
    /* 18 Sin */ { L("sin"), L("sin"), L("sin"), L("sin"), {} },
    /* 19 Cos */ { L("cos"), L("cos"), L("cos"), L("cos"), {} },
    /* 20 Tan */ { L("tan"), L("tan"), L("tan"), L("tan"), {} },
    /* 21 HyperbolicSin */ { L("sinh"), L("sinh"), L("sinh"), L("sinh"), {} },
    /* 22 HyperbolicCos */ { L("cosh"), L("cosh"), L("cosh"), L("cosh"), {} },
    /* 23 HyperbolicTan */ { L("tanh"), L("tanh"), L("tanh"), L("tanh"), {} },
    /* 24 ArcSin */ { L("sin⁻¹"), L("sin⁻¹"), L("sin"), L("sin⁻¹"), raisedRight("-1") },
    /* 25 ArcCos */ { L("cos⁻¹"), L("cos⁻¹"), L("cos"), L("cos⁻¹"), raisedRight("-1") },
    /* 26 ArcTan */ { L("tan⁻¹"), L("tan⁻¹"), L("tan"), L("tan⁻¹"), raisedRight("-1") },
    /* 27 ArcHyperbolicSin */ { L("sinh⁻¹"), L("sinh⁻¹"), L("sinh"), L("sinh⁻¹"), raisedRight("-1") },
    /* 28 ArcHyperbolicCos */ { L("cosh⁻¹"), L("cosh⁻¹"), L("cosh"), L("cosh⁻¹"), raisedRight("-1") },
    /* 29 ArcHyperbolicTan */ { L("tanh⁻¹"), L("tanh⁻¹"), L("tanh"), L("tanh⁻¹"), raisedRight("-1") },
    /* 30 SquareRoot */ { L("√x"), L("√x"), L("√x"), L("square root"), {} },
    /* 31 CubicRoot */ { L("³√x"), L("³√x"), L("√x"), L("cubic root"), raisedLeft("3") },
    /* 32 NthRoot */ { L("ʸ√x"), L("ʸ√x"), L("√x"), L("nth root"), raisedLeft("y") },
    /* 33 Square */ { L("x²"), L("x²"), L("x"), L("square"), raisedRight("2") },
    /* 34 Cubic */ { L("x³"), L("x³"), L("x"), L("cubic"), raisedRight("3") },
    /* 35 NthExponent */ { L("xʸ"), L("xʸ"), L("x"), L("power x to y"), raisedRight("y") },
    /* 36 PowerOfTen */ { L("10ˣ"), L("10ˣ"), L("10"), L("power of ten"), raisedRight("x") },
    /* 37 PowerOfE */ { L("eˣ"), L("eˣ"), L("e"), L("power of e"), raisedRight("x") },
    /* 38 PowerOfTwo */ { L("2ˣ"), L("2ˣ"), L("2"), L("power of two"), raisedRight("x") },
    /* 39 EngineeringExponent */ { L("EE"), L("EE"), L("EE"), L("engineering exponent"), {} },
    /* 40 NaturalLogarithm */ { L("ln"), L("ln"), L("ln"), L("natural logarithm"), {} },
    /* 41 CommonLogarithm */ { L("log₁₀"), L("log₁₀"), L("log"), L("common logarithm"), loweredRight("10") },
    /* 42 BinaryLogarithm */ { L("log₂"), L("log₂"), L("log"), L("binary logarithm"), loweredRight("2") },
    /* 43 MultiplicativeInverse */
    { L("1/x"), L("1/x"), L("/"), L("multiplicative inverse"), SmallParts { "1", nullptr, "x" } },
    /* 44 Factorial */ { L("x!"), L("x!"), L("x!"), L("faculty"), {} },
    /* 45 ConstantPi */ { L("π"), L("π"), L("π"), L("pi"), {} },
    /* 46 ConstantNaturalExponent */ { L("e"), L("e"), L("e"), L("e"), {} },
    /* 47 ConstantRandom */ { L("Rand"), L("Rand"), L("Rand"), L("Rand"), {} },
    /* 48 DigitZero */ { L("0"), L("0"), L("0"), L("0"), {} },
    /* 49 DigitOne */ { L("1"), L("1"), L("1"), L("1"), {} },
    /* 50 DigitTwo */ { L("2"), L("2"), L("2"), L("2"), {} },
    /* 51 DigitThree */ { L("3"), L("3"), L("3"), L("3"), {} },
    /* 52 DigitFour */ { L("4"), L("4"), L("4"), L("4"), {} },
    /* 53 DigitFive */ { L("5"), L("5"), L("5"), L("5"), {} },
    /* 54 DigitSix */ { L("6"), L("6"), L("6"), L("6"), {} },
    /* 55 DigitSeven */ { L("7"), L("7"), L("7"), L("7"), {} },
    /* 56 DigitEight */ { L("8"), L("8"), L("8"), L("8"), {} },
    /* 57 DigitNine */ { L("9"), L("9"), L("9"), L("9"), {} },
    /* 58 Backspace */ { none, none, none, L("backspace"), {} },
    /* 59 DigitClear */ { none, L("c"), L("c"), L("clear"), {} },
    /* 60 DigitDot */ { separator, separator, separator, L("."), {} },
    /* 61 DigitNegative */ { none, L("+/-"), L("+/-"), L("+/-"), {} },
    /* 62 TripleZero */ { L("000"), L("000"), L("000"), L("000"), {} },
    /* 63 DoubleZero */ { L("00"), L("00"), L("00"), L("00"), {} },
    /* 64 EditLeft */ { none, none, L("▸"), L("edit left"), {} },
    /* 65 EditRight */ { none, none, L("▸"), L("edit right"), {} },
    /* 66 None */ { none, none, none, none, {} },
    /* 67 ArrowRight */ { none, none, none, L("arrow right"), {} },
    /* 68 ArrowLeft */ { none, none, none, L("arrow left"), {} },
    /* 69 ArrowRightLeft */ { none, none, none, L("arrow right left"), {} },
    /* 70 ArrowUpDown */ { none, none, none, L("arrow up down"), {} },
});
// Only the number of rows is checked, not their order. A type's value is its row index, so a new
// row has to stand at the place of its type, as the numbers in the row comments show.
static_assert(kRows.size() == QVCalculatorOperatorTypeCount, "a row for every type");

// The types each column covers, first and last, by column.
constexpr auto kCovers = std::to_array<std::pair<std::int64_t, std::int64_t>>({
    { 4, 63 }, // equation
    { 0, 63 }, // key
    { 0, 65 }, // body
    { 0, QVCalculatorOperatorTypeCount - 1 }, // spoken: every type
});

// Checks the type before it indexes the table, since the corner parts have no range in kCovers to
// stop a value outside it.
SmallParts smallParts(QVCalculatorOperatorType type)
{
    if (!isQVCalculatorOperatorType(type))
        return {};
    return kRows[static_cast<std::size_t>(type)].small;
}

// Null has to be told apart here because building a std::string from a null pointer is undefined
// behaviour.
std::optional<std::string> given(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

std::shared_ptr<QVCalculatorOperatorTextHelper> QVCalculatorOperatorTextHelper::create(
    std::shared_ptr<CalculatorTextHelperConfiguration> configuration)
{
    return std::make_shared<QVCalculatorOperatorTextHelper>(std::move(configuration));
}

QVCalculatorOperatorTextHelper::QVCalculatorOperatorTextHelper(
    std::shared_ptr<CalculatorTextHelperConfiguration> configuration)
    : m_configuration(std::move(configuration))
{
    // The formatter is set up in the body because it reads m_configuration, which the initializer
    // list has filled by then.
    configureNumberFormatter(m_numberFormatter);
}

void QVCalculatorOperatorTextHelper::setConfiguration(
    std::shared_ptr<CalculatorTextHelperConfiguration> configuration)
{
    // The new configuration is in place before the change is noted, so a text rebuilt afterwards
    // reads the new one. The formatter is left alone: the separator text comes straight from the
    // configuration.
    m_configuration = std::move(configuration);
    noteTextContextChange();
}

// Follows a change of the current locale during the helper's life. Comparing first spares the
// formatter a new locale when nothing changed.
void QVCalculatorOperatorTextHelper::updateNumberFormatterLocaleIfNeeded()
{
    Foundation::Locale current = Foundation::Locale::current();
    if (!(m_numberFormatter.locale() == current))
        m_numberFormatter.setLocale(std::move(current));
}

void QVCalculatorOperatorTextHelper::configureNumberFormatter(Foundation::NumberFormatter& formatter) const
{
    // The locale goes first so that the configuration's separators and fraction digits have the
    // last word over anything it brings.
    formatter.setLocale(Foundation::Locale::current());
    // A null configuration is allowed: the formatter then keeps the settings it has for the
    // locale.
    if (!m_configuration)
        return;
    formatter.setDecimalSeparator(m_configuration->decimalSeparator());
    formatter.setGroupingSeparator(m_configuration->groupingSeparator());
    formatter.setMinimumFractionDigits(m_configuration->minimumFractionDigits());
    formatter.setMaximumFractionDigits(m_configuration->maximumFractionDigits());
}

// Works out one text without the cache. It is const and leaves the formatter's locale as it is, so
// a caller that may reach a plus, minus or percent entry has to update the locale first, as
// keptText does.
std::optional<std::string> QVCalculatorOperatorTextHelper::text(
    Column column, QVCalculatorOperatorType type) const
{
    static_assert(kCovers.size() == columnCount, "a range for every column");
    auto [first, last] = kCovers[static_cast<std::size_t>(column)];
    // This check also keeps the index below within the table. For example, MemoryClear (0) lies
    // before the equation range, which starts at 4, and gives none, while EditLeft (64) is still
    // inside the body range, which ends at 65, and gives "▸".
    if (type < first || type > last)
        return std::nullopt;
    const Row& row = kRows[static_cast<std::size_t>(type)];
    // Any column but the first three falls through to `spoken`, so a new column needs its own
    // branch here as well as a range in kCovers.
    const Entry& entry = column == Column::equation ? row.equation
        : column == Column::key                     ? row.key
        : column == Column::body                    ? row.body
                                                    : row.spoken;
    switch (entry.kind) {
    case Entry::none:
        return std::nullopt;
    case Entry::lookup:
        // An empty default makes a missing translation the key itself.
        return Foundation::Bundle::main()->localizedString(entry.text, {});
    case Entry::literal:
        return std::string(entry.text);
    case Entry::plusSign:
        return m_numberFormatter.plusSign();
    case Entry::minusSign:
        return m_numberFormatter.minusSign();
    case Entry::percentSymbol:
        return m_numberFormatter.percentSymbol();
    case Entry::separator:
        // Without a configuration there is no separator to show, so DigitDot has no equation, key
        // or body text.
        if (!m_configuration)
            return std::nullopt;
        return m_configuration->decimalSeparator();
    }
    // Each kind returns inside the switch; this is reached only by a value outside the
    // enumeration.
    return std::nullopt;
}

// Returns a reference into the cache to spare a copy. A later call that finds another stamp clears
// the cache, so callers copy the text or use it at once.
const std::optional<std::string>& QVCalculatorOperatorTextHelper::keptText(
    Column column, QVCalculatorOperatorType type)
{
    // Static, so that the reference returned for an invalid type outlives the call.
    static const std::optional<std::string> noText;
    if (!isQVCalculatorOperatorType(type))
        return noText;
    auto stamp = textContextStamp();
    // One stamp stands for all columns and types, so a change drops every kept text at once, and
    // each is built again when next asked for.
    if (!(m_kept.stamp == stamp)) {
        m_kept.texts = {};
        m_kept.stamp = stamp;
    }
    auto& kept = m_kept.texts[static_cast<std::size_t>(column)][static_cast<std::size_t>(type)];
    // Two optionals are nested here: the outer one tells whether the text was worked out, the
    // inner one whether the type has a text. A type without one, such as Backspace in the key
    // column, is thus also worked out just once per stamp.
    if (!kept) {
        // Needed only on a miss, because a kept text no longer consults the formatter.
        updateNumberFormatterLocaleIfNeeded();
        kept = text(column, type);
    }
    return *kept;
}

std::optional<std::string> QVCalculatorOperatorTextHelper::equationTextFor(QVCalculatorOperatorType type)
{
    return keptText(Column::equation, type);
}

void QVCalculatorOperatorTextHelper::appendEquationText(QVCalculatorOperatorType type, std::string& text)
{
    // Appends straight from the kept text, without the copy that equationTextFor makes. A type
    // without an equation text leaves `text` unchanged.
    if (const auto& kept = keptText(Column::equation, type))
        text += *kept;
}

std::optional<std::string> QVCalculatorOperatorTextHelper::shortOperatorTextFor(QVCalculatorOperatorType type)
{
    return keptText(Column::key, type);
}

std::optional<std::string> QVCalculatorOperatorTextHelper::shortOperatorTextBodyOnlyFor(
    QVCalculatorOperatorType type)
{
    // Meant to be combined with the corner parts: ArcSin gives "sin" here (before translation) and
    // "-1" at the top right, while its key text holds "sin⁻¹" in one piece.
    return keptText(Column::body, type);
}

std::optional<std::string> QVCalculatorOperatorTextHelper::fullOperatorTextFor(
    QVCalculatorOperatorType type) const
{
    // Can stay const and skip the locale update because no entry of this column takes a symbol
    // from the formatter.
    return text(Column::spoken, type);
}

std::optional<std::string> QVCalculatorOperatorTextHelper::operatorTextTopLeftFor(
    QVCalculatorOperatorType type) const
{
    // Corner parts bypass the translation lookup, so they read the same in each language: "3" for
    // CubicRoot, "y" for NthRoot.
    return given(smallParts(type).topLeft);
}

std::optional<std::string> QVCalculatorOperatorTextHelper::operatorTextTopRightFor(
    QVCalculatorOperatorType type) const
{
    return given(smallParts(type).topRight);
}

std::optional<std::string> QVCalculatorOperatorTextHelper::operatorTextBottomRightFor(
    QVCalculatorOperatorType type) const
{
    // Used by the logarithms with a written base and by MultiplicativeInverse, which fills two
    // corners: "1" at the top left and "x" here, around the body "/".
    return given(smallParts(type).bottomRight);
}

} // namespace Abacor
