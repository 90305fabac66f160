#include "QVFrameworkCoreLogic/Cache/CacheItem.h"

#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListInputCheck.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheKeyedFormReader.h"

#include <string_view>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass("QVCacheItem", [] { return CacheItem::create(); });

using Foundation::ArchiveValue;
using Foundation::PropertyList;

// A nil value or a null image is no value.
bool holdsNoValue(const CacheItem::Item& item)
{
    const auto* value = std::get_if<ArchiveValue>(&item);
    const auto* image = std::get_if<std::shared_ptr<const UIKit::Image>>(&item);
    return (value && value->isNil()) || (image && !*image);
}

constexpr std::string_view codingVersionKey = "codingVersion";
constexpr std::string_view cacheTypeKey = "cacheType";
constexpr std::string_view cacheConfigurationKey = "cacheConfiguration";
constexpr std::string_view creationDateKey = "creationDate";
constexpr std::string_view extraItemsKey = "extraItems";
constexpr std::string_view itemKey = "item";

// Almost every entry has no extra items: their archive is made once, and a stored one that matches it
// byte for byte is known to be empty without unarchiving it (a read of a small entry spends about a
// third of its decoding time there otherwise).
const Foundation::Data& emptyExtraItemsArchive()
{
    static const Foundation::Data archive
        = Foundation::KeyedArchiver::archivedData(ArchiveValue(CacheItem::ExtraItems {}));
    return archive;
}

// Values compare as the platform's objects do: numbers by value (1 == 1.0 == true), containers by
// their contents, objects by identity.
bool equalValues(const ArchiveValue& left, const ArchiveValue& right)
{
    auto leftNumber = left.number();
    auto rightNumber = right.number();
    if (leftNumber || rightNumber)
        return leftNumber && rightNumber && *leftNumber == *rightNumber;
    if (left.kind() != right.kind())
        return false;
    switch (left.kind()) {
    case ArchiveValue::Kind::nil:
        return true;
    case ArchiveValue::Kind::string:
        return *left.string() == *right.string();
    case ArchiveValue::Kind::number:
        return false; // handled above
    case ArchiveValue::Kind::decimalNumber:
        return left.decimalNumber() == right.decimalNumber();
    case ArchiveValue::Kind::data:
        return *left.data() == *right.data();
    case ArchiveValue::Kind::date:
        return left.date() == right.date();
    case ArchiveValue::Kind::array: {
        const auto& a = *left.array();
        const auto& b = *right.array();
        if (a.size() != b.size())
            return false;
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (!equalValues(a[index], b[index]))
                return false;
        }
        return true;
    }
    case ArchiveValue::Kind::dictionary:
        return [](const ArchiveValue::Dictionary& a, const ArchiveValue::Dictionary& b) {
            if (a.size() != b.size())
                return false;
            for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
                if (it->first != other->first || !equalValues(it->second, other->second))
                    return false;
            }
            return true;
        }(*left.dictionary(), *right.dictionary());
    case ArchiveValue::Kind::object:
        return left.object() == right.object();
    }
    return false;
}

bool equalItems(const CacheItem::Item& left, const CacheItem::Item& right)
{
    if (left.index() != right.index())
        return false;
    if (const auto* value = std::get_if<ArchiveValue>(&left))
        return equalValues(*value, std::get<ArchiveValue>(right));
    if (const auto* image = std::get_if<std::shared_ptr<const UIKit::Image>>(&left))
        return *image == std::get<std::shared_ptr<const UIKit::Image>>(right);
    return true; // both absent
}

bool holdsObjects(const ArchiveValue& value)
{
    switch (value.kind()) {
    case ArchiveValue::Kind::object:
        return true;
    case ArchiveValue::Kind::array:
        for (const auto& element : *value.array()) {
            if (holdsObjects(element))
                return true;
        }
        return false;
    case ArchiveValue::Kind::dictionary:
        for (const auto& [key, element] : *value.dictionary()) {
            if (holdsObjects(element))
                return true;
        }
        return false;
    case ArchiveValue::Kind::nil:
    case ArchiveValue::Kind::string:
    case ArchiveValue::Kind::number:
    case ArchiveValue::Kind::decimalNumber:
    case ArchiveValue::Kind::data:
    case ArchiveValue::Kind::date:
        break;
    }
    return false;
}

// A date as the format holds it: a date where libplist can keep it exactly, else its seconds since
// 2001 as a real, so that no date makes an entry unwritable.
PropertyList dateForm(Foundation::Date date)
{
    double seconds = date.timeIntervalSinceReferenceDate();
    if (Foundation::PropertyListInputCheck::isDateInLibraryRange(seconds))
        return PropertyList(date);
    return PropertyList(seconds);
}

} // namespace

std::shared_ptr<CacheItem> CacheItem::create()
{
    return std::make_shared<CacheItem>();
}

std::shared_ptr<CacheItem> CacheItem::create(Item item)
{
    return create(std::move(item), CacheItemConfiguration::create());
}

std::shared_ptr<CacheItem> CacheItem::create(
    Item item, std::shared_ptr<CacheItemConfiguration> configuration, CacheItemType cacheType)
{
    return std::make_shared<CacheItem>(std::move(item), std::move(configuration), cacheType);
}

