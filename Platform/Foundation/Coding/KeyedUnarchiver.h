#pragma once

#include "Platform/Foundation/Coding/ArchiveClassSet.h"
#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/CocoaError.h"
#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Coding/KeyedArchiveLimits.h"
#include "Platform/Foundation/Coding/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Foundation {

// Reads the platform's keyed archives (see KeyedArchiver), binary or XML, safely: nothing but the
// classes the call allows is ever built; every UID is checked against the object table; depth,
// object count and input size are capped; an object that refers to itself while it is being
// decoded is refused; every key is read with the type it must have. Each refusal is a
// Foundation::Error of code coderReadCorrupt, never a crash.
//
// The platform's value classes (strings, numbers, decimal numbers, data, dates, arrays and
// dictionaries, mutable or not) are always read. Objects of archivable classes come either from an allow-list
// (where any other class is an error) or from the process-wide ArchiveClassRegistry plus the call's type
// mapping (where an unknown class reads as nil and the rest of the archive is still read). Every
// object is decoded once: two references to one UID give the same object.
class KeyedUnarchiver {
public:
    // Only the classes of `allowedClasses`; the root must be a T (an archivable class or an interface
    // its objects implement).
    template<typename T>
    static std::shared_ptr<T> unarchivedObjectOfClass(std::span<const std::uint8_t> data,
        const ArchiveClassSet& allowedClasses, const KeyedArchiveLimits& limits = {})
    {
        ArchiveValue root = unarchive(data, Policy { &allowedClasses, nullptr }, limits);
        if (auto object = root.objectOfClass<T>())
            return object;
        failRoot(root, expectedClassName<T>());
    }

    // The classes of the registry, then those of `typeMapping` (archived name to the class it is read
    // as); an object of any other class reads as nil. The root may be any value.
    static ArchiveValue safeUnarchiveObject(std::span<const std::uint8_t> data,
        const ArchiveClassSet& typeMapping = {}, const KeyedArchiveLimits& limits = {});
    // As safeUnarchiveObject, with a root that must be a T, or nil (null).
    template<typename T>
    static std::shared_ptr<T> safeUnarchivedObjectOfClass(std::span<const std::uint8_t> data,
        const ArchiveClassSet& typeMapping = {}, const KeyedArchiveLimits& limits = {})
    {
        ArchiveValue root = unarchive(data, Policy { nullptr, &typeMapping }, limits);
        if (root.isNil())
            return nullptr;
        if (auto object = root.objectOfClass<T>())
            return object;
        failRoot(root, expectedClassName<T>());
    }

    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // Inside a decoder, on the keys of the object being decoded. An absent key gives nil, none, false,
    // 0 or 0.0; a key that holds another type than asked for is an error.

    bool containsValue(std::string_view key) const;

    // Any value by reference.
    ArchiveValue decodeObject(std::string_view key);
    // An object that must be a T; null when absent or nil.
    template<typename T> std::shared_ptr<T> decodeObjectOfClass(std::string_view key)
    {
        ArchiveValue value = decodeObject(key);
        if (value.isNil())
            return nullptr;
        if (auto object = value.objectOfClass<T>())
            return object;
        failType(key, value, expectedClassName<T>());
    }
    std::optional<std::string> decodeString(std::string_view key);
    std::optional<Number> decodeNumber(std::string_view key);
    std::optional<Data> decodeData(std::string_view key);
    std::optional<Date> decodeDate(std::string_view key);
    // A decimal number object (of class "NSDecimalNumber" or "NSDecimalNumberPlaceholder"); fields no
    // decimal can have are an error.
    std::optional<DecimalNumber> decodeDecimalNumber(std::string_view key);
    std::optional<ArchiveValue::Array> decodeArray(std::string_view key);
    std::optional<ArchiveValue::Dictionary> decodeDictionary(std::string_view key);
    // An array whose elements must be T objects or nil (null).
    template<typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfObjectsOfClass(std::string_view key)
    {
        auto elements = decodeArray(key);
        if (!elements)
            return std::nullopt;
        std::vector<std::shared_ptr<T>> objects;
        objects.reserve(elements->size());
        for (const auto& element : *elements) {
            if (element.isNil()) {
                objects.push_back(nullptr);
            } else if (auto object = element.objectOfClass<T>()) {
                objects.push_back(std::move(object));
            } else {
                failType(key, element, "an array of " + expectedClassName<T>());
            }
        }
        return objects;
    }
    // An object of a value class (a decimal number, say) whose archived class must be one of
    // `classNames`; `decodeFields` reads its keys. None when absent or nil.
    template<typename T>
    std::optional<T> decodeValueObject(std::string_view key,
        std::initializer_list<std::string_view> classNames,
        const std::function<T(KeyedUnarchiver&)>& decodeFields)
    {
        std::optional<T> result;
        decodeValueObjectFields(
            key, classNames, [&](KeyedUnarchiver& coder) { result = decodeFields(coder); });
        return result;
    }

