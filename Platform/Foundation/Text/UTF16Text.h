#pragma once

// Internal to the Foundation stand-ins: UTF-8 text seen as ICU's UTF-16, with the way back to byte
// offsets. Ill-formed bytes read as U+FFFD, one per maximal ill-formed subsequence, and keep their place.

#include <cstddef>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

namespace Foundation {

struct UTF16Text {
    icu::UnicodeString text;
    // byteOffset[i] is where UTF-16 unit i starts in the UTF-8 text; byteOffset[length] is its size.
    std::vector<std::size_t> byteOffset;
};

UTF16Text toUTF16Text(std::string_view utf8);

} // namespace Foundation
