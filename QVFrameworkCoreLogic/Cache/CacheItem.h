#pragma once

#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Drawing/Image.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemType.h"
#include "QVFrameworkCoreLogic/Cache/Cacheable.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <variant>

namespace QVFrameworkCoreLogic {

// The object-style cache entry (`QVCacheItem`): a value, its settings, the start of its lifetime and
// free-form extra values kept with it. Shared: the memory layer holds the very object the caller
// stored, so a rolling read's new creation date is seen by every holder. No synchronisation of its own.
//
// Its keyed form, a binary property list: "codingVersion" (1), "cacheType" (raw value),
// "cacheConfiguration" (nested), "creationDate" (a date; a real of seconds since 2001 for dates the
// format cannot hold), "extraItems" (a keyed archive of the dictionary) and, for a `serialized`
// entry whose value can be archived, "item" (a keyed archive of the value). Reading builds only the
// value kinds of keyed archives and the modules' own registered classes, never anything else.
class CacheItem : public Cacheable, public Foundation::Object {
public:
    // What an entry holds: nothing; a value a keyed archive can hold (text, numbers, data, dates,
    // arrays, dictionaries, objects of archivable classes), as `serialized` entries keep them and as
    // `rawDataToFile` entries keep their bytes; or a platform image, for `image` entries.
    using Item = std::variant<std::monostate, Foundation::ArchiveValue, std::shared_ptr<const UIKit::Image>>;
    using ExtraItems = Foundation::ArchiveValue::Dictionary;

    class CodingError final : public std::exception {
    public:
        enum Case { invalidCacheItemType };

        CodingError(Case value) noexcept // NOLINT(google-explicit-constructor): written as a case
            : m_case(value)
        { }
        Case case_() const noexcept { return m_case; }
        const char* what() const noexcept override { return "CacheItem.CodingError.invalidCacheItemType"; }
        bool operator==(const CodingError& other) const noexcept { return m_case == other.m_case; }

    private:
        Case m_case;
    };

    // `init`, `init(withItem:)`, `init(withItem:configuration:)`, `init(withItem:configuration:cacheType:)`.
    static std::shared_ptr<CacheItem> create();
    static std::shared_ptr<CacheItem> create(Item item);
    static std::shared_ptr<CacheItem> create(Item item, std::shared_ptr<CacheItemConfiguration> configuration,
        CacheItemType cacheType = CacheItemType::serialized);

    CacheItem();
    CacheItem(Item item, std::shared_ptr<CacheItemConfiguration> configuration, CacheItemType cacheType);

    CacheItemType cacheType() const noexcept { return m_cacheType; }
    void setCacheType(CacheItemType cacheType) noexcept { m_cacheType = cacheType; }

    std::shared_ptr<CacheItemConfiguration> cacheConfiguration() const override
    {
        return m_cacheConfiguration;
    }
    // Null gives a new configuration with the defaults: an entry always has one.
    void setCacheConfiguration(std::shared_ptr<CacheItemConfiguration> configuration);
    std::shared_ptr<CacheItemConfiguration> configuration() const { return m_cacheConfiguration; }
    void setConfiguration(std::shared_ptr<CacheItemConfiguration> configuration)
    {
        setCacheConfiguration(std::move(configuration));
    }

    // A nil archive value counts as no value.
    const Item& item() const noexcept { return m_item; }
    void setItem(Item item);
    bool hasItem() const noexcept { return !std::holds_alternative<std::monostate>(m_item); }
    // Typed views of the value: null when it is of another kind.
    const Foundation::ArchiveValue* archiveValue() const noexcept
    {
        return std::get_if<Foundation::ArchiveValue>(&m_item);
    }
    const Foundation::Data* data() const noexcept
    {
        const auto* value = archiveValue();
        return value ? value->data() : nullptr;
    }
    std::shared_ptr<const UIKit::Image> image() const
    {
        const auto* value = std::get_if<std::shared_ptr<const UIKit::Image>>(&m_item);
        return value ? *value : nullptr;
    }

    Foundation::Date creationDate() const override { return m_creationDate; }
    void setCreationDate(Foundation::Date creationDate) override { m_creationDate = creationDate; }
    // Both set the creation date to the cache clock's current date.
    void resetCreationDate();
    void resetDate() { resetCreationDate(); }

    const ExtraItems& extraItems() const noexcept { return m_extraItems; }
    ExtraItems& extraItems() noexcept { return m_extraItems; }
    void setExtraItems(ExtraItems extraItems) { m_extraItems = std::move(extraItems); }

    // The same type, equal configurations, equal extra items and equal values (both absent; or
    // compared as the values compare: texts, numbers by value, data, dates, arrays and dictionaries by
    // their contents, objects and images by identity). The creation date takes no part.
    bool isEqual(const CacheItem* other) const;
    bool operator==(const CacheItem& other) const { return isEqual(&other); }

    // The keyed form. Throws the archiver's error when the extra items, or a `serialized` value,
    // cannot be archived (a text with a NUL character, say).
    Foundation::PropertyList keyedForm() const;
    Foundation::Data encodedForm() const override;
    // A copy with its own configuration, extra items and value. None when the value or the extra
    // items hold archivable objects: those are the caller's, and only their archive is a copy.
    std::shared_ptr<Cacheable> snapshot() const override;
    // Throws CodingError::invalidCacheItemType for a type outside 0 to 2, Foundation::DecodingError for
    // a missing key or one of the wrong kind, and the unarchiver's error for extra items that are not
    // a dictionary.
    static std::shared_ptr<CacheItem> fromKeyedForm(const Foundation::PropertyList& form);
    static std::shared_ptr<CacheItem> fromEncodedForm(std::span<const std::uint8_t> data);

private:
    CacheItemType m_cacheType = CacheItemType::serialized;
    std::shared_ptr<CacheItemConfiguration> m_cacheConfiguration;
    Item m_item;
    Foundation::Date m_creationDate;
    ExtraItems m_extraItems;
};

} // namespace QVFrameworkCoreLogic
