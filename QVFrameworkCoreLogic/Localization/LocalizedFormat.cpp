/*
 * Fills a translated format in one left-to-right pass that copies plain text and replaces the
 * directives it knows.
 */
#include "QVFrameworkCoreLogic/Localization/LocalizedFormat.h"

namespace QVFrameworkCoreLogic {

std::string localizedFormat(std::string_view format, std::string_view argument)
{
    constexpr std::string_view positional = "%1$@";
    constexpr std::string_view sequential = "%@";
    constexpr std::string_view percent = "%%";
    std::string text;
    // Only an estimate: a format that repeats the directive can need more, and the string then
    // grows.
    text.reserve(format.size() + argument.size());
    std::size_t index = 0;
    while (index < format.size()) {
        std::size_t next = format.find('%', index);
        if (next == std::string_view::npos) {
            text.append(format.substr(index));
            break;
        }
        // For "50%% of %@" and "x", this copies "50" and then " of ", giving "50% of x".
        text.append(format.substr(index, next - index));
        std::string_view rest = format.substr(next);
        if (rest.starts_with(positional)) {
            text.append(argument);
            index = next + positional.size();
        } else if (rest.starts_with(sequential)) {
            text.append(argument);
            index = next + sequential.size();
        } else if (rest.starts_with(percent)) {
            text.push_back('%');
            index = next + percent.size();
        } else {
            text.push_back('%');
            // Steps over the "%" alone, so "%2$@" continues with "2$@" as plain text.
            index = next + 1;
        }
    }
    return text;
}

} // namespace QVFrameworkCoreLogic
