/*
 * Converts, checks, trims, splits, case-maps and searches UTF-8 text, using ICU for what depends
 * on Unicode. ICU works on UTF-16, so results that are positions return to bytes through the
 * offset table that toUTF16Text builds. Character splitting and non-literal searching share one
 * break iterator per thread, which is given a text, walked and then detached before anyone else
 * uses it. A search goes to a regular expression, to a plain byte comparison, or to Folder, which
 * transforms both sides and keeps the way back to the original bytes.
 */
#include "Platform/Foundation/Text/StringFunctions.h"

#include "Platform/Foundation/Text/ICUSupport.h"
#include "Platform/Foundation/Text/UTF16Text.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace Foundation {

// Builds the UTF-16 text with one byte offset per code unit and a last one for the end. "a😀" has
// the units a and a surrogate pair, so the offsets are 0, 1, 1, 5.
UTF16Text toUTF16Text(std::string_view utf8)
{
    UTF16Text result;
    // Enough for any input: no byte yields more than one code unit.
    result.byteOffset.reserve(utf8.size() + 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already moved past the ill-formed bytes, so the loop goes on, and the
        // replacement is one unit with one offset.
        if (c < 0)
            c = 0xFFFD;
        result.text.append(c);
        result.byteOffset.push_back(static_cast<std::size_t>(start));
        if (U16_LENGTH(c) == 2)
            result.byteOffset.push_back(static_cast<std::size_t>(start));
    }
    // Lets a match or boundary at the very end be mapped like any other.
    result.byteOffset.push_back(utf8.size());
    return result;
}

