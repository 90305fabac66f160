/*
 * Turns numbers into text and text into numbers with ICU, following settings that the caller
 * changes one at a time. Setters only record a value and raise a revision; ICU comes in when
 * something is formatted, parsed or asked back. Then engine() picks the engine for the wanted
 * locale, resolve() fills the gaps in the settings from the style's defaults, and format() finds
 * or builds an ICU formatter for exactly that result. Spelled-out numbers use a separate
 * rule-based formatter. Const calls fill these caches without a lock, so one formatter must not be
 * used by two threads at once.
 */
#include "Platform/Foundation/Text/NumberFormatter.h"

#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/ICUSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/rbnf.h>
#include <vector>

namespace Foundation {

namespace {

using Style = NumberFormatter::Style;
using RoundingMode = NumberFormatter::RoundingMode;

// ICU shows at most 999 integer, fraction or significant digits.
constexpr int kMaximumDigits = 999;
// Exponents of decimal texts are kept within this, so no text asks for millions of zeros.
constexpr long kMaximumExponent = 1000;
// Configured ICU formatters kept per formatter; a text helper cycles through a handful.
constexpr std::size_t kCachedFormats = 16;

// The count arrives as 64 bits and is clamped before it is narrowed to int, so a huge value cannot
// wrap around: -3 gives 0 and 5000000000 gives 999.
int clampDigits(std::int64_t count)
{
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaximumDigits));
}

icu::DecimalFormat::ERoundingMode toICU(RoundingMode mode)
{
    switch (mode) {
    case RoundingMode::ceiling:
        return icu::DecimalFormat::kRoundCeiling;
    case RoundingMode::floor:
        return icu::DecimalFormat::kRoundFloor;
    case RoundingMode::down:
        return icu::DecimalFormat::kRoundDown;
    case RoundingMode::up:
        return icu::DecimalFormat::kRoundUp;
    case RoundingMode::halfDown:
        return icu::DecimalFormat::kRoundHalfDown;
    case RoundingMode::halfUp:
        return icu::DecimalFormat::kRoundHalfUp;
    // Half-even leaves the switch and shares the final return, which also answers for a value
    // outside the enum. It rounds 2.5 to 2 and 3.5 to 4.
    case RoundingMode::halfEven:
        break;
    }
    return icu::DecimalFormat::kRoundHalfEven;
}

// Accepts one optional sign and any mix of cases: "nan", "-NaN", "+NAN". Setting bit 0x20 lowers
// an ASCII letter, so 'N' (0x4E) and 'n' (0x6E) both compare as 'n'.
bool isNaNText(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return text.size() == 3 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'a' && (text[2] | 0x20) == 'n';
}

// Moves position past a run of ASCII digits and returns the length of the run. On "12.5" from 0 it
// returns 2 and leaves position on the point; where no digit stands it returns 0 and position
// stays.
std::size_t countDigits(std::string_view text, std::size_t& position)
{
    std::size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
        ++position;
    return position - start;
}

// An optional sign, digits with an optional point (at least one digit), an optional exponent
// within kMaximumExponent.
bool isDecimalText(std::string_view text)
{
    // The point is '.' whatever the locale, and neither spaces nor grouping are accepted. "5." and
    // ".5" pass; "", "-" and "." fail because they have no digit.
    std::size_t position = 0;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        ++position;
    std::size_t digits = countDigits(text, position);
    if (position < text.size() && text[position] == '.') {
        ++position;
        digits += countDigits(text, position);
    }
    if (!digits)
        return false;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '-' || text[position] == '+'))
            ++position;
        std::size_t start = position;
        if (!countDigits(text, position))
            return false;
        // Leading zeros go first, so "1e0005" counts as 5. At most four digits then reach stol,
        // which therefore cannot overflow: "1e1000" passes and "1e1001" is refused.
        auto exponent = text.substr(start, position - start);
        while (exponent.size() > 1 && exponent.front() == '0')
            exponent.remove_prefix(1);
        if (exponent.size() > 4 || std::stol(std::string(exponent)) > kMaximumExponent)
            return false;
    }
    // Refuses leftovers, as in "12abc" or "1.2.3".
    return position == text.size();
}

