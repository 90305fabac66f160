#pragma once

#include "Platform/Foundation/Files/URL.h"
#include "Platform/Foundation/Files/URLQueryItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

// A URL taken apart into its components, which can be changed and put together again.
// Components are kept percent-encoded, as they stand in the URL text.
class URLComponents {
public:
    URLComponents() = default;

    // None when the text is not a valid URL.
    static std::optional<URLComponents> fromString(std::string_view text);
    // Our URLs carry no base URL, so resolving against it changes nothing.
    static std::optional<URLComponents> fromURL(const URL& url, bool resolvingAgainstBaseURL);

    const std::optional<std::string>& scheme() const noexcept { return m_scheme; }
    const std::optional<std::string>& percentEncodedHost() const noexcept { return m_host; }
    std::optional<std::string> host() const;
    const std::optional<std::string>& port() const noexcept { return m_port; }
    const std::string& percentEncodedPath() const noexcept { return m_path; }
    std::string path() const;
    const std::optional<std::string>& percentEncodedQuery() const noexcept { return m_query; }
    std::optional<std::string> query() const;
    const std::optional<std::string>& percentEncodedFragment() const noexcept { return m_fragment; }

    // The query split at "&" and the first "=" of each part, unescaped; none without a query.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    // Replaces the query. Names and values are escaped: "&", "=", "#", "%" and every character that
    // may not stand in a query become percent sequences, so each item stays one item. None removes
    // the query; an empty list leaves an empty query ("...?").
    void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);
    // The text must already be a valid, percent-encoded query; returns false (and changes nothing)
    // when it is not.
    bool setPercentEncodedQuery(const std::optional<std::string>& query);

    // The URL the components make; none when they do not make a valid URL.
    std::optional<URL> url() const;
    std::optional<std::string> string() const;

    bool operator==(const URLComponents&) const = default;

    // Percent-encodes `text` for use as a query item's name or value.
    static std::string percentEncodedQueryItemText(std::string_view text);

private:
    std::optional<std::string> m_scheme;
    std::optional<std::string> m_userInfo;
    std::optional<std::string> m_host; // with brackets for IP literals
    std::optional<std::string> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

} // namespace Foundation
