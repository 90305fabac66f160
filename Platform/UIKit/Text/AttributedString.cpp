/*
 * Keeps a text together with runs of attributes over its bytes, and decides when two attribute
 * sets count as the same. Construction gives a text at most one run, and further runs come from
 * appending, which uses the comparison to grow the last run instead of adding an equal one. Lookup
 * is a walk over those runs.
 */
#include "Platform/UIKit/Text/AttributedString.h"

#include <algorithm>
#include <type_traits>

namespace UIKit {

bool isEqual(const AttributeValue& a, const AttributeValue& b)
{
    // Settles the type first, since std::get below throws when b holds another alternative.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::string>) {
                return left == right;
            } else {
                // Covers the same object and also two null pointers; a single null is caught next
                // and equals nothing.
                if (left == right)
                    return true;
                if (!left || !right)
                    return false;
                if constexpr (std::is_same_v<T, std::shared_ptr<Font>>) {
                    return left->fontName() == right->fontName() && left->pointSize() == right->pointSize();
                } else if constexpr (std::is_same_v<T, std::shared_ptr<Color>>) {
                    if (left->isDynamic() || right->isDynamic() || left->patternImage()
                        || right->patternImage())
                        return false;
                    return left->rgba() == right->rgba();
                } else {
                    return left->alignment() == right->alignment()
                        && left->lineBreakMode() == right->lineBreakMode();
                }
            }
        },
        a);
}

bool isEqual(const Attributes& a, const Attributes& b)
{
    // The sizes must match first, because this form of std::equal reads as many entries from b as
    // a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const auto& left, const auto& right) {
               return left.first == right.first && isEqual(left.second, right.second);
           });
}

AttributedString::AttributedString(std::string string, Attributes attributes)
    : m_string(std::move(string))
{
    if (!m_string.empty())
        m_runs.push_back(Run { 0, m_string.size(), std::move(attributes) });
}

const Attributes& AttributedString::attributes(std::size_t location) const
{
    // Static because a reference is returned, which must outlive the call.
    static const Attributes none;
    for (const Run& run : m_runs) {
        if (location >= run.location && location < run.location + run.length)
            return run.attributes;
    }
    return none;
}

void AttributedString::append(const AttributedString& other)
{
    // Taken before the text grows: appending "cd" to "ab" shifts its run from 0 to 2, or makes one
    // run of length 4 when the attributes are equal.
    std::size_t offset = m_string.size();
    m_string += other.m_string;
    for (const Run& run : other.m_runs) {
        if (!m_runs.empty() && isEqual(m_runs.back().attributes, run.attributes)) {
            m_runs.back().length += run.length;
            continue;
        }
        m_runs.push_back(Run { run.location + offset, run.length, run.attributes });
    }
}

} // namespace UIKit
