#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Decoder.h"

#include <concepts>

namespace QVFrameworkCoreLogic {

namespace Detail {
struct DecodableProbe {
    static DecodableProbe decode(const Foundation::Decoder&) { return {}; }
};
} // namespace Detail

// A coder that makes any decodable value from bytes and throws the coder's error:
// `T decode<T>(const Data&) const`, with a `userInfo` that can be read, written and changed in place.
// Foundation::JSONDecoder and Foundation::PropertyListDecoder are ones.
template<class D>
concept DecoderType = requires(D& decoder, const Foundation::Data& data)
{
    {
        decoder.userInfo
        } -> std::same_as<Foundation::CodingUserInfo&>;
    {
        decoder.template decode<Detail::DecodableProbe>(data)
        } -> std::same_as<Detail::DecodableProbe>;
};

} // namespace QVFrameworkCoreLogic
