#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Pieces of a log line shared by the writers.
namespace LogLineText {

// The function signature up to, not including, its first "(" ("save(_:)" gives "save").
std::string_view functionText(std::string_view function) noexcept;

// The last path component of a source path, by the platform's path rules: "/a/b/Store" gives
// "Store", trailing slashes are ignored ("/a/b/" gives "b"), "/" stays "/".
std::string_view fileText(std::string_view filename) noexcept;

// The line as "%04d": 7 gives "0007", 12345 gives "12345", -42 gives "-042".
std::string lineText(std::int64_t line);

} // namespace LogLineText

} // namespace QVFrameworkCoreLogic
