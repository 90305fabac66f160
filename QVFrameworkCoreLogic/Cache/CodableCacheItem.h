/*
 * Wraps a value with its configuration and creation date so that the cache can store it as a
 * property list and rebuild it later. Writing goes from encodedForm through the property-list
 * encoder back into encode. Reading goes from fromEncodedForm through the decoder to the Decodable
 * specialisation at the end, which calls the class's own decode. Both directions depend on the
 * same three key names.
 */
#pragma once

#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace QVFrameworkCoreLogic {

// A cache entry over any Codable value (Foundation::Encodable and Decodable). Its keyed form, through
// the property-list coder: "cacheConfiguration", "item" (the value's own Codable form) and
// "creationDate", all three required when read back.
template<class Item> class CodableCacheItem final : public Cacheable {
public:
    // `init(item:configuration:)`: created now, by the cache clock.
    static std::shared_ptr<CodableCacheItem> create(
        Item item, std::shared_ptr<CacheItemConfiguration> configuration)
    {
        return std::make_shared<CodableCacheItem>(
            std::move(item), std::move(configuration), CacheClock::now());
    }

    // A null configuration is replaced by a newly created one, so the member is never null and
    // encode and snapshot can dereference it unchecked. A configuration passed in is shared with
    // the caller, so later changes to it show here too.
    CodableCacheItem(
        Item item, std::shared_ptr<CacheItemConfiguration> configuration, Foundation::Date creationDate)
        : m_cacheConfiguration(configuration ? std::move(configuration) : CacheItemConfiguration::create())
        , m_item(std::move(item))
        , m_creationDate(creationDate)
    { }

    std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const override
    {
        return m_cacheConfiguration;
    }
    void setCacheConfiguration(std::shared_ptr<CacheItemConfiguration> configuration)
    {
        m_cacheConfiguration = configuration ? std::move(configuration) : CacheItemConfiguration::create();
    }
    const Item& item() const noexcept { return m_item; }
    Item& item() noexcept { return m_item; }
    void setItem(Item item) { m_item = std::move(item); }
    Foundation::Date creationDate() const override { return m_creationDate; }
    void setCreationDate(Foundation::Date creationDate) override { m_creationDate = creationDate; }

    Foundation::Data encodedForm() const override { return Foundation::PropertyListEncoder().encode(*this); }
    // The value is copied with its own copy of the configuration (the item is taken for a value).
    std::shared_ptr<Cacheable> snapshot() const override
    {
        // The creation date goes along, so the copy encodes the same lifetime. An Item that holds
        // shared pointers still shares what they point to.
        return std::make_shared<CodableCacheItem>(
            m_item, std::make_shared<CacheItemConfiguration>(*m_cacheConfiguration), m_creationDate);
    }
    static std::shared_ptr<CodableCacheItem> fromEncodedForm(std::span<const std::uint8_t> data)
    {
        return Foundation::PropertyListDecoder().decode<std::shared_ptr<CodableCacheItem>>(data);
    }

    void encode(Foundation::Encoder& encoder) const
    {
        // Renaming a key here or in decode alone would make entries unreadable, and renaming it in
        // both would do so for entries already stored.
        encoder.beginObject();
        auto configuration = encoder.member("cacheConfiguration");
        m_cacheConfiguration->encode(configuration);
        encoder.encode("item", m_item);
        encoder.encode("creationDate", m_creationDate);
    }
    static std::shared_ptr<CodableCacheItem> decode(const Foundation::Decoder& decoder)
    {
        auto configuration = CacheItemConfiguration::decode(decoder.member("cacheConfiguration"));
        auto item = decoder.decode<Item>("item");
        // The stored date is kept instead of the current one, so time spent in the database counts
        // towards the entry's age.
        auto creationDate = decoder.decode<Foundation::Date>("creationDate");
        return std::make_shared<CodableCacheItem>(std::move(item), std::move(configuration), creationDate);
    }

private:
    std::shared_ptr<CacheItemConfiguration> m_cacheConfiguration;
    Item m_item;
    Foundation::Date m_creationDate;
};

} // namespace QVFrameworkCoreLogic

// Read back as the shared object the cache hands out.
template<class Item>
struct Foundation::Decodable<std::shared_ptr<QVFrameworkCoreLogic::CodableCacheItem<Item>>> {
    static std::shared_ptr<QVFrameworkCoreLogic::CodableCacheItem<Item>> decode(
        const Foundation::Decoder& decoder)
    {
        // The qualified name selects the class's static decode, not this function, and errors it
        // throws pass on to the caller of fromEncodedForm.
        return QVFrameworkCoreLogic::CodableCacheItem<Item>::decode(decoder);
    }
};
