#pragma once

#include "Abacor/AbacorExport.h"

#include <functional>
#include <string>
#include <string_view>

namespace Abacor {

// Why a text gives nothing to calculate, naming the word or number at fault as the text has it:
// `cannot calculate "cube"`, `cannot read the number "1,5" (...)`, `too long a text (...)`. A
// value; description cannot fail.
struct ABACOR_EXPORT EquationTextRefusal {
    std::string reason; // "cannot calculate", "cannot read the number", "too long a text"
    std::string word; // as written (the words of a number joined by one space); empty for none
    std::string detail; // why, said in brackets after the word; may be empty

    // The reason, the word in double quotes (written by `quote`, for instance escaped and cut
    // short for a terminal), and the detail in brackets.
    std::string description(const std::function<std::string(std::string_view)>& quote = {}) const
    {
        std::string text = reason;
        if (!word.empty()) {
            text += " \"";
            text += quote ? quote(word) : word;
            text += '"';
        }
        if (!detail.empty()) {
            text += " (";
            text += detail;
            text += ')';
        }
        return text;
    }
};

} // namespace Abacor
