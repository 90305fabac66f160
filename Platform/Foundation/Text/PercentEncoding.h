#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// The platform's percent encoding: every character outside the allowed set becomes "%" and two
// upper-case hexadecimal digits per UTF-8 byte; allowed characters stay as they are. None when the
// text is not well-formed UTF-8.
std::optional<std::string> addingPercentEncoding(
    std::string_view text, const std::function<bool(char32_t)>& isAllowed);

// Replaces every "%" and two hexadecimal digits by that byte ("+" stays "+"). None when a "%" is not
// followed by two hexadecimal digits or the result is not well-formed UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

} // namespace Foundation
