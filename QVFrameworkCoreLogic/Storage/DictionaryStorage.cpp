/*
 * Keeps key-value pairs in one map, the only state, behind a Synchronized wrapper. Typed writes
 * are wrapped as AnyValue and meet in the optional overload of `set`, which changes a single entry
 * inside one `modify` step. Typed reads ask for exactly their own type and turn a missing result
 * into zero or false, except `string`, which passes the none on.
 */
#include "QVFrameworkCoreLogic/Storage/DictionaryStorage.h"

#include "Platform/Foundation/Runtime/UUID.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<DictionaryStorage> DictionaryStorage::create(Content content)
{
    return std::shared_ptr<DictionaryStorage>(new DictionaryStorage(std::move(content)));
}

DictionaryStorage::DictionaryStorage(Content content)
    : m_content(std::move(content), Foundation::UUID().uuidString())
{ }

void DictionaryStorage::set(std::optional<Foundation::AnyValue> value, const std::string& key)
{
    // Going through content() and setContent() would take two steps, and a write to another key
    // landing between them would be lost. The closure moves from the parameter by reference, so it
    // must run before `set` returns.
    m_content.modify([&](Content& content) {
        if (value)
            content.insert_or_assign(key, std::move(*value));
        else
            content.erase(key);
    });
}

// The explicit optional selects the AnyValue overload; passing the plain integer on would call
// this overload again without end.
void DictionaryStorage::set(std::int64_t value, const std::string& key)
{
    set(std::optional<Foundation::AnyValue>(value), key);
}

void DictionaryStorage::set(float value, const std::string& key)
{
    set(std::optional<Foundation::AnyValue>(value), key);
}

void DictionaryStorage::set(double value, const std::string& key)
{
    set(std::optional<Foundation::AnyValue>(value), key);
}

void DictionaryStorage::set(bool value, const std::string& key)
{
    set(std::optional<Foundation::AnyValue>(value), key);
}

void DictionaryStorage::removeObject(const std::string& key)
{
    m_content.modify([&](Content& content) { content.erase(key); });
}

std::optional<Foundation::AnyValue> DictionaryStorage::object(const std::string& key) const
{
    // One step on the wrapper's serial queue that copies the one entry, not the whole dictionary.
    return m_content.modify([&](const Content& content) -> std::optional<Foundation::AnyValue> {
        auto found = content.find(key);
        if (found == content.end())
            return std::nullopt;
        // Returned as a copy, since another thread may erase the entry once this step ends.
        return found->second;
    });
}

std::optional<std::string> DictionaryStorage::string(const std::string& key) const
{
    return KeyedStorageService::object<std::string>(key);
}

std::int64_t DictionaryStorage::integer(const std::string& key) const
{
    return KeyedStorageService::object<std::int64_t>(key).value_or(0);
}

float DictionaryStorage::float_(const std::string& key) const
{
    return KeyedStorageService::object<float>(key).value_or(0.0f);
}

// A stored 0.0, an absent key and a float 1.5 all give 0.0 here; `object(key)` tells them apart.
double DictionaryStorage::double_(const std::string& key) const
{
    return KeyedStorageService::object<double>(key).value_or(0.0);
}

bool DictionaryStorage::bool_(const std::string& key) const
{
    // Only a stored bool counts: the integer 1 reads as false.
    return KeyedStorageService::object<bool>(key).value_or(false);
}

} // namespace QVFrameworkCoreLogic
