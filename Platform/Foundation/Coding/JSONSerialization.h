#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Swift/OptionSet.h"

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

namespace Foundation {

// A JSON object tree: dictionaries (string keys), arrays, strings, numbers, booleans and null, as the
// platform's JSON reader produces them. Values are ordinary C++ values, so every container is mutable.
using JSONObject = nlohmann::json;

// The platform's JSON reader and writer over nlohmann-json.
class JSONSerialization {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Raw values as the platform's. Mutability options change nothing here (see JSONObject).
    enum class ReadingOptions : unsigned {
        none = 0,
        mutableContainers = 1,
        mutableLeaves = 2,
        fragmentsAllowed = 4,
    };
    enum class WritingOptions : unsigned {
        none = 0,
        prettyPrinted = 1,
        sortedKeys = 2, // keys are always written in sorted order
        fragmentsAllowed = 4,
        withoutEscapingSlashes = 8,
    };

    // Nesting deeper than this is refused on reading, so that no input can exhaust the stack.
    static constexpr int maximumDepth = 512;
    // Whether the text's arrays and dictionaries nest deeper than maximumDepth (counted over the text,
    // before any parsing, malformed text included).
    static bool exceedsMaximumDepth(const Data& data);

    // Whether the writer accepts the tree as a top-level object: an array or a dictionary whose
    // numbers are all finite and whose strings are all well-formed UTF-8.
    static bool isValidJSONObject(const JSONObject& object);

    // Throws Error for malformed JSON, a top-level value that is not an array or dictionary (unless
    // fragments are allowed), text after the value, nesting beyond maximumDepth or ill-formed UTF-8.
    static JSONObject jsonObject(const Data& data, ReadingOptions options = ReadingOptions::none);

    // Throws Error when the tree cannot be written (see isValidJSONObject; with fragmentsAllowed any
    // top-level value). "/" is written as "\/" unless withoutEscapingSlashes is given, as the platform does.
    static Data data(const JSONObject& object, WritingOptions options = WritingOptions::none);
};

using Swift::contains;
using Swift::operator|;

} // namespace Foundation

template<> inline constexpr bool Swift::isOptionSet<Foundation::JSONSerialization::ReadingOptions> = true;
template<> inline constexpr bool Swift::isOptionSet<Foundation::JSONSerialization::WritingOptions> = true;
