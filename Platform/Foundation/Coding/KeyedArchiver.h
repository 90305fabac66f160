#pragma once

#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/CocoaError.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Coding/KeyedArchiveLimits.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Foundation {

// Writes an object graph in the platform's keyed-archive form: a property list with "$archiver"
// "NSKeyedArchiver", "$version" 100000, "$top" {"root": UID}, and "$objects", a table that starts
// with "$null". Each object is written once and referred to by its UID wherever it appears again,
// so sharing survives; nil is UID 0. Strings, numbers and data sit in the table as they are; dates
// ("NS.time"), decimal numbers ("NS.exponent", "NS.length", "NS.negative", "NS.compact",
// "NS.mantissa", "NS.mantissa.bo"), arrays ("NS.objects") and dictionaries ("NS.keys",
// "NS.objects") and the objects of archivable classes are dictionaries whose "$class" refers to
// {"$classname", "$classes"}. Values written with encodeBool, encodeInteger and encodeDouble sit inline in
// their object.
//
// The archiver exists only while an archive is written: archivedData makes one and hands it to each
// object's encodeWithCoder.
class KeyedArchiver {
public:
    // The archive of `rootObject` (nil gives an archive whose root is UID 0). An object that cannot be
    // written (a string with a NUL character, an element that is not archivable) is an error of code
    // coderInvalidValue. `counts`, when given, gets what a reader takes in to read it (refusal() of
    // KeyedArchiveLimits.h tells whether it would), counted as it is written.
    static Data archivedData(const ArchiveValue& rootObject,
        PropertyListSerialization::PropertyListFormat format
        = PropertyListSerialization::PropertyListFormat::binary,
        KeyedArchiveCounts* counts = nullptr);
    template<typename T>
    static Data archivedData(const std::shared_ptr<T>& rootObject,
        PropertyListSerialization::PropertyListFormat format
        = PropertyListSerialization::PropertyListFormat::binary,
        KeyedArchiveCounts* counts = nullptr)
    {
        return archivedCodingData(asCoding(rootObject), format, counts);
    }
    // The archive as a property-list tree, before it is written out.
    static PropertyList archivedPropertyList(const ArchiveValue& rootObject);
    template<typename T> static PropertyList archivedPropertyList(const std::shared_ptr<T>& rootObject)
    {
        return archivedCodingPropertyList(asCoding(rootObject));
    }

    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Inside encodeWithCoder. A key written twice keeps the later value.

    // An object by reference; null is nil. T is an archivable class or an interface its objects
    // implement.
    template<typename T> void encodeObject(const std::shared_ptr<T>& object, std::string_view key)
    {
        encodeCodingObject(asCoding(object), key);
    }
    // Any value by reference: strings, numbers, data, dates, arrays, dictionaries, objects.
    void encodeObject(const ArchiveValue& value, std::string_view key);
    void encodeString(std::string_view value, std::string_view key)
    {
        encodeObject(ArchiveValue(value), key);
    }
    // A number object of the value's kind: an integer, a real or a boolean.
    template<typename T>
    requires std::is_arithmetic_v<T>
    void encodeNumber(T value, std::string_view key) { encodeObject(ArchiveValue(value), key); }
    void encodeData(const Data& value, std::string_view key) { setField(key, UID { uidOfData(value) }); }
    void encodeDate(Date value, std::string_view key) { encodeObject(ArchiveValue(value), key); }
    // A decimal number object ("NSDecimalNumber", its mantissa inline).
    void encodeDecimalNumber(const DecimalNumber& value, std::string_view key)
    {
        encodeObject(ArchiveValue(value), key);
    }
    // An array (written as the platform's mutable array) of objects; null elements are nil.
    template<typename Range> void encodeArrayOfObjects(const Range& objects, std::string_view key)
    {
        std::vector<std::shared_ptr<const Coding>> elements;
        if constexpr (std::ranges::sized_range<const Range>)
            elements.reserve(std::ranges::size(objects));
        std::ranges::transform(
            objects, std::back_inserter(elements), [](const auto& object) { return asCoding(object); });
        encodeCodingArray(elements, key);
    }
    // An object of a value class that is not archivable by itself (a decimal number, say): a new
    // entry of class `archiveClass` whose keys `encodeFields` writes.
    void encodeValueObject(const ArchiveClass& archiveClass,
        const std::function<void(KeyedArchiver&)>& encodeFields, std::string_view key);

    // Inline values.
    void encodeBool(bool value, std::string_view key);
    void encodeInteger(std::int64_t value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeBytes(const Data& value, std::string_view key);

private:
    KeyedArchiver();

    template<typename T> static std::shared_ptr<const Coding> asCoding(const std::shared_ptr<T>& object)
    {
        if constexpr (std::is_convertible_v<T*, const Coding*>) {
            return object;
        } else {
            if (!object)
                return nullptr;
            auto coding = std::dynamic_pointer_cast<const Coding>(object);
            if (!coding)
                throw CocoaError::error(CocoaError::coderInvalidValue, "The object is not archivable.");
            return coding;
        }
    }
    static Data archivedCodingData(const std::shared_ptr<const Coding>& rootObject,
        PropertyListSerialization::PropertyListFormat format, KeyedArchiveCounts* counts);
    static Data written(const PropertyList& archive, PropertyListSerialization::PropertyListFormat format,
        const KeyedArchiveCounts& counted, KeyedArchiveCounts* counts);
    static PropertyList archivedCodingPropertyList(const std::shared_ptr<const Coding>& rootObject);

    void encodeCodingObject(const std::shared_ptr<const Coding>& object, std::string_view key);
    void encodeCodingArray(const std::vector<std::shared_ptr<const Coding>>& elements, std::string_view key);
    void setField(std::string_view key, PropertyList value);

    PropertyList finish(std::uint64_t rootUID);
    std::uint64_t uidOf(const ArchiveValue& value);
    std::uint64_t uidOf(const std::shared_ptr<const Coding>& object);
    std::uint64_t uidOfClass(const ArchiveClass& archiveClass);
    std::uint64_t uidOfData(const Data& bytes);
    std::uint64_t append(PropertyList entry);
    // Reserves an entry, lets `encodeFields` write its keys, adds "$class" and stores it.
    std::uint64_t encodeEntry(const ArchiveClass& archiveClass, const std::function<void()>& encodeFields);

    // Counts the entry being written (and those inside it) one level deeper.
    class DepthScope;

    PropertyList::Array m_objects;
    PropertyList::Dictionary* m_fields = nullptr;
    KeyedArchiveCounts m_counts;
    std::size_t m_depth = 0;
    std::unordered_map<const Coding*, std::uint64_t> m_objectUIDs;
    // Keeps every written object alive, so no address is reused for another while the archive is made.
    std::vector<std::shared_ptr<const Coding>> m_written;
    std::map<std::string, std::uint64_t, std::less<>> m_classUIDs;
    std::map<std::string, std::uint64_t, std::less<>> m_stringUIDs;
    std::map<std::pair<int, std::uint64_t>, std::uint64_t> m_numberUIDs;
    // Data entries by the hash of their bytes (the bytes themselves are compared in the table).
    std::unordered_multimap<std::size_t, std::uint64_t> m_dataUIDs;
};

} // namespace Foundation
