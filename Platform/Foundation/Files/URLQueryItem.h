#pragma once

#include <optional>
#include <string>

namespace Foundation {

// One name-value pair of a URL's query, both unescaped. A pair without a value ("flag") has none;
// an empty value ("flag=") is an empty string.
struct URLQueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const URLQueryItem&) const = default;
};

} // namespace Foundation
