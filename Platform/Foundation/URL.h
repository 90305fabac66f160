#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// A URL: an RFC 3986 URI reference, kept as its text. Only valid references are URLs: `fromString`
// refuses an empty text, a space, a bad percent sequence and every character a URI may not hold.
class URL {
public:
    static std::optional<URL> fromString(std::string_view text);

    const std::string& absoluteString() const noexcept { return m_string; }
    // Components as written in the URL (still percent-encoded); none when absent.
    std::optional<std::string> scheme() const;
    std::optional<std::string> host() const;
    std::string path() const;
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;

    bool operator==(const URL&) const = default;

private:
    explicit URL(std::string text)
        : m_string(std::move(text))
    { }
    std::string m_string;
};

} // namespace Foundation
