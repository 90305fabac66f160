#pragma once

#include "Abacor/AbacorExport.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Abacor::SpelledOutNumbers {

// What ICU's English spell-out readers answer for a text, told without them: building ICU's rule
// based reader costs milliseconds, and its lenient reader tens of milliseconds more for a
// collator, on the first number word of a process.
//
// The readings are those of the text reader's way with ICU: a text of letters and spaces is read
// strictly with each tens word joined to the unit word after it ("twenty three" as
// "twenty-three"), and leniently as it stands when that reads nothing; any other text is read
// strictly as it stands. Only what is known to read alike is answered here:
// - whole numbers below a quadrillion written the way the spell-out rules write them ("minus two
//   hundred five thousand thirty-one"), with a space or a hyphen between a tens and a unit word;
// - such a number with "point" and digit words after it ("two hundred point two five", also
//   "two hundred zero point five"), which ICU adds up as doubles;
// - such a number with "and" before its last word below a hundred where the verbose rules take it
//   ("one hundred and five", "two thousand and five", "one million and five");
// - none for a text of those words that begins with a scale word ("hundred twenty"), that has
//   any other word after "point" ("one point five million") or nothing before it, for a lone
//   word the rules use that is no number ("point", "and"), for a hyphen before one word
//   ("-fifth"), and for a text without any letter, digit or infinity sign ("**").
// Everything else ("one hundred and five thousand", "fifth", "nineteen hundred") is for ICU, as
// before.
struct Reading {
    // The plain decimal text of the value ("-205031"), or none when the text is no number.
    std::optional<std::string> value;
};

// `lowered` is the text in lower case.
ABACOR_EXPORT std::optional<Reading> read(std::string_view lowered);

// The words the English spell-out writer gives a number below a quadrillion ("one thousand two
// hundred thirty-four", "minus five", "one point two five"), from its plain decimal text; none for
// any other text (a larger number, more digits than a double holds), which is for ICU.
ABACOR_EXPORT std::optional<std::string> write(std::string_view decimalText);

// Every word, in lower case, that the English spell-out rules are written with ("one", "hundred",
// "minus", "point", "ordinal", ...): the runs of letters in ICU's rules, sorted. Cannot fail.
ABACOR_EXPORT std::span<const std::string_view> ruleWords();

} // namespace Abacor::SpelledOutNumbers
