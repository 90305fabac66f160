/*
 * Checks once that a form is a dictionary, then serves typed look-ups on it. Each typed getter
 * fetches through entry(), which throws for a missing key, and hands a value of the wrong kind to
 * mismatch(). The reader borrows the dictionary, so the form must outlive it.
 */
#include "QVFrameworkCoreLogic/Cache/CacheKeyedFormReader.h"

#include <utility>

namespace QVFrameworkCoreLogic {

using Foundation::DecodingError;
using Foundation::PropertyList;

CacheKeyedFormReader::CacheKeyedFormReader(const PropertyList& form, std::vector<std::string> codingPath)
    : m_dictionary(form.dictionary())
    , m_codingPath(std::move(codingPath))
{
    // The other methods dereference this pointer unchecked; throwing here keeps that valid.
    if (!m_dictionary)
        throw DecodingError(DecodingError::Kind::typeMismatch, m_codingPath,
            "Expected to decode a dictionary but found " + std::string(PropertyList::kindName(form.kind()))
                + ".");
}

std::vector<std::string> CacheKeyedFormReader::path(std::string_view key) const
{
    // Works on a copy, so the stored path stays the parent's: path "item" with key "groupName"
    // gives "item", "groupName".
    auto result = m_codingPath;
    result.emplace_back(key);
    return result;
}

bool CacheKeyedFormReader::contains(std::string_view key) const
{
    return m_dictionary->find(key) != m_dictionary->end();
}

const PropertyList& CacheKeyedFormReader::entry(std::string_view key) const
{
    auto found = m_dictionary->find(key);
    // The path names the enclosing dictionary here and the key stands only in the message;
    // mismatch() appends the key to the path.
    if (found == m_dictionary->end())
        throw DecodingError(DecodingError::Kind::keyNotFound, m_codingPath,
            "No value associated with key \"" + std::string(key) + "\".");
    return found->second;
}

void CacheKeyedFormReader::mismatch(std::string_view key, std::string_view expected) const
{
    throw DecodingError(DecodingError::Kind::typeMismatch, path(key),
        "Expected to decode " + std::string(expected) + " but found "
            + std::string(PropertyList::kindName(entry(key).kind())) + ".");
}

std::int64_t CacheKeyedFormReader::integer(std::string_view key) const
{
    if (auto value = entry(key).integer())
        return *value;
    mismatch(key, "an integer");
}

double CacheKeyedFormReader::real(std::string_view key) const
{
    const PropertyList& value = entry(key);
    if (auto real = value.real())
        return *real;
    // An integral 60 comes back as 60.0; integers beyond 2^53 may be rounded.
    if (auto integer = value.integer())
        return static_cast<double>(*integer);
    mismatch(key, "a real");
}

bool CacheKeyedFormReader::boolean(std::string_view key) const
{
    // Tests for presence, not truth: a stored false is returned, not reported as a mismatch.
    if (auto value = entry(key).boolean())
        return *value;
    mismatch(key, "a Boolean");
}

std::string CacheKeyedFormReader::string(std::string_view key) const
{
    if (const auto* value = entry(key).string())
        return *value;
    mismatch(key, "a string");
}

const Foundation::Data& CacheKeyedFormReader::data(std::string_view key) const
{
    if (const auto* value = entry(key).data())
        return *value;
    mismatch(key, "data");
}

Foundation::Date CacheKeyedFormReader::date(std::string_view key) const
{
    const PropertyList& value = entry(key);
    if (auto date = value.date())
        return *date;
    // A real of 0.0 gives the start of 2001; an integer is not accepted here, unlike in real().
    if (auto seconds = value.real())
        return Foundation::Date(*seconds);
    mismatch(key, "a date");
}

} // namespace QVFrameworkCoreLogic
