#pragma once

// Text operations that answer nothing, false or empty text instead of failing. Text is UTF-8; an
// absent text is an empty optional. "Characters" are what a reader sees as one (extended grapheme
// clusters): composed and decomposed "é" are one character each, so is an emoji with its modifiers.

#include "Platform/Foundation/Coding/JSONSerialization.h"
#include "Platform/Foundation/Text/StringFunctions.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// A half-open and a closed range of character offsets, for bounds().
struct Range {
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
};
struct ClosedRange {
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;
};

// qvIsEmpty: true when the text is absent or has no characters. A text that is present is judged by
// its characters, whatever type holds it.
bool isEmpty(std::optional<std::string_view> text);
bool isEmpty(const char* text);
// qvIsNotEmpty: the negation of isEmpty.
bool isNotEmpty(std::optional<std::string_view> text);
bool isNotEmpty(const char* text);

// qvDoesString:containsString:options: false when either text is absent or empty; otherwise whether the
// second occurs in the first under the options, over the whole text, with no locale.
bool doesString(std::optional<std::string_view> text, std::optional<std::string_view> search,
    Foundation::CompareOptions options = Foundation::CompareOptions::none);

// qvRandomStringWithNumberOfCharacters: that many letters, each drawn uniformly from "A" to "Z" with the
// system's random source; nothing for a negative count, a count whose text cannot be allocated, or
// when the random source fails.
std::optional<std::string> randomString(std::int64_t numberOfCharacters);

// urlEncode: the form encoding of the UTF-8 bytes: a space becomes "+", "A"-"Z", "a"-"z", "0"-"9", ".",
// "-", "_" and "~" stay, every other byte becomes "%XX" (upper-case hexadecimal). "a b&c" gives
// "a+b%26c". Nothing for an absent text.
std::optional<std::string> urlEncode(std::optional<std::string_view> text);

// queryParameters: the text read as a query "k=v&k=v": pieces without "=" are skipped, keys are taken
// as they are, values percent-decoded ("+" stays "+"), parts after a second "=" ignored, a piece whose
// value cannot be decoded skipped; a later key replaces an earlier one.
std::map<std::string, std::string> queryParameters(std::string_view text);

// urlEncodeQueryParameter: percent-encodes exactly the characters of
// {}!*'"();:@&=+$,/?%#[]<> and space; every other character, ASCII or not, stays. Nothing for text that
// is not well-formed UTF-8.
std::optional<std::string> urlEncodeQueryParameter(std::string_view text);

// qvStringByCapitalizingFirstLetter: text of fewer than two UTF-16 units is capitalized as a whole;
// otherwise its first UTF-16 unit is upper-cased and the rest kept ("hello world" -> "Hello world").
std::string qvStringByCapitalizingFirstLetter(std::string_view text);

// qvObjectFromJSONString / qvMutableObjectFromJSONString: the JSON object the text holds; nothing for
// text that is not well-formed UTF-8 or not JSON with an array or dictionary at its top.
std::optional<Foundation::JSONObject> qvObjectFromJSONString(std::string_view text);
std::optional<Foundation::JSONObject> qvMutableObjectFromJSONString(std::string_view text);
// qvStringWithJSONObject: the JSON text of the object; nothing when it is not a valid JSON object.
std::optional<std::string> qvString(const Foundation::JSONObject& object);

// subscript(bounds:): the characters from the lower bound up to (not including) the upper bound, or up
// to and including it for a closed range; nothing when the lower bound is negative or the range reaches
// past the last character.
std::optional<std::string> bounds(std::string_view text, Range range);
std::optional<std::string> bounds(std::string_view text, ClosedRange range);

// isValidHexString: no character outside "0123456789ABCDEFabcdef" (empty text is valid).
bool isValidHexString(std::string_view text);

// The platform's capitalized, upper-case and lower-case forms under the current locale.
std::string qvLocalizedCapitalized(std::string_view text);
std::string qvLocalizedUppercase(std::string_view text);
std::string qvLocalizedLowercase(std::string_view text);

} // namespace QVFrameworkCoreLogic