// ICU gives parsed decimals as "1234.5", "1E-6" or "-1.2345E+28"; callers want plain digits.
std::optional<std::string> plainDecimalText(std::string_view text)
{
    if (isNaNText(text))
        return "NaN";
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Collects the digits without the point and remembers how many stand before it: "-1.2345E+28"
    // gives "12345" and a point position of 1. A second point ends the loop, and the exponent
    // check after it then refuses the text.
    std::string digits;
    long pointPosition = -1;
    std::size_t position = 0;
    for (; position < text.size(); ++position) {
        char c = text[position];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && pointPosition < 0)
            pointPosition = static_cast<long>(digits.size());
        else
            break;
    }
    if (digits.empty())
        return std::nullopt; // "Infinity": no decimal has it
    if (pointPosition < 0)
        pointPosition = static_cast<long>(digits.size());
    long exponent = 0;
    if (position < text.size()) {
        if (text[position] != 'E' && text[position] != 'e')
            return std::nullopt;
        auto exponentText = std::string(text.substr(position + 1));
        if (!exponentText.empty() && exponentText.front() == '+')
            exponentText.erase(0, 1);
        // stol throws on an empty or overflowing exponent, and the used count catches trailing
        // characters, as in "1E5x". In all these cases there is no result.
        try {
            std::size_t used = 0;
            exponent = std::stol(exponentText, &used);
            if (used != exponentText.size())
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (exponent > kMaximumExponent || exponent < -kMaximumExponent) {
        // Far outside any decimal: keep the exponent form rather than writing thousands of zeros.
        return std::string(negative ? "-" : "") + std::string(text);
    }
    // The point is moved within the text and nothing is computed, so no digit is rounded. "1E-6"
    // puts it at 1 - 6 = -5, so five zeros go in front and the result is "0.000001". "-1.2345E+28"
    // puts it at 1 + 28 = 29, so 24 zeros are appended to the five digits.
    pointPosition += exponent;
    if (pointPosition < 0) {
        digits.insert(0, static_cast<std::size_t>(-pointPosition), '0');
        pointPosition = 0;
    } else if (pointPosition > static_cast<long>(digits.size())) {
        digits.append(static_cast<std::size_t>(pointPosition) - digits.size(), '0');
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(pointPosition));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointPosition));
    // With nothing but zeros the search returns npos, which min cuts to the whole length; the
    // emptied integer then becomes "0". "007" becomes "7".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.empty())
        integer.assign(1, '0');
    // For an all-zero fraction npos + 1 wraps to 0 and the whole fraction goes; "500" keeps its
    // "5".
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
    // The platform's decimals have no negative zero.
    bool zero = integer == "0" && fraction.empty();
    // "-0.00" has become "0" with no fraction by now and loses its sign, while "-0.50" gives
    // "-0.5".
    return std::string(negative && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

// Everything that decides what an ICU formatter writes: a configured formatter is found by it.
struct Resolved {
    Style style = Style::none;
    int minimumIntegerDigits = 0;
    int maximumIntegerDigits = 0;
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 0;
    bool usesSignificantDigits = false;
    // These two defaults are not read from ICU. The getters minimumSignificantDigits() and
    // maximumSignificantDigits() repeat the same 1 and 6, so the numbers must change together.
    int minimumSignificantDigits = 1;
    int maximumSignificantDigits = 6;
    bool usesGroupingSeparator = false;
    RoundingMode roundingMode = RoundingMode::halfEven;
    bool lenient = false;
    std::string decimalSeparator;
    std::string groupingSeparator;
    std::string exponentSymbol;
    std::string notANumberSymbol;
    std::string minusSign;
    std::string plusSign;
    std::string percentSymbol;
    std::string currencyCode;

    // Decides whether a cached formatter may be reused. A new setting that affects the output
    // needs a field here, a line in resolve and a step in Engine::format; without the field, two
    // different configurations would compare equal and share one formatter.
    bool operator==(const Resolved&) const = default;
};

// Pairs each ICU symbol with the Resolved field that holds its text. Engine::base reads the
// locale's symbols through this table and Engine::format compares and writes them through it, so
// both follow when a row is added. The currency code is not here because it is applied with
// setCurrency.
constexpr std::array<std::pair<icu::DecimalFormatSymbols::ENumberFormatSymbol, std::string Resolved::*>, 7>
    kSymbols { {
        { icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, &Resolved::decimalSeparator },
        { icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, &Resolved::groupingSeparator },
        { icu::DecimalFormatSymbols::kExponentialSymbol, &Resolved::exponentSymbol },
        { icu::DecimalFormatSymbols::kNaNSymbol, &Resolved::notANumberSymbol },
        { icu::DecimalFormatSymbols::kMinusSignSymbol, &Resolved::minusSign },
        { icu::DecimalFormatSymbols::kPlusSignSymbol, &Resolved::plusSign },
        { icu::DecimalFormatSymbols::kPercentSymbol, &Resolved::percentSymbol },
    } };

// The enum's value serves as the index into Engine::bases, which has four slots, so none, decimal,
// currency and scientific must keep the values 0 to 3.
std::size_t styleIndex(Style style)
{
    // Spelled-out words take their digit defaults from the decimal style.
    return style == Style::spellOut ? static_cast<std::size_t>(Style::decimal)
                                    : static_cast<std::size_t>(style);
}

} // namespace

