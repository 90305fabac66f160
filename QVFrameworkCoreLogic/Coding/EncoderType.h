#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Encoder.h"

#include <concepts>

namespace QVFrameworkCoreLogic {

namespace Detail {
struct EncodableProbe {
    void encode(Foundation::Encoder&) const { }
};
} // namespace Detail

// A coder that turns any encodable value into bytes and throws the coder's error:
// `Data encode(const T&) const`. Foundation::JSONEncoder and Foundation::PropertyListEncoder are ones.
template<class E>
concept EncoderType = requires(const E& encoder, const Detail::EncodableProbe& value)
{
    {
        encoder.encode(value)
        } -> std::same_as<Foundation::Data>;
};

} // namespace QVFrameworkCoreLogic
