#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Foundation {

// Why a value could not be encoded (a non-finite number in JSON, ...), and where.
class EncodingError : public std::runtime_error {
public:
    enum class Kind { invalidValue };

    EncodingError(Kind kind, std::vector<std::string> codingPath, std::string debugDescription)
        : std::runtime_error(debugDescription)
        , m_kind(kind)
        , m_codingPath(std::move(codingPath))
    { }

    Kind kind() const noexcept { return m_kind; }
    const std::vector<std::string>& codingPath() const noexcept { return m_codingPath; }

private:
    Kind m_kind;
    std::vector<std::string> m_codingPath;
};

} // namespace Foundation