// What the caller has set. An empty optional means "as the style and locale have it", which keeps
// an explicit choice apart from a default: when the style or locale changes, explicit values stay
// and the others follow.
struct NumberFormatter::Settings {
    Style style = Style::none;
    std::optional<Locale> locale;
    std::optional<std::string> decimalSeparator;
    std::optional<std::string> groupingSeparator;
    std::optional<std::string> exponentSymbol;
    std::optional<std::string> notANumberSymbol;
    std::optional<std::string> minusSign;
    std::optional<std::string> plusSign;
    std::optional<std::string> percentSymbol;
    std::optional<std::string> currencyCode;
    std::optional<bool> usesGroupingSeparator;
    std::optional<bool> usesSignificantDigits;
    std::optional<int> minimumSignificantDigits;
    std::optional<int> maximumSignificantDigits;
    std::optional<int> minimumIntegerDigits;
    std::optional<int> maximumIntegerDigits;
    std::optional<int> minimumFractionDigits;
    std::optional<int> maximumFractionDigits;
    std::optional<RoundingMode> roundingMode;
    bool lenient = false;
    // Bumped by every change, so an unchanged formatter finds its ICU formatter at once.
    std::uint64_t revision = 0;
};

// The ICU side of a formatter, bound to one locale identifier for its whole life; engine()
// replaces it when another identifier is wanted. It keeps one untouched formatter per style, a
// small set of configured clones of them, and one spell-out formatter, each made when first
// needed.
struct NumberFormatter::Engine {
    struct Base {
        std::unique_ptr<icu::DecimalFormat> format; // the style as the locale has it
        Resolved defaults;
    };
    struct Entry {
        Resolved key;
        std::unique_ptr<icu::DecimalFormat> format; // none when ICU refused the configuration
        // The value of uses when the entry last served; the smallest marks the entry to overwrite.
        std::uint64_t lastUse = 0;
    };

    explicit Engine(const std::string& identifier)
        : localeIdentifier(identifier)
        , locale(toICULocale(Locale(identifier)))
    { }

    // The locale's symbols, made when a formatter is built from a pattern of its own (the styled
    // formatters ICU makes come with theirs).
    const icu::DecimalFormatSymbols& localeSymbols()
    {
        if (!symbols) {
            UErrorCode status = U_ZERO_ERROR;
            symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
            // The root locale's symbols take over when the locale's own cannot be loaded, so there
            // is still an object to return.
            if (U_FAILURE(status)) {
                status = U_ZERO_ERROR;
                symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
            }
        }
        return *symbols;
    }

    const Base& base(Style style);
    const Resolved& defaults(Style style) { return base(style).defaults; }
    icu::DecimalFormat* format(const Resolved& key);
    // The ICU formatter for the settings, configured.
    icu::DecimalFormat* configured(const Settings& settings);
    static Resolved resolve(const Settings& settings, const Resolved& defaults);
    icu::RuleBasedNumberFormat* spellOut(bool lenient);

    // Kept as the text it was given, because engine() compares it with the wanted identifier.
    std::string localeIdentifier;
    icu::Locale locale;
    std::unique_ptr<icu::DecimalFormatSymbols> symbols;
    std::array<std::optional<Base>, 4> bases; // none, decimal, currency, scientific
    std::vector<Entry> entries;
    std::uint64_t uses = 0;
    std::unique_ptr<icu::RuleBasedNumberFormat> spellOutFormat;

    // What the last call used, for the next call with the same settings.
    std::uint64_t lastRevision = ~std::uint64_t(0);
    // Points into entries, so that vector must not reallocate once an entry is in it. Null until
    // the first call of format.
    Entry* lastEntry = nullptr;
    // The settings and current locale this engine was last found right for.
    std::uint64_t checkedRevision = ~std::uint64_t(0);
    unsigned checkedGeneration = 0;
};

