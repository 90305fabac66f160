/*
 * Renders an error as text from its three virtual getters, putting each line break before a
 * heading or item so that none is added after the last one.
 */
#include "QVFrameworkCoreLogic/Errors/OrvaneError.h"

namespace QVFrameworkCoreLogic {

std::string OrvaneError::description() const
{
    std::string text = reason();
    auto addSection = [&text](const char* heading, const std::vector<std::string>& items) {
        if (items.empty())
            return;
        text += "\n";
        text += heading;
        for (const auto& item : items)
            text += "\n - " + item;
    };
    addSection("Possible causes:", possibleCauses());
    addSection("Suggested fixes:", suggestedFixes());
    return text;
}

} // namespace QVFrameworkCoreLogic
