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
    // The file URL of an absolute path: "file://" and the path, each character a path may not hold
    // percent-encoded. None when the path is not well-formed UTF-8.
    static std::optional<URL> fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const noexcept { return m_string; }
    // Components as written in the URL (still percent-encoded); none when absent.
    std::optional<std::string> scheme() const;
    std::optional<std::string> host() const;
    std::string path() const;
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;
    // Whether the scheme is "file" (in any case).
    bool isFileURL() const;
    // The path of a file URL with its percent escapes removed; none for another URL.
    std::optional<std::string> filePath() const;

    bool operator==(const URL&) const = default;

private:
    explicit URL(std::string text)
        : m_string(std::move(text))
    { }
    std::string m_string;
};

} // namespace Foundation
