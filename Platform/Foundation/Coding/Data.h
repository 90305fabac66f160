#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Foundation {

// A byte buffer, as the platform's data objects hold.
using Data = std::vector<std::uint8_t>;

inline Data dataFromString(std::string_view text)
{
    return Data(text.begin(), text.end());
}

inline std::string_view stringView(const Data& data)
{
    return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

} // namespace Foundation
