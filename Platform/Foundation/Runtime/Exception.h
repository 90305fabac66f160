#pragma once

#include "Platform/Foundation/Runtime/Error.h"

#include <exception>
#include <string>

namespace Foundation {

// The platform's exception object: a name that says what kind of failure it is, a reason for
// people, and user info. Raising it throws it as a C++ exception; only the places that promise to
// trap such exceptions catch it.
class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason, UserInfo userInfo = {});

    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }
    const UserInfo& userInfo() const { return m_userInfo; }

    [[noreturn]] void raise() const;
    [[noreturn]] static void raise(std::string name, std::string reason);

    // "<name>: <reason>".
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::string m_name;
    std::string m_reason;
    UserInfo m_userInfo;
    std::string m_description;
};

} // namespace Foundation
