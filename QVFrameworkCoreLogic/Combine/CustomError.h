#pragma once

#include <exception>
#include <string>

namespace QVFrameworkCoreLogic {

// An error that carries one text, for operations that need an error without a type of their own.
class CustomError final : public std::exception {
public:
    explicit CustomError(std::string localizedDescription)
        : m_localizedDescription(std::move(localizedDescription))
    { }

    const std::string& localizedDescription() const noexcept { return m_localizedDescription; }
    const char* what() const noexcept override { return m_localizedDescription.c_str(); }

private:
    std::string m_localizedDescription;
};

} // namespace QVFrameworkCoreLogic
