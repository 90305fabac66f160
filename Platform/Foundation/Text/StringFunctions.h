#pragma once

#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Swift/OptionSet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the platform's strings offer beyond bytes: characters (extended grapheme clusters, as the
// platform counts them), case mapping and searching under compare options. Text is UTF-8 throughout;
// offsets are byte offsets into it.
namespace Foundation {

// The platform's string compare options, with their raw values.
enum class CompareOptions : unsigned {
    none = 0,
    caseInsensitive = 1,
    literal = 2,
    backwards = 4,
    anchored = 8,
    numeric = 64,
    diacriticInsensitive = 128,
    widthInsensitive = 256,
    forcedOrdering = 512,
    regularExpression = 1024,
};

} // namespace Foundation

template<> inline constexpr bool Swift::isOptionSet<Foundation::CompareOptions> = true;

namespace Foundation {

using Swift::contains;
using Swift::operator|;

// A found range: byte offset and byte length in the searched text.
struct StringRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const StringRange&) const = default;
};

bool isValidUTF8(std::string_view text);

// The byte offsets at which characters start, followed by the text's size: a text of n characters
// gives n + 1 offsets (just {0} for empty text). Ill-formed bytes count as one character each.
std::vector<std::size_t> characterBoundaries(std::string_view text);
std::size_t characterCount(std::string_view text);

// The text without the white space and line breaks at either end (Unicode's White_Space property:
// spaces, tabs, "\n", "\r", U+0085, U+2028, U+2029, ...), as the platform's
// trimmingCharacters(in: .whitespacesAndNewlines). Ill-formed bytes are kept.
std::string trimmingWhitespacesAndNewlines(std::string_view text);

// Case mapping. Without a locale the mapping is the platform's non-localized one (root rules); with a
// locale it follows that language's rules (Turkish dotted i, Dutch ij, ...). Capitalizing title-cases the
// first letter of each word and lower-cases the rest of it.
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);
std::string capitalized(std::string_view text);
std::string uppercased(std::string_view text, const Locale& locale);
std::string lowercased(std::string_view text, const Locale& locale);
std::string capitalized(std::string_view text, const Locale& locale);

// The first range of `search` in `text` under the options, with no locale: the platform's
// range(of:options:). Without `literal`, canonically equivalent texts match ("é" composed and
// decomposed) and a match never splits a character; `caseInsensitive` folds case fully,
// `diacriticInsensitive` ignores combining marks, `widthInsensitive` full- and half-width forms;
// `anchored` matches only at the start (at the end with `backwards`); `backwards` finds the last
// match; `regularExpression` reads `search` as an ICU regular expression (with `caseInsensitive`
// and `anchored` as flags). None for an empty search text or no match. `numeric` and
// `forcedOrdering` only affect ordering and are ignored here.
std::optional<StringRange> range(std::string_view text, std::string_view search, CompareOptions options);

} // namespace Foundation