    // Inline values.
    bool decodeBool(std::string_view key);
    std::int64_t decodeInteger(std::string_view key);
    // An inline real, or an inline integer read as a real.
    double decodeDouble(std::string_view key);
    // Inline bytes.
    std::optional<Data> decodeBytes(std::string_view key);

    // Ends the unarchiving with an error of code coderReadCorrupt: a decoder's way to refuse what it
    // read.
    [[noreturn]] void failWithError(std::string description) const;

private:
    struct Policy {
        const ArchiveClassSet* allowedClasses; // an allow-list; else the registry
        const ArchiveClassSet* typeMapping;
    };
    struct Decoding;

    KeyedUnarchiver(const PropertyList::Array& objects, Policy policy, const KeyedArchiveLimits& limits);

    template<typename T> static std::string expectedClassName()
    {
        if constexpr (requires { T::archiveClass(); })
            return "an object of class '" + T::archiveClass().name + "'";
        else
            return "an object of the expected class";
    }

    static ArchiveValue unarchive(
        std::span<const std::uint8_t> data, Policy policy, const KeyedArchiveLimits& limits);
    [[noreturn]] static void failRoot(const ArchiveValue& root, const std::string& expected);
    [[noreturn]] void failType(
        std::string_view key, const ArchiveValue& value, const std::string& expected) const;

    const PropertyList* field(std::string_view key) const;
    // Checks a reference (in range, counted, not back into an entry being decoded); its entry.
    const PropertyList& follow(std::uint64_t uid);
    // Runs `decode` positioned on the keys of entry `uid`, within the depth limit.
    void decodeFields(
        std::uint64_t uid, const PropertyList::Dictionary& fields, const std::function<void()>& decode);
    std::optional<std::uint64_t> reference(std::string_view key) const;
    ArchiveValue valueAt(std::uint64_t uid);
    ArchiveValue decodeEntry(std::uint64_t uid, const PropertyList::Dictionary& fields);
    std::string className(std::uint64_t uid, const PropertyList::Dictionary& fields) const;
    ArchiveValue decodeBuiltIn(std::string_view className, bool& handled);
    std::optional<ArchiveDecoder> decoderFor(std::string_view className) const;
    ArchiveValue::Array decodeReferences(std::string_view key);
    void decodeValueObjectFields(std::string_view key, std::initializer_list<std::string_view> classNames,
        const std::function<void(KeyedUnarchiver&)>& decodeFields);

    const PropertyList::Array& m_objects;
    Policy m_policy;
    KeyedArchiveLimits m_limits;
    enum class EntryState : std::uint8_t { unread, decoding, decoded };
    std::vector<EntryState> m_states;
    std::vector<std::shared_ptr<Coding>> m_decodedObjects;
    const PropertyList::Dictionary* m_fields = nullptr;
    std::uint64_t m_currentUID = 0;
    std::size_t m_depth = 0;
    std::size_t m_referencesFollowed = 0;
};

} // namespace Foundation
