/*
 * Composes the what() text at construction and throws exceptions by value.
 */
#include "Platform/Foundation/Runtime/Exception.h"

namespace Foundation {

// The text is joined from the members because the parameters are already moved from, so
// m_description must stay declared after them.
Exception::Exception(std::string name, std::string reason, UserInfo userInfo)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
    , m_userInfo(std::move(userInfo))
    , m_description(m_name + ": " + m_reason)
{ }

void Exception::raise() const
{
    throw *this;
}

void Exception::raise(std::string name, std::string reason)
{
    throw Exception(std::move(name), std::move(reason));
}

} // namespace Foundation
