/*
 * Validates text once by parsing it, stores just the text, and parses it again for each component
 * asked for.
 */
#include "Platform/Foundation/URL.h"

#include "Platform/Foundation/URLComponents.h"

namespace Foundation {

std::optional<URL> URL::fromString(std::string_view text)
{
    if (!URLComponents::fromString(text))
        return std::nullopt;
    return URL(std::string(text));
}

std::optional<std::string> URL::scheme() const
{
    // Dereferenced unchecked because the constructor is private and fromString has already parsed
    // the same text successfully; the other accessors rely on this too.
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

} // namespace Foundation