const NumberFormatter::Engine::Base& NumberFormatter::Engine::base(Style style)
{
    auto& slot = bases[styleIndex(style)];
    // A filled slot is not changed again, so the returned reference stays good as long as this
    // engine lives.
    if (slot)
        return *slot;
    // From here on spelled-out style counts as decimal, the style whose slot it shares.
    style = static_cast<Style>(styleIndex(style));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DecimalFormat> format;
    if (style == Style::none) {
        // A formatter without style: no grouping, no fraction digits, and no integer digit
        // before the point (".5").
        format = std::make_unique<icu::DecimalFormat>(
            icu::UnicodeString(u"#"), new icu::DecimalFormatSymbols(localeSymbols()), status);
        format->setMinimumIntegerDigits(0);
    } else {
        auto kind = style == Style::decimal ? UNUM_DECIMAL
            : style == Style::currency      ? UNUM_CURRENCY
                                            : UNUM_SCIENTIFIC;
        std::unique_ptr<icu::NumberFormat> created(icu::NumberFormat::createInstance(locale, kind, status));
        if (U_SUCCESS(status) && dynamic_cast<icu::DecimalFormat*>(created.get()))
            format.reset(static_cast<icu::DecimalFormat*>(created.release()));
        else
            format = std::make_unique<icu::DecimalFormat>(
                icu::UnicodeString(u"#,##0.###"), new icu::DecimalFormatSymbols(localeSymbols()), status);
    }
    // The platform reads strictly unless asked to be lenient.
    format->setLenient(false);

    // Read back from the finished formatter, because Engine::format compares a key with these
    // values to decide which setters to call. A default that differed from what the formatter
    // really does would leave a requested setting unapplied.
    Resolved defaults;
    defaults.style = style;
    defaults.minimumIntegerDigits = style == Style::none ? 0 : format->getMinimumIntegerDigits();
    defaults.maximumIntegerDigits = format->getMaximumIntegerDigits();
    if (style == Style::scientific) {
        // "#E0" shows every significant digit until fraction digits are set, although ICU reports
        // none; -1 stands for that.
        defaults.minimumFractionDigits = -1;
        defaults.maximumFractionDigits = -1;
    } else {
        defaults.minimumFractionDigits = format->getMinimumFractionDigits();
        defaults.maximumFractionDigits = format->getMaximumFractionDigits();
    }
    defaults.usesGroupingSeparator = format->isGroupingUsed();
    const icu::DecimalFormatSymbols& own = *format->getDecimalFormatSymbols();
    for (auto [symbol, field] : kSymbols)
        defaults.*field = toUTF8(own.getSymbol(symbol));
    // Only the currency style has a currency of its own on the formatter. The others take the
    // locale's international code, "USD" for en_US, so currencyCode() has an answer in any style.
    defaults.currencyCode = style == Style::currency
        ? toUTF8(icu::UnicodeString(format->getCurrency()))
        : toUTF8(own.getSymbol(icu::DecimalFormatSymbols::kIntlCurrencySymbol));
    slot.emplace(Base { std::move(format), std::move(defaults) });
    return *slot;
}

icu::DecimalFormat* NumberFormatter::Engine::format(const Resolved& key)
{
    // A counter of calls that serves as a clock for lastUse; each call gets a new number, so no
    // two entries tie.
    ++uses;
    for (auto& entry : entries) {
        if (entry.key == key) {
            entry.lastUse = uses;
            lastEntry = &entry;
            return entry.format.get();
        }
    }

    const Base& styleBase = base(key.style);
    const Resolved& defaults = styleBase.defaults;
    // The style's formatter is cloned and itself left alone. That keeps it in step with defaults,
    // which the comparisons below rely on.
    std::unique_ptr<icu::DecimalFormat> format(styleBase.format->clone());
    UErrorCode status = U_ZERO_ERROR;
    // Only what differs from the style is set: every ICU setter rebuilds the formatter (~3 us).
    bool symbolsDiffer = std::any_of(kSymbols.begin(), kSymbols.end(),
        [&](auto& symbol) { return key.*symbol.second != defaults.*symbol.second; });
    if (symbolsDiffer) {
        // Starts from the clone's own symbols, so those outside kSymbols keep the locale's values.
        icu::DecimalFormatSymbols symbols(*format->getDecimalFormatSymbols());
        for (auto [symbol, field] : kSymbols)
            symbols.setSymbol(symbol, fromUTF8(key.*field));
        format->setDecimalFormatSymbols(symbols);
    }
    // Comes after the symbols are replaced, and runs for a changed symbol too, so that the code is
    // set again on the new symbols. The code must be three ASCII letters: "EUR" and "eur" are
    // passed on, while "EURO" or "E1" sets an error that discards the clone further down.
    if (key.style == Style::currency && (symbolsDiffer || key.currencyCode != defaults.currencyCode)) {
        icu::UnicodeString code = fromUTF8(key.currencyCode);
        bool wellFormed = code.length() == 3;
        for (int32_t i = 0; i < code.length(); ++i)
            wellFormed = wellFormed
                && ((code[i] >= u'A' && code[i] <= u'Z') || (code[i] >= u'a' && code[i] <= u'z'));
        if (wellFormed)
            format->setCurrency(code.getTerminatedBuffer(), status);
        else
            status = U_ILLEGAL_ARGUMENT_ERROR;
    }
    if (key.usesGroupingSeparator != defaults.usesGroupingSeparator)
        format->setGroupingUsed(static_cast<UBool>(key.usesGroupingSeparator));
    // Maximum before minimum: ICU moves the other bound when they cross.
    if (key.maximumIntegerDigits != defaults.maximumIntegerDigits)
        format->setMaximumIntegerDigits(key.maximumIntegerDigits);
    // With fraction digits, the scientific style counts its integer digit only when that is set
    // explicitly: otherwise ICU writes 5 with one fraction digit as "5E0" and 0.00123 with two
    // as "1.2E-3".
    bool fractionDigitsSet = key.maximumFractionDigits != defaults.maximumFractionDigits
        || key.minimumFractionDigits != defaults.minimumFractionDigits;
    if (key.minimumIntegerDigits != defaults.minimumIntegerDigits
        || (key.style == Style::scientific && fractionDigitsSet))
        format->setMinimumIntegerDigits(key.minimumIntegerDigits);
    if (key.maximumFractionDigits != defaults.maximumFractionDigits)
        format->setMaximumFractionDigits(key.maximumFractionDigits);
    if (key.minimumFractionDigits != defaults.minimumFractionDigits)
        format->setMinimumFractionDigits(key.minimumFractionDigits);
    // No else branch is needed, since the clone starts without significant digits. With a maximum
    // of 3, the number 1234 is written with the digits 1230.
    if (key.usesSignificantDigits) {
        format->setMaximumSignificantDigits(key.maximumSignificantDigits);
        format->setMinimumSignificantDigits(key.minimumSignificantDigits);
    }
    // Half-even is ICU's own starting mode as well as the default in Resolved, so an unset mode
    // needs no call.
    if (key.roundingMode != defaults.roundingMode)
        format->setRoundingMode(toICU(key.roundingMode));
    if (key.lenient != defaults.lenient)
        format->setLenient(static_cast<UBool>(key.lenient));
    // A refused configuration is cached as a null formatter. Asking for it again then fails at
    // once without another clone, and string() and number() return nothing.
    if (U_FAILURE(status))
        format.reset();

    if (entries.size() < kCachedFormats) {
        entries.reserve(kCachedFormats); // entries never move: lastEntry points into them
        entries.push_back(Entry { key, std::move(format), uses });
        lastEntry = &entries.back();
    } else {
        // The cache is full, so the entry unused for longest is overwritten in place. A formatter
        // pointer obtained earlier may die here, so callers use it before they ask for another
        // configuration.
        auto oldest = std::min_element(
            entries.begin(), entries.end(), [](auto& a, auto& b) { return a.lastUse < b.lastUse; });
        *oldest = Entry { key, std::move(format), uses };
        lastEntry = &*oldest;
    }
    return lastEntry->format.get();
}

