#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"
#include "Platform/Foundation/Dates/Date.h"

#include <cstdint>
#include <string>
#include <string_view>

// The texts the engagement service makes of dynamic values, as the platform's own language writes
// them: the event validation measures them and names the kinds it refuses, and user properties that
// are no profile values travel as their debug text.
namespace OrvaneEngagement::EngagementValueTexts {

// Decimal digits with a leading "-": "42", "-7".
std::string description(std::int64_t value);
// The shortest text that reads back as the same number, with ".0" for whole numbers: "1.5", "2.0",
// "0.0001"; exponent form outside 1e-4 ... 2^54: "1e-05", "1e+20". "nan", "inf", "-inf".
std::string description(double value);
std::string description(float value);
// "2001-01-01 00:00:00 +0000": UTC, whole seconds.
std::string description(Foundation::Date date);

// The debug text of a value: numbers, Booleans and dates as above, texts quoted and escaped
// ("\"a\\n\""), data as "<n> bytes", lists as "[1, 2]", maps as "[\"k\": 1]" (empty: "[:]").
std::string debugDescription(const Foundation::AnyValue& value);

// The unqualified name of a kind's run-time type: "Int", "Float", "Double", "Bool", "String", "Data",
// "Date", "Array<Any>", "Dictionary<String, Any>".
std::string_view typeName(Foundation::AnyValue::Kind kind);

} // namespace OrvaneEngagement::EngagementValueTexts