CacheItem::CacheItem()
    : CacheItem(std::monostate(), nullptr, CacheItemType::serialized)
{ }

CacheItem::CacheItem(
    Item item, std::shared_ptr<CacheItemConfiguration> configuration, CacheItemType cacheType)
    : m_cacheType(cacheType)
    , m_item(holdsNoValue(item) ? Item() : std::move(item))
    , m_creationDate(CacheClock::now())
{
    // The item is looked at where it was passed: asking a moved copy (setItem's argument), GCC 12
    // warns at -O3 that its image pointer may be uninitialized.
    setCacheConfiguration(std::move(configuration));
}

void CacheItem::setCacheConfiguration(std::shared_ptr<CacheItemConfiguration> configuration)
{
    m_cacheConfiguration = configuration ? std::move(configuration) : CacheItemConfiguration::create();
}

void CacheItem::setItem(Item item)
{
    if (holdsNoValue(item))
        m_item = std::monostate();
    else
        m_item = std::move(item);
}

void CacheItem::resetCreationDate()
{
    m_creationDate = CacheClock::now();
}

bool CacheItem::isEqual(const CacheItem* other) const
{
    if (!other)
        return false;
    if (m_cacheType != other->m_cacheType
        || !m_cacheConfiguration->isEqual(other->m_cacheConfiguration.get()))
        return false;
    if (!equalValues(ArchiveValue(m_extraItems), ArchiveValue(other->m_extraItems)))
        return false;
    return equalItems(m_item, other->m_item);
}

PropertyList CacheItem::keyedForm() const
{
    PropertyList::Dictionary form;
    form.emplace(codingVersionKey, 1);
    form.emplace(cacheTypeKey, Swift::rawValue(m_cacheType));
    form.emplace(cacheConfigurationKey, m_cacheConfiguration->keyedForm());
    form.emplace(creationDateKey, dateForm(m_creationDate));
    form.emplace(extraItemsKey,
        m_extraItems.empty() ? emptyExtraItemsArchive()
                             : Foundation::KeyedArchiver::archivedData(ArchiveValue(m_extraItems)));
    // Only a serialized entry carries its value here; payload entries keep theirs in files. An image
    // is no archivable value, so a serialized entry holding one is written without it.
    if (m_cacheType == CacheItemType::serialized) {
        if (const auto* value = archiveValue())
            form.emplace(itemKey, Foundation::KeyedArchiver::archivedData(*value));
    }
    return form;
}

Foundation::Data CacheItem::encodedForm() const
{
    return Foundation::PropertyListSerialization::data(keyedForm());
}

std::shared_ptr<Cacheable> CacheItem::snapshot() const
{
    const auto* value = archiveValue();
    if (value && holdsObjects(*value))
        return nullptr;
    for (const auto& [key, extra] : m_extraItems) {
        if (holdsObjects(extra))
            return nullptr;
    }
    auto copy = std::make_shared<CacheItem>(*this);
    copy->m_cacheConfiguration = std::make_shared<CacheItemConfiguration>(*m_cacheConfiguration);
    return copy;
}

std::shared_ptr<CacheItem> CacheItem::fromKeyedForm(const PropertyList& form)
{
    CacheKeyedFormReader reader(form, {});
    auto type = Swift::fromRaw<CacheItemType>(reader.integer(cacheTypeKey));
    if (!type)
        throw CodingError(CodingError::invalidCacheItemType);
    auto configuration = CacheItemConfiguration::fromKeyedForm(
        reader.entry(cacheConfigurationKey), reader.path(cacheConfigurationKey));
    auto creationDate = reader.date(creationDateKey);

    Item item;
    if (*type == CacheItemType::serialized) {
        // Only the value kinds of archives and the modules' registered classes are built; an object of
        // any other class, or an archive that cannot be read, gives no value.
        try {
            item = Foundation::KeyedUnarchiver::safeUnarchiveObject(reader.data(itemKey));
        } catch (const Foundation::Error&) { }
    }

    ExtraItems extraItems;
    const Foundation::Data& extraItemsData = reader.data(extraItemsKey);
    ArchiveValue archived = extraItemsData == emptyExtraItemsArchive()
        ? ArchiveValue(ExtraItems {})
        : Foundation::KeyedUnarchiver::safeUnarchiveObject(extraItemsData);
    if (const auto* dictionary = archived.dictionary())
        extraItems = *dictionary;
    else if (!archived.isNil())
        throw Foundation::DecodingError(Foundation::DecodingError::Kind::typeMismatch,
            reader.path(extraItemsKey),
            "The extra items' archive holds " + archived.description() + ", not a dictionary.");

    auto result = create(std::move(item), std::move(configuration), *type);
    result->m_creationDate = creationDate;
    result->m_extraItems = std::move(extraItems);
    return result;
}

std::shared_ptr<CacheItem> CacheItem::fromEncodedForm(std::span<const std::uint8_t> data)
{
    return fromKeyedForm(Foundation::PropertyListSerialization::propertyList(data));
}

} // namespace QVFrameworkCoreLogic
