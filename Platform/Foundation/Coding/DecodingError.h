#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Foundation {

// Why a decoder could not produce a value, and where (the keys and indexes leading to it).
class DecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, std::vector<std::string> codingPath, std::string debugDescription);

    Kind kind() const noexcept { return m_kind; }
    const std::vector<std::string>& codingPath() const noexcept { return m_codingPath; }
    const std::string& debugDescription() const noexcept { return m_debugDescription; }

private:
    Kind m_kind;
    std::vector<std::string> m_codingPath;
    std::string m_debugDescription;
};

} // namespace Foundation
