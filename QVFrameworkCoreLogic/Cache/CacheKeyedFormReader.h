#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/DecodingError.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Dates/Date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreLogic {

// Reads the cache's keyed forms (property-list dictionaries) key by key, with the decoder's errors:
// keyNotFound for a missing key, typeMismatch for a value of another kind, both naming the path.
class CacheKeyedFormReader {
public:
    CacheKeyedFormReader(const Foundation::PropertyList& form, std::vector<std::string> codingPath);

    bool contains(std::string_view key) const;
    // The entry, which must be there.
    const Foundation::PropertyList& entry(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    // A real, or an integer read as one.
    double real(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::string string(std::string_view key) const;
    const Foundation::Data& data(std::string_view key) const;
    // A date, or a real of seconds since 2001 (how dates the format cannot hold are written).
    Foundation::Date date(std::string_view key) const;

    std::vector<std::string> path(std::string_view key) const;

private:
    [[noreturn]] void mismatch(std::string_view key, std::string_view expected) const;

    const Foundation::PropertyList::Dictionary* m_dictionary;
    std::vector<std::string> m_codingPath;
};

} // namespace QVFrameworkCoreLogic
