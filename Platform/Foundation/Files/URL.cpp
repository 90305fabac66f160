/*
 * Keeps a URL as validated text and parses it again through URLComponents whenever a component is
 * asked for. Nothing is cached, so the text is the sole state. File URLs are made from a path by
 * percent-encoding it, and give the path back by decoding.
 */
#include "Platform/Foundation/Files/URL.h"

#include "Platform/Foundation/Files/URLComponents.h"
#include "Platform/Foundation/Text/PercentEncoding.h"

#include <algorithm>
#include <cctype>

namespace Foundation {

std::optional<URL> URL::fromString(std::string_view text)
{
    if (!URLComponents::fromString(text))
        return std::nullopt;
    return URL(std::string(text));
}

// The parse result is dereferenced unchecked, because fromString accepted this same text before
// the object was made. The other component accessors rely on this too.
std::optional<std::string> URL::scheme() const
{
    return URLComponents::fromString(m_string)->scheme();
}

std::optional<std::string> URL::host() const
{
    return URLComponents::fromString(m_string)->percentEncodedHost();
}

std::string URL::path() const
{
    return URLComponents::fromString(m_string)->percentEncodedPath();
}

std::optional<std::string> URL::query() const
{
    return URLComponents::fromString(m_string)->percentEncodedQuery();
}

std::optional<std::string> URL::fragment() const
{
    return URLComponents::fromString(m_string)->percentEncodedFragment();
}

std::optional<URL> URL::fileURLWithPath(std::string_view path)
{
    auto isAllowed = [](char32_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::u32string_view(U"-._~!$&'()*+,;=:@/").find(c) != std::u32string_view::npos;
    };
    auto encoded = addingPercentEncoding(path, isAllowed);
    if (!encoded)
        return std::nullopt;
    return URL::fromString("file://" + *encoded);
}

bool URL::isFileURL() const
{
    auto scheme = this->scheme();
    return scheme && std::ranges::equal(*scheme, std::string_view("file"), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::optional<std::string> URL::filePath() const
{
    if (!isFileURL())
        return std::nullopt;
    return removingPercentEncoding(path());
}

} // namespace Foundation