// One formatter serves both modes and is switched only when the wanted leniency differs. A failed
// creation is not remembered: null is returned and the next call tries again.
icu::RuleBasedNumberFormat* NumberFormatter::Engine::spellOut(bool lenient)
{
    if (!spellOutFormat) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, locale, status);
        if (U_FAILURE(status))
            return nullptr;
        spellOutFormat = std::move(format);
    }
    if (static_cast<bool>(spellOutFormat->isLenient()) != lenient)
        spellOutFormat->setLenient(static_cast<UBool>(lenient));
    return spellOutFormat.get();
}

// Lays the explicit settings over the style's defaults and then makes the counts consistent.
// Engine::format uses the result as its cache key, and several getters read from it, so a caller
// is told the same values that formatting uses.
Resolved NumberFormatter::Engine::resolve(const Settings& settings, const Resolved& defaults)
{
    Resolved key = defaults;
    // The defaults of the spelled-out style carry the decimal style, so the wanted style has to be
    // put back.
    key.style = settings.style;
    auto take = [](auto& target, const auto& value) {
        if (value)
            target = *value;
    };
    take(key.decimalSeparator, settings.decimalSeparator);
    take(key.groupingSeparator, settings.groupingSeparator);
    take(key.exponentSymbol, settings.exponentSymbol);
    take(key.notANumberSymbol, settings.notANumberSymbol);
    take(key.minusSign, settings.minusSign);
    take(key.plusSign, settings.plusSign);
    take(key.percentSymbol, settings.percentSymbol);
    take(key.currencyCode, settings.currencyCode);
    take(key.usesGroupingSeparator, settings.usesGroupingSeparator);
    take(key.usesSignificantDigits, settings.usesSignificantDigits);
    take(key.maximumSignificantDigits, settings.maximumSignificantDigits);
    take(key.minimumSignificantDigits, settings.minimumSignificantDigits);
    take(key.maximumIntegerDigits, settings.maximumIntegerDigits);
    take(key.minimumIntegerDigits, settings.minimumIntegerDigits);
    take(key.maximumFractionDigits, settings.maximumFractionDigits);
    take(key.minimumFractionDigits, settings.minimumFractionDigits);
    take(key.roundingMode, settings.roundingMode);
    key.lenient = settings.lenient;
    // The maximum wins when the bounds cross: a minimum of 5 with a maximum of 2 gives 2 and 2.
    key.minimumIntegerDigits = std::min(key.minimumIntegerDigits, key.maximumIntegerDigits);
    // A negative maximum is the scientific style's "unset". Taking the smaller value would then
    // turn an explicit minimum of 2 into -1 and lose it, so the minimum is left alone.
    if (key.maximumFractionDigits >= 0)
        key.minimumFractionDigits = std::min(key.minimumFractionDigits, key.maximumFractionDigits);
    key.minimumSignificantDigits = std::min(key.minimumSignificantDigits, key.maximumSignificantDigits);
    if (!key.usesSignificantDigits) {
        // Unused counts must not tell two equal configurations apart.
        key.minimumSignificantDigits = defaults.minimumSignificantDigits;
        key.maximumSignificantDigits = defaults.maximumSignificantDigits;
    }
    return key;
}

