#pragma once

#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"

#include <compare>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace UIKit {

// An attribute name; the platform's keys carry their raw values ("NSFont", ...).
class AttributedStringKey {
public:
    explicit AttributedStringKey(std::string rawValue)
        : m_rawValue(std::move(rawValue))
    { }
    static AttributedStringKey font() { return AttributedStringKey("NSFont"); }
    static AttributedStringKey foregroundColor() { return AttributedStringKey("NSColor"); }
    static AttributedStringKey paragraphStyle() { return AttributedStringKey("NSParagraphStyle"); }
    static AttributedStringKey link() { return AttributedStringKey("NSLink"); }

    const std::string& rawValue() const { return m_rawValue; }
    auto operator<=>(const AttributedStringKey&) const = default;

private:
    std::string m_rawValue;
};

using AttributeValue = std::variant<std::shared_ptr<Font>, std::shared_ptr<Color>,
    std::shared_ptr<ParagraphStyle>, std::string>;
using Attributes = std::map<AttributedStringKey, AttributeValue>;

// Attribute values compare by what they describe, as the platform's objects do: fonts by name and size,
// colours by components (dynamic and pattern colours only as the same object), paragraph styles by
// alignment and line-break mode, texts by their characters' bytes.
bool isEqual(const AttributeValue& a, const AttributeValue& b);
bool isEqual(const Attributes& a, const Attributes& b);

// Text with attributes over ranges of it: the platform's attributed string and its mutable form in one
// value type. Ranges are byte ranges of the UTF-8 text. Neighbouring runs with equal attributes merge.
class AttributedString {
public:
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        Attributes attributes;
        bool operator==(const Run& other) const
        {
            return location == other.location && length == other.length
                && isEqual(attributes, other.attributes);
        }
    };

    AttributedString() = default;
    explicit AttributedString(std::string string, Attributes attributes = {});

    const std::string& string() const { return m_string; }
    std::size_t length() const { return m_string.size(); }
    // Consecutive runs always differ in their attributes; empty text has no runs.
    const std::vector<Run>& runs() const { return m_runs; }
    // The attributes at a byte offset; none (empty) at or beyond the end.
    const Attributes& attributes(std::size_t location) const;

    void append(const AttributedString& other);

    bool operator==(const AttributedString&) const = default;

private:
    std::string m_string;
    std::vector<Run> m_runs;
};

} // namespace UIKit
