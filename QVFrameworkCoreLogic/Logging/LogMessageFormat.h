#pragma once

#include "QVFrameworkCoreLogic/Logging/LogArgument.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// The printf-style formatter of log messages, checked: each directive is matched against the
// type of the argument it names, it never reads past the given arguments, and it has no %n.
//   %%                         a percent sign
//   %[n$][flags][width][.precision][length]conversion
//   flags "-+ #0", width and precision as digits (up to 1000; "*" is not supported), length
//   modifiers (hh h l ll q L j z t) accepted and ignored: the argument's own type decides.
//   d i          integer (signed or unsigned)
//   u o x X      integer, a negative one as its 64-bit two's complement, as printf does
//   c            integer: that Unicode scalar
//   f F e E g G a A   floating-point number or integer
//   s            text
//   @            any argument: a text as it stands, a number in its shortest form
// Positional (%1$@) and sequential directives may not be mixed.
// None when the format is bad: then the caller writes it as it stands.
std::optional<std::string> formatLogMessage(std::string_view format, std::span<const LogArgument> arguments);

// The message of a record: the format itself when there are no arguments (a "%" in it stays "%"),
// the formatted message otherwise, or the format itself when it does not fit its arguments.
std::string logMessage(std::string_view format, std::span<const LogArgument> arguments);

} // namespace QVFrameworkCoreLogic