NumberFormatter::NumberFormatter()
    : m_settings(std::make_unique<Settings>())
{ }

NumberFormatter::~NumberFormatter() = default;

// Only the settings are copied. The copy builds its own engine on first use, so the two formatters
// share no ICU state.
NumberFormatter::NumberFormatter(const NumberFormatter& other)
    : m_settings(std::make_unique<Settings>(*other.m_settings))
{ }

NumberFormatter& NumberFormatter::operator=(const NumberFormatter& other)
{
    if (this != &other) {
        *m_settings = *other.m_settings;
        ++m_settings->revision;
    }
    return *this;
}

NumberFormatter::NumberFormatter(NumberFormatter&& other) noexcept
    : m_settings(std::make_unique<Settings>())
{
    // The swap leaves other with fresh default settings in place of a null pointer, so its methods
    // still work.
    std::swap(m_settings, other.m_settings);
    std::swap(m_engine, other.m_engine);
}

NumberFormatter& NumberFormatter::operator=(NumberFormatter&& other) noexcept
{
    // Settings and engine travel together because the engine remembers revision numbers of exactly
    // these settings. The swap hands this formatter's old pair to other, and moving onto itself
    // changes nothing.
    std::swap(m_settings, other.m_settings);
    std::swap(m_engine, other.m_engine);
    return *this;
}

NumberFormatter::Engine& NumberFormatter::engine() const
{
    // The locale is looked up again only when the settings or the current locale have changed.
    unsigned generation = Locale::currentGeneration();
    if (m_engine && m_engine->checkedGeneration == generation
        && m_engine->checkedRevision == m_settings->revision)
        return *m_engine;
    std::string identifier
        = m_settings->locale ? m_settings->locale->identifier() : Locale::current().identifier();
    // An engine for the same identifier is kept with its cached formatters, even if settings
    // changed or setCurrent ran again with an equal locale.
    if (!m_engine || m_engine->localeIdentifier != identifier)
        m_engine = std::make_unique<Engine>(identifier);
    // This generation was read before the locale. If setCurrent runs between the two reads, the
    // older number is stored, so the next call sees a difference and looks again.
    m_engine->checkedGeneration = generation;
    m_engine->checkedRevision = m_settings->revision;
    return *m_engine;
}

namespace {
// An empty optional differs from any value, so setting something to its current default still
// counts as a change and pins it. Setting the same value twice leaves the revision alone and the
// last formatter in use.
template<typename T> void change(std::optional<T>& field, T value, std::uint64_t& revision)
{
    if (field != value) {
        field = std::move(value);
        ++revision;
    }
}
} // namespace

void NumberFormatter::resetSettings()
{
    // The revision continues from the old one. A new Settings starts at 0, a number the engine may
    // have remembered for earlier settings, and it would then go on using their formatter.
    auto revision = m_settings->revision + 1;
    *m_settings = Settings();
    m_settings->revision = revision;
}

NumberFormatter::Style NumberFormatter::numberStyle() const
{
    return m_settings->style;
}

void NumberFormatter::setNumberStyle(Style style)
{
    // Explicit symbols and counts survive a change of style; only the unset ones take the new
    // style's defaults.
    if (m_settings->style != style) {
        m_settings->style = style;
        ++m_settings->revision;
    }
}

Locale NumberFormatter::locale() const
{
    return m_settings->locale ? *m_settings->locale : Locale::current();
}

void NumberFormatter::setLocale(Locale locale)
{
    // Pins the formatter to this locale: later calls of Locale::setCurrent no longer affect it
    // until setLocaleToCurrent.
    change(m_settings->locale, std::move(locale), m_settings->revision);
}

void NumberFormatter::setLocaleToCurrent()
{
    // An empty locale makes engine() follow Locale::current(), including later changes of it.
    if (m_settings->locale) {
        m_settings->locale.reset();
        ++m_settings->revision;
    }
}

// Makes a getter and setter pair for one text symbol. The getter prefers the explicit value and
// otherwise asks the engine for the style's default, which may build an ICU formatter on the first
// call. The setter only records the text; whether a currency code is well formed shows when a
// number is formatted or parsed.
#define ORVANE_SYMBOL(getter, setter, field)                                                                 \
    std::string NumberFormatter::getter() const                                                              \
    {                                                                                                        \
        return m_settings->field ? *m_settings->field : engine().defaults(m_settings->style).field;          \
    }                                                                                                        \
    void NumberFormatter::setter(std::string symbol)                                                         \
    {                                                                                                        \
        change(m_settings->field, std::move(symbol), m_settings->revision);                                  \
    }
