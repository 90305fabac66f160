/*
 * Turns event values into readable text and value kinds into type names. Both floating-point
 * overloads share one template, which first extracts the shortest digits and a decimal exponent,
 * then chooses between plain and exponential layout. The debug form picks a writer by kind and
 * calls itself for the elements of lists and maps, quoting strings so that their content stays
 * distinct from the surrounding punctuation.
 */
#include "OrvaneEngagement/Events/EngagementValueTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace OrvaneEngagement::EngagementValueTexts {

namespace {

using Foundation::AnyValue;

// The shortest round-trip digits of a finite, non-zero value and its decimal exponent: the value is
// 0.<digits> x 10^exponent.
template<class Real> void shortestDigits(Real value, std::string& digits, int& exponent)
{
    // For 1234.5 the text is "1.2345e+03", which gives the digits "12345" and the exponent 4.
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    std::string_view scientific(text, static_cast<std::size_t>(result.ptr - text));
    auto e = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, e);
    digits.clear();
    for (char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    // from_chars takes a "-" but no "+".
    const char* first = scientific.data() + e + 1;
    if (*first == '+')
        ++first;
    int power = 0;
    std::from_chars(first, scientific.data() + scientific.size(), power);
    // The point moves from behind the first digit to in front of it, which raises the power by
    // one.
    exponent = power + 1;
}

// (GCC 12 at -O3 sees false overlaps in `"x" + std::string`, so texts are built by appending.)
template<class Real> std::string realDescription(Real value)
{
    // Tested before the sign, so a NaN with its sign bit set has no minus.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string text;
    // The sign bit also catches negative zero, which a comparison with 0 would miss: it becomes
    // "-0.0".
    if (std::signbit(value))
        text.push_back('-');
    if (value == 0) {
        text.append("0.0");
        return text;
    }
    std::string digits;
    int exponent = 0;
    shortestDigits(value, digits, exponent);
    // Plain layout covers 0.0001 (exponent -3) up to and including 2^54; 0.00001 has exponent -4
    // and becomes "1e-05".
    const bool exponential = exponent < -3 || std::fabs(static_cast<double>(value)) > 0x1.0p54;
    if (exponential) {
        text.push_back(digits[0]);
        if (digits.size() > 1)
            text.append(".").append(digits, 1);
        // One digit stands before the point here, so the power is one less than the exponent of
        // the 0.<digits> form.
        int power = exponent - 1;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "e%c%02d", power < 0 ? '-' : '+', std::abs(power));
        text.append(suffix);
        return text;
    }
    if (exponent <= 0) {
        // For 0.00012 the digits are "12" and the exponent -3: three zeros go between the point
        // and the digits.
        text.append("0.").append(static_cast<std::size_t>(-exponent), '0').append(digits);
    } else if (static_cast<std::size_t>(exponent) >= digits.size()) {
        // For 1500 the digits "15" and exponent 4 need two zeros, giving "1500.0"; the ".0" marks
        // whole values as real numbers.
        text.append(digits).append(static_cast<std::size_t>(exponent) - digits.size(), '0').append(".0");
    } else {
        auto whole = static_cast<std::size_t>(exponent);
        text.append(digits, 0, whole).append(".").append(digits, whole);
    }
    return text;
}

std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (char c : text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would count
        // as below 0x20; unsigned, they pass through unchanged.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\0':
            result += "\\0";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%X}", byte);
                result += escaped;
            } else {
                result.push_back(c);
            }
        }
    }
    result.push_back('"');
    return result;
}

} // namespace

std::string description(std::int64_t value)
{
    return std::to_string(value);
}

std::string description(double value)
{
    return realDescription(value);
}

std::string description(float value)
{
    // Stays a float so that the digits are the shortest for that type: 0.1f gives "0.1", while a
    // double would show the widened value's extra digits.
    return realDescription(value);
}

std::string description(Foundation::Date date)
{
    // Rounds down, also before 1970: -0.5 becomes -1, the second 23:59:59 of the day before, where
    // a plain cast would give 0.
    double seconds = std::floor(date.timeIntervalSince1970());
    // Beyond what a 64-bit time can hold the clock has no calendar day: say so rather than guess.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e17)
        return "<date out of range>";
    auto time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    // Can still fail within the bound above: 1e17 seconds is over three billion years, more than
    // an int year holds.
    if (!gmtime_r(&time, &parts))
        return "<date out of range>";
    char text[64];
    // The fields count years from 1900 and months from 0. The year is widened before the addition
    // so that a very large one cannot overflow int.
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d +0000",
        static_cast<long long>(parts.tm_year) + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
        parts.tm_min, parts.tm_sec);
    return text;
}

std::string debugDescription(const AnyValue& value)
{
    // Each case dereferences without a test, relying on the kind to match the type held; a new
    // kind needs its own case here and in typeName.
    switch (value.kind()) {
    case AnyValue::Kind::integer:
        return description(*value.get<std::int64_t>());
    case AnyValue::Kind::float_:
        return description(*value.get<float>());
    case AnyValue::Kind::double_:
        return description(*value.get<double>());
    case AnyValue::Kind::boolean:
        return *value.get<bool>() ? "true" : "false";
    case AnyValue::Kind::string:
        return quoted(*value.get<std::string>());
    case AnyValue::Kind::data:
        return std::to_string(value.get<Foundation::Data>()->size()).append(" bytes");
    case AnyValue::Kind::date:
        return description(*value.get<Foundation::Date>());
    case AnyValue::Kind::array: {
        std::string text = "[";
        bool first = true;
        for (const auto& element : *value.get<AnyValue::Array>()) {
            if (!first)
                text += ", ";
            first = false;
            text.append(debugDescription(element));
        }
        text.push_back(']');
        return text;
    }
    case AnyValue::Kind::dictionary: {
        const auto& dictionary = *value.get<AnyValue::Dictionary>();
        // Keeps an empty map distinct from an empty list, which is "[]".
        if (dictionary.empty())
            return "[:]";
        std::string text = "[";
        bool first = true;
        for (const auto& [key, element] : dictionary) {
            if (!first)
                text += ", ";
            first = false;
            text.append(quoted(key)).append(": ").append(debugDescription(element));
        }
        text.push_back(']');
        return text;
    }
    }
    return {};
}

// The views refer to string literals, so they stay valid after the call. Element types are not
// examined: a list of integers is also "Array<Any>".
std::string_view typeName(AnyValue::Kind kind)
{
    switch (kind) {
    case AnyValue::Kind::integer:
        return "Int";
    case AnyValue::Kind::float_:
        return "Float";
    case AnyValue::Kind::double_:
        return "Double";
    case AnyValue::Kind::boolean:
        return "Bool";
    case AnyValue::Kind::string:
        return "String";
    case AnyValue::Kind::data:
        return "Data";
    case AnyValue::Kind::date:
        return "Date";
    case AnyValue::Kind::array:
        return "Array<Any>";
    case AnyValue::Kind::dictionary:
        return "Dictionary<String, Any>";
    }
    return "Any";
}

} // namespace OrvaneEngagement::EngagementValueTexts
