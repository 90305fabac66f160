/*
 * Takes a URL's text apart, lets its query be changed, and joins the parts again. The uriparser
 * library decides whether the text is valid and finds the scheme and authority, while path, query
 * and fragment are cut from the text itself so that they stay exactly as written. Components are
 * stored encoded, and decoding happens on copies when a caller asks for it. Joined text is parsed
 * once more before it is handed out, unless it is empty.
 */
#include "Platform/Foundation/Files/URLComponents.h"

#include <memory>
#include <uriparser/Uri.h>

namespace Foundation {

namespace {

// Owns the memory uriparser allocates for a parse. `parsed` is set only after success, since a
// failed parse has already released its own memory. Do not copy it: both copies would free the
// same members.
struct ParsedUri {
    UriUriA uri {};
    bool parsed = false;
    ~ParsedUri()
    {
        if (parsed)
            uriFreeUriMembersA(&uri);
    }
};

// A null `first` means the component is absent. A component that is present but empty has equal,
// non-null ends and gives an empty string. The text is copied, because the range points into the
// parsed buffer.
std::optional<std::string> textOf(const UriTextRangeA& range)
{
    if (!range.first)
        return std::nullopt;
    return std::string(range.first, range.afterLast);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes every valid percent sequence; anything else stays as it is.
std::string percentDecoded(std::string_view text)
{
    // A single pass that never looks at its own output again: "%2541" gives "%41", not "A". The
    // result is raw bytes, and "+" stays "+".
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> percentDecodedIfPresent(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return percentDecoded(*text);
}

// What may stand unescaped in a query item's name or value: the characters a query allows
// (unreserved, sub-delimiters, ":", "@", "/", "?") less "&" and "=", which would split the item.
bool isAllowedInQueryItem(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case ':':
    case '@':
    case '/':
    case '?':
        return true;
    default:
        return false;
    }
}

// Whether `text` is a query as it may stand in a URL (percent sequences complete).
bool isValidPercentEncodedQuery(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                return false;
            i += 2;
            continue;
        }
        // "&" and "=" are let through here because a whole query uses them as separators. "#" is
        // refused, as it would start the fragment.
        if (!isAllowedInQueryItem(c) && c != '&' && c != '=')
            return false;
    }
    return true;
}

} // namespace