ORVANE_SYMBOL(decimalSeparator, setDecimalSeparator, decimalSeparator)
ORVANE_SYMBOL(groupingSeparator, setGroupingSeparator, groupingSeparator)
ORVANE_SYMBOL(exponentSymbol, setExponentSymbol, exponentSymbol)
ORVANE_SYMBOL(notANumberSymbol, setNotANumberSymbol, notANumberSymbol)
ORVANE_SYMBOL(minusSign, setMinusSign, minusSign)
ORVANE_SYMBOL(plusSign, setPlusSign, plusSign)
ORVANE_SYMBOL(percentSymbol, setPercentSymbol, percentSymbol)
ORVANE_SYMBOL(currencyCode, setCurrencyCode, currencyCode)
#undef ORVANE_SYMBOL

bool NumberFormatter::usesGroupingSeparator() const
{
    return Engine::resolve(*m_settings, engine().defaults(m_settings->style)).usesGroupingSeparator;
}

void NumberFormatter::setUsesGroupingSeparator(bool uses)
{
    change(m_settings->usesGroupingSeparator, uses, m_settings->revision);
}

bool NumberFormatter::usesSignificantDigits() const
{
    // No style turns significant digits on by itself, so the engine need not be asked.
    return m_settings->usesSignificantDigits.value_or(false);
}

void NumberFormatter::setUsesSignificantDigits(bool uses)
{
    change(m_settings->usesSignificantDigits, uses, m_settings->revision);
}

int NumberFormatter::minimumSignificantDigits() const
{
    // Limited by the maximum in the same way as in resolve: a minimum of 8 with no maximum set
    // reads as 6.
    return std::min(m_settings->minimumSignificantDigits.value_or(1), maximumSignificantDigits());
}

void NumberFormatter::setMinimumSignificantDigits(std::int64_t count)
{
    // At least one significant digit is kept, so 0 and negative counts are stored as 1.
    change(m_settings->minimumSignificantDigits, std::max(1, clampDigits(count)), m_settings->revision);
    // Setting a count also switches significant digits on. setUsesSignificantDigits(false)
    // switches them off again but keeps the stored counts for later.
    change(m_settings->usesSignificantDigits, true, m_settings->revision);
}

int NumberFormatter::maximumSignificantDigits() const
{
    return m_settings->maximumSignificantDigits.value_or(6);
}

void NumberFormatter::setMaximumSignificantDigits(std::int64_t count)
{
    // A maximum below the stored minimum does not alter that minimum; it only caps it when read or
    // resolved.
    change(m_settings->maximumSignificantDigits, std::max(1, clampDigits(count)), m_settings->revision);
    change(m_settings->usesSignificantDigits, true, m_settings->revision);
}

int NumberFormatter::minimumIntegerDigits() const
{
    // Read through resolve, so the answer is already limited by the maximum and may be smaller
    // than the count that was set.
    return Engine::resolve(*m_settings, engine().defaults(m_settings->style)).minimumIntegerDigits;
}

void NumberFormatter::setMinimumIntegerDigits(std::int64_t count)
{
    // Stored without a look at the maximum. The two are reconciled in resolve, so the order in
    // which a caller sets them does not matter.
    change(m_settings->minimumIntegerDigits, clampDigits(count), m_settings->revision);
}

int NumberFormatter::maximumIntegerDigits() const
{
    return Engine::resolve(*m_settings, engine().defaults(m_settings->style)).maximumIntegerDigits;
}

void NumberFormatter::setMaximumIntegerDigits(std::int64_t count)
{
    change(m_settings->maximumIntegerDigits, clampDigits(count), m_settings->revision);
}

int NumberFormatter::minimumFractionDigits() const
{
    // Turns the scientific style's -1 for "unset" into 0, so callers do not meet the marker.
    return std::max(
        0, Engine::resolve(*m_settings, engine().defaults(m_settings->style)).minimumFractionDigits);
}

void NumberFormatter::setMinimumFractionDigits(std::int64_t count)
{
    change(m_settings->minimumFractionDigits, clampDigits(count), m_settings->revision);
}

int NumberFormatter::maximumFractionDigits() const
{
    // In the scientific style with only a minimum of 2 set, the key holds -1 and 2 and the answer
    // is 2; with neither set it is 0.
    auto key = Engine::resolve(*m_settings, engine().defaults(m_settings->style));
    // An unset maximum of the scientific style follows a set minimum, as ICU has it.
    return key.maximumFractionDigits >= 0 ? key.maximumFractionDigits
                                          : std::max(0, key.minimumFractionDigits);
}