bool isValidUTF8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        // A shortcut for ASCII, which needs no decoding.
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// Narrows the range from both ends by code points with the White_Space property, which includes
// the no-break space. An ill-formed byte counts as text and stops the trimming. For "\t a b \n"
// start becomes 2 and end 5, which leaves "a b".
std::string trimmingWhitespacesAndNewlines(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        // Bounded by start, so stepping back never enters what the first loop removed; for
        // all-white text this loop does not run.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

namespace {

// Building a break iterator costs far more than using one: keep one per thread.
icu::BreakIterator* characterIterator()
{
    // Runs once per thread, at its first call. The thread keeps ownership, so callers must not
    // delete the pointer.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return iterator.get();
}

bool isASCII(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the
    // test.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

// Gives the byte offset of each character's start, then the text's size. "a\r\nb" gives 0, 1, 3,
// 4, and empty text gives just 0.
std::vector<std::size_t> characterBoundaries(std::string_view text)
{
    std::vector<std::size_t> boundaries;
    if (isASCII(text)) {
        // Every ASCII byte is a character of its own, except that CR LF is one.
        boundaries.reserve(text.size() + 1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0 && text[i] == '\n' && text[i - 1] == '\r')
                continue;
            boundaries.push_back(i);
        }
        boundaries.push_back(text.size());
        return boundaries;
    }
    UTF16Text utf16 = toUTF16Text(text);
    icu::BreakIterator* iterator = characterIterator();
    iterator->setText(utf16.text);
    for (int32_t position = iterator->first(); position != icu::BreakIterator::DONE;
         position = iterator->next())
        boundaries.push_back(utf16.byteOffset[static_cast<std::size_t>(position)]);
    // The iterator outlives this call but utf16 does not, so it must not stay on that text.
    iterator->setText(icu::UnicodeString());
    return boundaries;
}

// The list has one entry more than there are characters, and at least one, so this cannot wrap
// below zero.
std::size_t characterCount(std::string_view text)
{
    return characterBoundaries(text).size() - 1;
}

// The root locale keeps the result independent of the user's language. The length may change: "ß"
// becomes "SS".
std::string uppercased(std::string_view text)
{
    return toUTF8(fromUTF8(text).toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text)
{
    return toUTF8(fromUTF8(text).toLower(icu::Locale::getRoot()));
}

// Without an iterator of ours ICU finds the words itself, and it lowercases the rest of each:
// "hELLO wORLD" becomes "Hello World".
std::string capitalized(std::string_view text)
{
    return toUTF8(fromUTF8(text).toTitle(nullptr, icu::Locale::getRoot()));
}

// The locale can change the mapping: "i" becomes "İ" in Turkish and "I" in the root locale.
std::string uppercased(std::string_view text, const Locale& locale)
{
    return toUTF8(fromUTF8(text).toUpper(toICULocale(locale)));
}

std::string lowercased(std::string_view text, const Locale& locale)
{
    return toUTF8(fromUTF8(text).toLower(toICULocale(locale)));
}

std::string capitalized(std::string_view text, const Locale& locale)
{
    return toUTF8(fromUTF8(text).toTitle(nullptr, toICULocale(locale)));
}

namespace {

// The searched text after the transformations the options ask for, cut into units (characters, or
// code points for a literal search) that a match must start and end on.
struct FoldedText {
    icu::UnicodeString text;
    std::vector<int32_t> unitStart; // offset in `text` where each unit starts, then text.length()
    std::vector<std::size_t> byteStart; // per unit, in the original text
    // For "Äb" without case and diacritics the text is "ab", unitStart 0, 1, 2, byteStart 0, 2 and
    // byteEnd 2, 3.
    std::vector<std::size_t> byteEnd;
};

class Folder {
public:
    explicit Folder(CompareOptions options)
        : m_literal(contains(options, CompareOptions::literal))
        , m_caseInsensitive(contains(options, CompareOptions::caseInsensitive))
        , m_diacriticInsensitive(contains(options, CompareOptions::diacriticInsensitive))
        , m_widthInsensitive(contains(options, CompareOptions::widthInsensitive))
    {
        UErrorCode status = U_ZERO_ERROR;
        // These instances belong to ICU and must not be deleted.
        m_nfd = icu::Normalizer2::getNFDInstance(status);
        m_nfkd = icu::Normalizer2::getNFKDInstance(status);
        // Without normalizers the search still runs, on text left as it is.
        if (U_FAILURE(status))
            m_nfd = m_nfkd = nullptr;
    }

    bool isPlainLiteral() const
    {
        return m_literal && !m_caseInsensitive && !m_diacriticInsensitive && !m_widthInsensitive;
    }

    // Applies the transformations in a fixed order: width, decomposition, case, then removal of
    // marks. The text and the search string must both pass through here with the same options, or
    // equal characters would not compare equal.
    icu::UnicodeString fold(const icu::UnicodeString& piece) const
    {
        icu::UnicodeString out;
        for (int32_t i = 0; i < piece.length();) {
            UChar32 c = piece.char32At(i);
            i += U16_LENGTH(c);
            icu::UnicodeString one(c);
            if (m_widthInsensitive && m_nfkd) {
                auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
                // Only full-width and half-width forms are replaced, so "Ａ" becomes "A" while
                // other compatibility characters such as "①" stay distinct.
                if (type == U_DT_WIDE || type == U_DT_NARROW)
                    one = normalize(m_nfkd, one);
            }
            out.append(one);
        }
        // Decomposing makes a precomposed "é" equal to "e" with a combining accent. Ignoring
        // diacritics needs it even in a literal search, since a mark must stand apart to be
        // removed.
        bool decompose = !m_literal || m_diacriticInsensitive;
        if (decompose)
            out = normalize(m_nfd, out);
        if (m_caseInsensitive) {
            out.foldCase();
            // Case folding can leave text that is no longer in normalized form.
            if (decompose)
                out = normalize(m_nfd, out);
        }
        if (m_diacriticInsensitive) {
            icu::UnicodeString stripped;
            for (int32_t i = 0; i < out.length();) {
                UChar32 c = out.char32At(i);
                i += U16_LENGTH(c);
                // Removes "é"'s accent after decomposition. Letters without a decomposition, such
                // as "ø", stay, and a piece made of marks alone becomes empty.
                if (u_charType(c) != U_NON_SPACING_MARK)
                    stripped.append(c);
            }
            out = stripped;
        }
        return out;
    }

    // Folds each unit separately and records where it begins in the folded text, because folding
    // may lengthen, shorten or empty it and offsets alone would no longer lead back to the bytes.
    FoldedText foldText(std::string_view text) const
    {
        UTF16Text utf16 = toUTF16Text(text);
        std::vector<int32_t> cuts;
        if (m_literal) {
            // Steps by whole code points, so a surrogate pair is never cut.
            for (int32_t i = 0; i < utf16.text.length(); i += U16_LENGTH(utf16.text.char32At(i)))
                cuts.push_back(i);
            cuts.push_back(utf16.text.length());
        } else {
            icu::BreakIterator* iterator = characterIterator();
            iterator->setText(utf16.text);
            for (int32_t p = iterator->first(); p != icu::BreakIterator::DONE; p = iterator->next())
                cuts.push_back(p);
            iterator->setText(icu::UnicodeString());
        }
        FoldedText folded;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            icu::UnicodeString unit;
            utf16.text.extract(cuts[k], cuts[k + 1] - cuts[k], unit);
            folded.unitStart.push_back(folded.text.length());
            folded.byteStart.push_back(utf16.byteOffset[static_cast<std::size_t>(cuts[k])]);
            folded.byteEnd.push_back(utf16.byteOffset[static_cast<std::size_t>(cuts[k + 1])]);
            folded.text.append(fold(unit));
        }
        // The closing entry lets a match that reaches the end of the text find a unit boundary
        // there.
        folded.unitStart.push_back(folded.text.length());
        return folded;
    }

private:
    static icu::UnicodeString normalize(const icu::Normalizer2* normalizer, const icu::UnicodeString& text)
    {
        if (!normalizer)
            return text;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString out = normalizer->normalize(text, status);
        return U_FAILURE(status) ? text : out;
    }

    bool m_literal;
    bool m_caseInsensitive;
    bool m_diacriticInsensitive;
    bool m_widthInsensitive;
    const icu::Normalizer2* m_nfd = nullptr;
    const icu::Normalizer2* m_nfkd = nullptr;
};

// Compares bytes with no folding. Anchored and backwards together mean the end of the text;
// backwards alone means the last occurrence, so "abc" in "abcabc" is at 3.
std::optional<StringRange> plainRange(
    std::string_view text, std::string_view search, bool backwards, bool anchored)
{
    if (anchored) {
        if (backwards ? text.ends_with(search) : text.starts_with(search))
            return StringRange { backwards ? text.size() - search.size() : 0, search.size() };
        return std::nullopt;
    }
    std::size_t found = backwards ? text.rfind(search) : text.find(search);
    if (found == std::string_view::npos)
        return std::nullopt;
    return StringRange { found, search.size() };
}

std::optional<StringRange> regularExpressionRange(
    std::string_view text, std::string_view pattern, CompareOptions options)
{
    uint32_t flags = contains(options, CompareOptions::caseInsensitive) ? UREGEX_CASE_INSENSITIVE : 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(fromUTF8(pattern), flags, status));
    if (U_FAILURE(status))
        return std::nullopt;
    UTF16Text utf16 = toUTF16Text(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(utf16.text, status));
    if (U_FAILURE(status))
        return std::nullopt;
    std::optional<std::pair<int32_t, int32_t>> found;
    if (contains(options, CompareOptions::anchored)) {
        if (matcher->lookingAt(status) && U_SUCCESS(status))
            found = std::pair(matcher->start(status), matcher->end(status));
    } else {
        // ICU searches only forwards, so backwards runs through the matches and keeps the last.
        // They do not overlap: "aa" in "aaa" gives 0, not 1.
        while (matcher->find(status) && U_SUCCESS(status)) {
            found = std::pair(matcher->start(status), matcher->end(status));
            if (!contains(options, CompareOptions::backwards))
                break;
        }
    }
    if (!found || U_FAILURE(status))
        return std::nullopt;
    std::size_t start = utf16.byteOffset[static_cast<std::size_t>(found->first)];
    std::size_t end = utf16.byteOffset[static_cast<std::size_t>(found->second)];
    return StringRange { start, end - start };
}

} // namespace

// Gives the byte range of a match in the original text, whose length may differ from that of the
// search string. An empty search string matches nothing.
std::optional<StringRange> range(std::string_view text, std::string_view search, CompareOptions options)
{
    if (search.empty())
        return std::nullopt;
    if (contains(options, CompareOptions::regularExpression))
        return regularExpressionRange(text, search, options);
    bool backwards = contains(options, CompareOptions::backwards);
    bool anchored = contains(options, CompareOptions::anchored);
    Folder folder(options);
    if (folder.isPlainLiteral())
        return plainRange(text, search, backwards, anchored);

    FoldedText folded = folder.foldText(text);
    icu::UnicodeString needle = folder.fold(fromUTF8(search));
    // A search for a lone accent that ignores diacritics folds to nothing, and an empty needle
    // would match everywhere.
    if (needle.isEmpty())
        return std::nullopt;
    auto unitAt = [&](int32_t offset) -> std::optional<std::size_t> {
        // A binary search, possible because unitStart never decreases; it finds the first unit at
        // the offset.
        auto it = std::lower_bound(folded.unitStart.begin(), folded.unitStart.end(), offset);
        if (it == folded.unitStart.end() || *it != offset)
            return std::nullopt;
        // Units that fold to nothing share an offset with the next unit: take the last of them at a start
        // and the first of them at an end, so that a match covers no more than it must.
        return static_cast<std::size_t>(it - folded.unitStart.begin());
    };
    // Turns a hit in the folded text into bytes if it starts and ends on unit boundaries.
    // Searching "e" in a non-literal "é" hits 0 to 1, but the units start at 0 and 2, so it is
    // refused.
    auto accept = [&](int32_t start) -> std::optional<StringRange> {
        int32_t end = start + needle.length();
        auto first = unitAt(start);
        auto last = unitAt(end);
        if (!first || !last || *last == 0)
            return std::nullopt;
        std::size_t firstUnit = *first;
        // In a literal search ignoring diacritics, "a", a combining accent and "b" start at 0, 1,
        // 1. A hit on "b" first finds the accent's unit and moves on to its own.
        while (firstUnit + 1 < folded.byteStart.size() && folded.unitStart[firstUnit + 1] == start)
            ++firstUnit;
        std::size_t location = folded.byteStart[firstUnit];
        std::size_t endByte = folded.byteEnd[*last - 1];
        return StringRange { location, endByte - location };
    };

    const int32_t length = folded.text.length();
    if (anchored) {
        // Only one position is tried; a needle longer than the text makes it negative when
        // backwards.
        int32_t start = backwards ? length - needle.length() : 0;
        if (start < 0 || folded.text.compare(start, needle.length(), needle) != 0)
            return std::nullopt;
        return accept(start);
    }
    if (backwards) {
        // Each round looks for a match that ends before the last one found did.
        for (int32_t limit = length;;) {
            int32_t found = folded.text.lastIndexOf(needle, 0, limit);
            if (found < 0)
                return std::nullopt;
            if (auto match = accept(found))
                return match;
            if (found == 0)
                return std::nullopt;
            // Excludes the refused hit but keeps overlapping ones: a needle of length 2 refused at
            // 5 sets the limit to 6, so the next may start at 4.
            limit = found + needle.length() - 1;
        }
    }
    for (int32_t from = 0; from <= length;) {
        int32_t found = folded.text.indexOf(needle, from);
        if (found < 0)
            return std::nullopt;
        if (auto match = accept(found))
            return match;
        // Moves by one, not by the needle's length, so that an overlapping hit is not missed. For
        // "e" in "ée" the hit at 0 is refused and the one at 2 gives byte 2, length 1.
        from = found + 1;
    }
    return std::nullopt;
}

} // namespace Foundation
