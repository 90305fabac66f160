#include "TextToEquation/Parser/TextToEquationCommonStringIssuesFixer.h"

namespace Abacor {

TextToEquationCommonStringIssuesFixer::TextToEquationCommonStringIssuesFixer(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

std::string TextToEquationCommonStringIssuesFixer::fix(std::string_view string) const
{
    constexpr std::string_view from = "per cent";
    constexpr std::string_view to = "percent";
    std::string result;
    result.reserve(string.size());
    std::size_t position = 0;
    for (auto found = string.find(from); found != std::string_view::npos;
         found = string.find(from, position)) {
        result.append(string.substr(position, found - position));
        result.append(to);
        position = found + from.size();
    }
    result.append(string.substr(position));
    return result;
}

} // namespace Abacor