void NumberFormatter::setMaximumFractionDigits(std::int64_t count)
{
    change(m_settings->maximumFractionDigits, clampDigits(count), m_settings->revision);
}

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const
{
    return m_settings->roundingMode.value_or(RoundingMode::halfEven);
}

void NumberFormatter::setRoundingMode(RoundingMode mode)
{
    change(m_settings->roundingMode, mode, m_settings->revision);
}

bool NumberFormatter::isLenient() const
{
    return m_settings->lenient;
}

void NumberFormatter::setLenient(bool lenient)
{
    if (m_settings->lenient != lenient) {
        m_settings->lenient = lenient;
        ++m_settings->revision;
    }
}

icu::DecimalFormat* NumberFormatter::Engine::configured(const Settings& settings)
{
    // The shortcut for repeated calls: the same revision as last time skips resolve, with its
    // copies of eight strings, and the search by key. The entry's lastUse still has to advance, or
    // a busy formatter would look old and be overwritten. A null formatter comes back this way
    // too.
    if (lastEntry && lastRevision == settings.revision) {
        lastEntry->lastUse = ++uses;
        return lastEntry->format.get();
    }
    auto* found = format(resolve(settings, defaults(settings.style)));
    // Recorded only after format() has pointed lastEntry at the matching entry, so the two
    // describe the same configuration.
    lastRevision = settings.revision;
    return found;
}

// Formats a number given as decimal text, which spares it the rounding of a conversion to double
// first. Text is checked before ICU sees it, so "1,5", "Infinity" or "" gives no result.
std::optional<std::string> NumberFormatter::string(std::string_view decimalText) const
{
    if (isNaNText(decimalText))
        decimalText = "NaN"; // ICU would write a sign before a negative one
    else if (!isDecimalText(decimalText))
        return std::nullopt;
    Engine& engine = this->engine();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    icu::StringPiece piece(decimalText.data(), static_cast<int32_t>(decimalText.size()));
    // Of the settings, only locale, style and leniency reach spelled-out text; digit counts,
    // symbols and rounding mode are not passed on.
    if (m_settings->style == Style::spellOut) {
        auto* format = engine.spellOut(m_settings->lenient);
        if (!format)
            return std::nullopt;
        icu::Formattable number;
        // A failure here stays in status, and ICU calls do nothing once status holds an error, so
        // the one check after both branches is enough.
        number.setDecimalNumber(piece, status);
        icu::FieldPosition position;
        format->format(number, text, position, status);
    } else {
        auto* format = engine.configured(*m_settings);
        if (!format)
            return std::nullopt;
        // The null argument says that no field positions are wanted.
        format->format(piece, text, nullptr, status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return toUTF8(text);
}

std::optional<std::string> NumberFormatter::string(double value) const
{
    // Handing NaN to the text version gives both overloads the same unsigned result. Infinities go
    // on to ICU, unlike in the text version, which refuses them.
    if (std::isnan(value))
        return string(std::string_view("NaN")); // x86's 0/0 is a negative NaN
    Engine& engine = this->engine();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    icu::FieldPosition position;
    if (m_settings->style == Style::spellOut) {
        auto* format = engine.spellOut(m_settings->lenient);
        if (!format)
            return std::nullopt;
        format->format(value, text, position, status);
    } else {
        auto* format = engine.configured(*m_settings);
        if (!format)
            return std::nullopt;
        format->format(value, text, position, status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return toUTF8(text);
}

// Parses text by the current style and settings and returns plain digits with '.' as the point, a
// form that the text version of string() accepts. In en_US decimal style "1,234.5" gives "1234.5".
// There is no result if part of the text is left over or the value does not fit a DecimalNumber.
std::optional<std::string> NumberFormatter::number(std::string_view text) const
{
    if (text.empty())
        return std::nullopt;
    Engine& engine = this->engine();
    icu::UnicodeString input = fromUTF8(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    if (m_settings->style == Style::spellOut) {
        auto* format = engine.spellOut(m_settings->lenient);
        if (!format)
            return std::nullopt;
        format->parse(input, result, position);
    } else {
        auto* format = engine.configured(*m_settings);
        if (!format)
            return std::nullopt;
        format->parse(input, result, position);
    }
    // ICU reads the longest prefix that is a number: only the whole text counts.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The piece points into storage owned by result, so result must stay alive and unchanged until
    // decimalText has been used.
    icu::StringPiece decimal = result.getDecimalNumber(status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string_view decimalText(decimal.data(), static_cast<std::size_t>(decimal.size()));
    // What no decimal can hold ("5e-1000", "1e200") is no number here: a reader of the result would
    // get not-a-number or a rounded zero, and the text would not read back as what it wrote.
    if (!isNaNText(decimalText) && DecimalNumber(decimalText).isNaN())
        return std::nullopt;
    // Writes out any exponent ICU used, so "1E-6" is returned as "0.000001".
    return plainDecimalText(decimalText);
}

} // namespace Foundation