std::optional<URLComponents> URLComponents::fromString(std::string_view text)
{
    // The parser reads a C string and would stop at a NUL, so the text after it would go
    // unchecked.
    if (text.empty() || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // The parsed ranges point into this copy, so it must outlive their use and stay unchanged.
    std::string s(text);
    ParsedUri parsed;
    const char* errorPosition = nullptr;
    if (uriParseSingleUriA(&parsed.uri, s.c_str(), &errorPosition) != URI_SUCCESS)
        return std::nullopt;
    parsed.parsed = true;
    const UriUriA& uri = parsed.uri;

    URLComponents components;
    components.m_scheme = textOf(uri.scheme);
    std::size_t position = components.m_scheme ? components.m_scheme->size() + 1 : 0;
    if (s.compare(position, 2, "//") == 0) {
        components.m_userInfo = textOf(uri.userInfo);
        std::string host = textOf(uri.hostText).value_or("");
        // The parser gives IP literals without brackets. They are put back so that the address's
        // colons cannot be confused with the one before the port when the URL is joined again.
        if (uri.hostData.ip6 || uri.hostData.ipFuture.first)
            host = "[" + host + "]";
        components.m_host = std::move(host);
        components.m_port = textOf(uri.portText);
        position = s.find_first_of("/?#", position + 2);
        if (position == std::string::npos)
            position = s.size();
    }
    // Stops at whichever comes first: in "a#b?c" the "?" belongs to the fragment and there is no
    // query.
    std::size_t pathEnd = s.find_first_of("?#", position);
    if (pathEnd == std::string::npos)
        pathEnd = s.size();
    components.m_path = s.substr(position, pathEnd - position);
    if (pathEnd < s.size() && s[pathEnd] == '?') {
        std::size_t queryEnd = s.find('#', pathEnd);
        if (queryEnd == std::string::npos)
            queryEnd = s.size();
        components.m_query = s.substr(pathEnd + 1, queryEnd - pathEnd - 1);
        pathEnd = queryEnd;
    }
    if (pathEnd < s.size() && s[pathEnd] == '#')
        components.m_fragment = s.substr(pathEnd + 1);
    return components;
}

std::optional<URLComponents> URLComponents::fromURL(const URL& url, bool)
{
    return fromString(url.absoluteString());
}

std::optional<std::string> URLComponents::host() const
{
    return percentDecodedIfPresent(m_host);
}

std::string URLComponents::path() const
{
    return percentDecoded(m_path);
}

std::optional<std::string> URLComponents::query() const
{
    return percentDecodedIfPresent(m_query);
}

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const
{
    if (!m_query)
        return std::nullopt;
    std::vector<URLQueryItem> items;
    // Without this check, the loop would turn an empty query into one item with an empty name.
    if (m_query->empty())
        return items;
    std::string_view rest = *m_query;
    // Splits before decoding, so an escaped "%26" or "%3D" stays inside its item. "a=1&b&&c="
    // gives a with "1", b without a value, an empty name without a value, and c with an empty
    // value.
    while (true) {
        std::size_t end = rest.find('&');
        std::string_view part = rest.substr(0, end);
        std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            items.push_back({ percentDecoded(part), std::nullopt });
        else
            items.push_back(
                { percentDecoded(part.substr(0, equals)), percentDecoded(part.substr(equals + 1)) });
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items)
{
    if (!items) {
        m_query.reset();
        return;
    }
    std::string query;
    for (const auto& item : *items) {
        // Compares addresses, not contents, so an item equal to the first one still gets its
        // separator.
        if (&item != &items->front())
            query += '&';
        query += percentEncodedQueryItemText(item.name);
        if (item.value) {
            query += '=';
            query += percentEncodedQueryItemText(*item.value);
        }
    }
    m_query = std::move(query);
}

bool URLComponents::setPercentEncodedQuery(const std::optional<std::string>& query)
{
    // Checked before assigning, so a refused text leaves the old query in place. None passes the
    // check and removes the query.
    if (query && !isValidPercentEncodedQuery(*query))
        return false;
    m_query = query;
    return true;
}

std::optional<std::string> URLComponents::string() const
{
    std::string out;
    if (m_scheme)
        out += *m_scheme + ":";
    if (m_userInfo || m_host || m_port) {
        out += "//";
        if (m_userInfo)
            out += *m_userInfo + "@";
        out += m_host.value_or("");
        if (m_port)
            out += ":" + *m_port;
        // After an authority the path must be empty or absolute.
        if (!m_path.empty() && m_path.front() != '/')
            return std::nullopt;
    } else if (m_path.starts_with("//")) {
        // Would read back as an authority.
        return std::nullopt;
    }
    out += m_path;
    if (m_query)
        out += "?" + *m_query;
    if (m_fragment)
        out += "#" + *m_fragment;
    // fromString refuses empty text, so components that are all absent or empty return here. url()
    // still gives none for them, because URL::fromString refuses it as well.
    if (out.empty())
        return out;
    // The joined text must parse as a whole, even though each part came from a valid URL or a
    // checked setter.
    if (!fromString(out))
        return std::nullopt;
    return out;
}

std::optional<URL> URLComponents::url() const
{
    auto text = string();
    if (!text)
        return std::nullopt;
    return URL::fromString(*text);
}

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes: "é" gives
// "%C3%A9". "%" is escaped too, so text that is already encoded gets encoded again: "%20" becomes
// "%2520".
std::string URLComponents::percentEncodedQueryItemText(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Made unsigned so that bytes from 0x80 up give a digit index from 0 to 15; a negative
        // char would index before the table.
        auto c = static_cast<unsigned char>(ch);
        if (isAllowedInQueryItem(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0F]);
        }
    }
    return out;
}

} // namespace Foundation
