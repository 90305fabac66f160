/*
 * Compiles a pattern once and runs searches with a single matcher that is kept beside it. Creation
 * builds both the pattern and the matcher, so an existing object has the two and a failure of
 * either gives null. A search converts the text to UTF-16, points the matcher at it under the
 * lock, and maps the match back to byte offsets.
 */
#include "Platform/Foundation/Text/RegularExpression.h"

#include "Platform/Foundation/Text/ICUSupport.h"
#include "Platform/Foundation/Text/UTF16Text.h"

#include <mutex>
#include <unicode/regex.h>

namespace Foundation {

struct RegularExpression::Engine {
    // Declared before the matcher and so destroyed after it: the matcher refers to this pattern.
    std::unique_ptr<icu::RegexPattern> pattern;
    // Building a matcher costs an allocation per search; one is kept and reset for each text.
    std::mutex lock;
    std::unique_ptr<icu::RegexMatcher> matcher;
};

std::shared_ptr<RegularExpression> RegularExpression::create(std::string_view pattern, Options options)
{
    uint32_t flags = 0;
    if ((static_cast<unsigned>(options) & static_cast<unsigned>(Options::caseInsensitive)) != 0)
        flags |= UREGEX_CASE_INSENSITIVE;
    UErrorCode status = U_ZERO_ERROR;
    UParseError error {};
    auto engine = std::make_unique<Engine>();
    engine->pattern.reset(icu::RegexPattern::compile(fromUTF8(pattern), flags, error, status));
    if (U_FAILURE(status) || !engine->pattern)
        return nullptr;
    engine->matcher.reset(engine->pattern->matcher(status));
    if (U_FAILURE(status) || !engine->matcher)
        return nullptr;
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<RegularExpression>(
        new RegularExpression(std::string(pattern), options, std::move(engine)));
}

RegularExpression::RegularExpression(std::string pattern, Options options, std::unique_ptr<Engine> engine)
    : m_pattern(std::move(pattern))
    , m_options(options)
    , m_engine(std::move(engine))
{ }

RegularExpression::~RegularExpression() = default;

std::optional<RegularExpression::Match> RegularExpression::firstMatch(
    std::string_view text, bool anchored) const
{
    UTF16Text utf16 = toUTF16Text(text);
    // Taken after the conversion, so that threads wait only for the matcher. It is held until the
    // matcher has let go of the text.
    std::lock_guard guard(m_engine->lock);
    icu::RegexMatcher& matcher = *m_engine->matcher;
    matcher.reset(utf16.text);
    UErrorCode status = U_ZERO_ERROR;
    // lookingAt ties the match to the start only, not to the end: "ab" matches in "abc". An error
    // while matching reads as no match.
    bool found = anchored ? matcher.lookingAt(status) : matcher.find(0, status);
    std::optional<Match> match;
    if (U_SUCCESS(status) && found) {
        int32_t start = matcher.start(status);
        int32_t end = matcher.end(status);
        if (U_SUCCESS(status) && start >= 0 && end >= start) {
            // For "b" in "éb" the matcher gives 1 to 2; the byte offsets are 0, 2, 3, so the match
            // is at byte 2 with length 1.
            auto from = utf16.byteOffset[static_cast<std::size_t>(start)];
            match = Match { from, utf16.byteOffset[static_cast<std::size_t>(end)] - from };
        }
    }
    // The matcher must not keep pointing at this call's text.
    matcher.reset(icu::UnicodeString());
    return match;
}

std::optional<std::string> RegularExpression::firstMatchText(std::string_view text, bool anchored) const
{
    auto match = firstMatch(text, anchored);
    if (!match)
        return std::nullopt;
    return std::string(text.substr(match->location, match->length));
}

} // namespace Foundation
