/*
 * Builds error values whose description is settled once, in the constructor, so what() can return
 * it without allocating or throwing. A text in the user info wins; otherwise one is formatted from
 * domain and code.
 */
#include "Platform/Foundation/Runtime/Error.h"

#include <fmt/format.h>

namespace Foundation {

std::optional<std::string> stringValue(const UserInfo& userInfo, std::string_view key)
{
    auto found = userInfo.find(key);
    if (found == userInfo.end())
        return std::nullopt;
    if (auto* text = std::any_cast<std::string>(&found->second))
        return *text;
    // A null C string counts as no text, since building a std::string from null is undefined.
    if (auto* text = std::any_cast<const char*>(&found->second); text && *text)
        return std::string(*text);
    if (auto* text = std::any_cast<std::string_view>(&found->second))
        return std::string(*text);
    return std::nullopt;
}

Error::Error(std::string domain, std::int64_t code, UserInfo userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_userInfo(std::move(userInfo))
{
    // Reads the members, as the parameters have been moved from. An empty stored text still counts
    // as a description.
    if (auto description = stringValue(m_userInfo, LocalizedDescriptionKey))
        m_description = std::move(*description);
    else
        m_description
            = fmt::format("The operation couldn\u2019t be completed. ({} error {}.)", m_domain, m_code);
}

Error Error::withDescription(std::string domain, std::int64_t code, std::string description)
{
    UserInfo userInfo;
    userInfo.emplace(LocalizedDescriptionKey, std::move(description));
    return Error(std::move(domain), code, std::move(userInfo));
}

} // namespace Foundation
