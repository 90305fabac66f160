#pragma once

// The value tree that Encoder and Decoder work on, shared by the JSON and property-list coders; each
// coder turns it into its own document format. Not for use outside the coders.

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Dates/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Foundation::detail {

struct CodingValue {
    using Array = std::vector<CodingValue>;
    // Sorted, so that a value always writes the same document.
    using Object = std::map<std::string, CodingValue, std::less<>>;
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Data,
        Date, Array, Object>;

    Storage value = nullptr;
};

// Which document format a coder writes or reads: the values that format holds natively differ.
enum class CodingFormat { json, propertyList };

} // namespace Foundation::detail

namespace Foundation {

struct Encoder::Document {
    detail::CodingValue root;
    // Moves on whenever a value that held members or elements is replaced (Encoder.cpp).
    std::uint64_t generation = 0;
    detail::CodingFormat format = detail::CodingFormat::json;
    JSONEncoder::DateEncodingStrategy dateStrategy = JSONEncoder::DateEncodingStrategy::deferredToDate();
    JSONEncoder::KeyEncodingStrategy keyStrategy = JSONEncoder::KeyEncodingStrategy::useDefaultKeys();
    CodingUserInfo userInfo;
};

struct Decoder::Document {
    detail::CodingValue root;
    detail::CodingFormat format = detail::CodingFormat::json;
    JSONDecoder::DateDecodingStrategy dateStrategy = JSONDecoder::DateDecodingStrategy::deferredToDate();
    JSONDecoder::KeyDecodingStrategy keyStrategy = JSONDecoder::KeyDecodingStrategy::useDefaultKeys();
    CodingUserInfo userInfo;
};

} // namespace Foundation
