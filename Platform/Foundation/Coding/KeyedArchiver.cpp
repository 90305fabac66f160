/*
 * Flattens a graph of values and Coding objects into one list of entries, m_objects, in which
 * entries refer to one another by index (UID). The uidOf overloads find or append the entry for a
 * value and return its UID; a Coding object calls back into the encode methods, which store fields
 * in the entry being written, reached through m_fields. Nested values repeat this, so m_fields and
 * the depth are saved and restored around each entry. Lookup tables let repeated objects, strings,
 * numbers, data and classes reuse an entry. Finally, finish wraps the list in the archive's
 * dictionary, and written turns that into bytes.
 */
#include "Platform/Foundation/Coding/KeyedArchiver.h"

#include "Platform/Foundation/Coding/KeyedArchiveFormat.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

namespace Foundation {

namespace Format = KeyedArchiveFormat;

namespace {

// Points the archiver's current fields at one entry while that entry is written.
class FieldsScope {
public:
    // Takes the pointer itself by reference, so that the destructor can put the enclosing entry's
    // fields back, also when encoding throws. Without that, an outer object's later fields would
    // land in the nested entry.
    FieldsScope(PropertyList::Dictionary*& current, PropertyList::Dictionary& fields)
        : m_current(current)
        , m_saved(current)
    {
        m_current = &fields;
    }
    ~FieldsScope() { m_current = m_saved; }
    FieldsScope(const FieldsScope&) = delete;
    FieldsScope& operator=(const FieldsScope&) = delete;

private:
    PropertyList::Dictionary*& m_current;
    PropertyList::Dictionary* m_saved;
};

// The values a reader counts in the tree: each container itself, a dictionary's keys and values.
std::size_t archiverSpelledOutValues(const PropertyList& value)
{
    std::size_t count = 1;
    if (const auto* dictionary = value.dictionary()) {
        for (const auto& [key, entry] : *dictionary)
            count += 1 + archiverSpelledOutValues(entry);
    } else if (const auto* array = value.array()) {
        for (const auto& element : *array)
            count += archiverSpelledOutValues(element);
    }
    return count;
}

// The references to entries a value holds: a reader follows each (nil is none).
std::size_t archiverReferencesIn(const PropertyList& value)
{
    if (auto uid = value.uid())
        return uid->value != 0 ? 1 : 0;
    std::size_t count = 0;
    if (const auto* array = value.array())
        for (const auto& element : *array)
            count += archiverReferencesIn(element);
    return count;
}

} // namespace

// Counts an entry as open for as long as its fields are being written and keeps the deepest level
// reached in m_counts. An object found again in m_objectUIDs opens no scope, so a cycle does not
// add depth.
class KeyedArchiver::DepthScope {
public:
    explicit DepthScope(KeyedArchiver& archiver)
        : m_archiver(archiver)
    {
        ++m_archiver.m_depth;
        m_archiver.m_counts.depth = std::max(m_archiver.m_counts.depth, m_archiver.m_depth);
    }
    ~DepthScope() { --m_archiver.m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    KeyedArchiver& m_archiver;
};

KeyedArchiver::KeyedArchiver()
{
    // Takes index 0, so UID 0 can stand for nil everywhere else and real entries start at 1.
    m_objects.emplace_back(std::string(Format::nullEntry));
}

// Failures of the property list writer leave as CocoaError, like other coding errors. The counts
// are filled in only after the bytes exist, so a throw from the writer leaves the caller's counts
// untouched; the two figures that need the finished archive are added here.
Data KeyedArchiver::written(const PropertyList& archive, PropertyListSerialization::PropertyListFormat format,
    const KeyedArchiveCounts& counted, KeyedArchiveCounts* counts)
{
    Data bytes;
    try {
        bytes = PropertyListSerialization::data(archive, format);
    } catch (const Error& error) {
        throw CocoaError::error(CocoaError::coderInvalidValue, error.localizedDescription());
    }
    if (counts) {
        *counts = counted;
        counts->propertyListValues = archiverSpelledOutValues(archive);
        counts->bytes = bytes.size();
    }
    return bytes;
}

Data KeyedArchiver::archivedData(const ArchiveValue& rootObject,
    PropertyListSerialization::PropertyListFormat format, KeyedArchiveCounts* counts)
{
    // One archiver serves one archive: UIDs are indexes into its own list, and finish moves that
    // list away. The root must be encoded before finish, and finish must run before m_counts is
    // passed on, since it completes the object and reference counts.
    KeyedArchiver archiver;
    std::uint64_t root = archiver.uidOf(rootObject);
    PropertyList archive = archiver.finish(root);
    return written(archive, format, archiver.m_counts, counts);
}

Data KeyedArchiver::archivedCodingData(const std::shared_ptr<const Coding>& rootObject,
    PropertyListSerialization::PropertyListFormat format, KeyedArchiveCounts* counts)
{
    KeyedArchiver archiver;
    std::uint64_t root = archiver.uidOf(rootObject);
    PropertyList archive = archiver.finish(root);
    return written(archive, format, archiver.m_counts, counts);
}

// Stops at the tree, for a caller that wants no bytes; the counts go with the archiver.
PropertyList KeyedArchiver::archivedPropertyList(const ArchiveValue& rootObject)
{
    KeyedArchiver archiver;
    std::uint64_t root = archiver.uidOf(rootObject);
    return archiver.finish(root);
}

PropertyList KeyedArchiver::archivedCodingPropertyList(const std::shared_ptr<const Coding>& rootObject)
{
    KeyedArchiver archiver;
    std::uint64_t root = archiver.uidOf(rootObject);
    return archiver.finish(root);
}

// Call once, after the root is encoded: m_objects is moved out at the end, so its size is taken
// first. The root's reference is added here because it sits in "$top" and does not pass through
// setField.
PropertyList KeyedArchiver::finish(std::uint64_t rootUID)
{
    m_counts.objects = m_objects.size();
    m_counts.references += rootUID != 0 ? 1 : 0;
    PropertyList::Dictionary top;
    top.emplace(std::string(Format::rootKey), UID { rootUID });
    PropertyList::Dictionary archive;
    archive.emplace(std::string(Format::archiverKey), std::string(Format::archiverName));
    archive.emplace(std::string(Format::versionKey), Format::version);
    archive.emplace(std::string(Format::topKey), std::move(top));
    archive.emplace(std::string(Format::objectsKey), std::move(m_objects));
    return archive;
}

// Fields set through the encode methods arrive here, which is where their references are counted.
// The "$class" references are put into the entry directly and so stay out of the count.
void KeyedArchiver::setField(std::string_view key, PropertyList value)
{
    m_counts.references += archiverReferencesIn(value);
    // Only reachable from inside encodeWithCoder, where an entry is always being written.
    m_fields->insert_or_assign(Format::storedKey(key), std::move(value));
}

void KeyedArchiver::encodeObject(const ArchiveValue& value, std::string_view key)
{
    // uidOf runs to its end before setField starts, so m_fields points at the caller's entry again
    // when the reference is stored.
    setField(key, UID { uidOf(value) });
}

void KeyedArchiver::encodeCodingObject(const std::shared_ptr<const Coding>& object, std::string_view key)
{
    setField(key, UID { uidOf(object) });
}

void KeyedArchiver::encodeCodingArray(
    const std::vector<std::shared_ptr<const Coding>>& elements, std::string_view key)
{
    // Inside the lambda setField writes to the array's new entry, after it to the caller's. A null
    // element becomes UID 0, and an element listed twice keeps one UID, but the array itself gets
    // a new entry on each call.
    std::uint64_t uid = encodeEntry(Format::mutableArrayClass(), [&] {
        PropertyList::Array references;
        references.reserve(elements.size());
        for (const auto& element : elements)
            references.emplace_back(UID { uidOf(element) });
        setField(Format::objectsFieldKey, std::move(references));
    });
    setField(key, UID { uid });
}

// The value has no identity to look up, so encoding an equal one again adds another entry.
// encodeFields must use the archiver it is handed, whose current entry is the new one.
void KeyedArchiver::encodeValueObject(const ArchiveClass& archiveClass,
    const std::function<void(KeyedArchiver&)>& encodeFields, std::string_view key)
{
    std::uint64_t uid = encodeEntry(archiveClass, [&] { encodeFields(*this); });
    setField(key, UID { uid });
}

void KeyedArchiver::encodeBool(bool value, std::string_view key)
{
    setField(key, value);
}

void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key)
{
    setField(key, value);
}

void KeyedArchiver::encodeDouble(double value, std::string_view key)
{
    setField(key, value);
}

void KeyedArchiver::encodeBytes(const Data& value, std::string_view key)
{
    setField(key, value);
}

std::uint64_t KeyedArchiver::append(PropertyList entry)
{
    m_objects.push_back(std::move(entry));
    return m_objects.size() - 1;
}

// Reserves a UID with an empty placeholder, runs encodeFields and then fills the placeholder. The
// class comes last: archiving the array ["a"] gives "$null" 0, the array 1, "a" 2 and the class 3.
std::uint64_t KeyedArchiver::encodeEntry(
    const ArchiveClass& archiveClass, const std::function<void()>& encodeFields)
{
    // The entry takes its UID before what it refers to, as the platform numbers them.
    std::uint64_t uid = append(PropertyList());
    // Built aside and stored by index at the end, because encoding nested values appends to
    // m_objects and could move its elements.
    PropertyList::Dictionary fields;
    {
        DepthScope depth(*this);
        FieldsScope scope(m_fields, fields);
        encodeFields();
    }
    fields.insert_or_assign(std::string(Format::classKey), UID { uidOfClass(archiveClass) });
    m_objects[uid] = std::move(fields);
    return uid;
}

std::uint64_t KeyedArchiver::uidOfClass(const ArchiveClass& archiveClass)
{
    // The name alone identifies a class, so the first ArchiveClass met under a name supplies the
    // "$classes" list for later entries of that name.
    if (auto found = m_classUIDs.find(archiveClass.name); found != m_classUIDs.end())
        return found->second;
    PropertyList::Array classes(archiveClass.classes.begin(), archiveClass.classes.end());
    PropertyList::Dictionary entry;
    entry.emplace(std::string(Format::classNameKey), archiveClass.name);
    entry.emplace(std::string(Format::classesKey), std::move(classes));
    std::uint64_t uid = append(std::move(entry));
    m_classUIDs.emplace(archiveClass.name, uid);
    return uid;
}

std::uint64_t KeyedArchiver::uidOf(const std::shared_ptr<const Coding>& object)
{
    if (!object)
        return 0;
    if (auto found = m_objectUIDs.find(object.get()); found != m_objectUIDs.end())
        return found->second;
    // Keeps the object alive until the archiver is gone. m_objectUIDs is keyed by address, and a
    // freed temporary's address could be reused by another object, which would then be taken for
    // the first.
    m_written.push_back(object);
    // Known before its keys are written, so an object that refers back to itself gets its own UID.
    std::uint64_t uid = append(PropertyList());
    m_objectUIDs.emplace(object.get(), uid);
    PropertyList::Dictionary fields;
    {
        DepthScope depth(*this);
        FieldsScope scope(m_fields, fields);
        object->encodeWithCoder(*this);
    }
    fields.insert_or_assign(std::string(Format::classKey), UID { uidOfClass(object->classForCoder()) });
    m_objects[uid] = std::move(fields);
    return uid;
}

// The table holds only hashes and UIDs, not a second copy of the bytes. Equal hashes are therefore
// settled by comparing with the stored entry, and colliding but different data get entries of
// their own.
std::uint64_t KeyedArchiver::uidOfData(const Data& bytes)
{
    std::size_t hash = std::hash<std::string_view>()(stringView(bytes));
    for (auto [found, end] = m_dataUIDs.equal_range(hash); found != end; ++found) {
        if (*m_objects[found->second].data() == bytes)
            return found->second;
    }
    std::uint64_t uid = append(bytes);
    m_dataUIDs.emplace(hash, uid);
    return uid;
}

std::uint64_t KeyedArchiver::uidOf(const ArchiveValue& value)
{
    switch (value.kind()) {
    case ArchiveValue::Kind::nil:
        return 0;
    case ArchiveValue::Kind::string: {
        // Equal strings, numbers and data share one entry: they are values, the platform's readers
        // cannot tell.
        const std::string& text = *value.string();
        if (auto found = m_stringUIDs.find(text); found != m_stringUIDs.end())
            return found->second;
        std::uint64_t uid = append(text);
        m_stringUIDs.emplace(text, uid);
        return uid;
    }
    case ArchiveValue::Kind::number: {
        PropertyList number;
        // The first number tells the kinds apart, so integer 1 is {0, 1} and true is {2, 1}, and
        // neither is replaced by the other. Reals are compared by their bits, which keeps 0.0 and
        // -0.0 apart and lets a NaN match itself.
        std::pair<int, std::uint64_t> identity;
        if (auto integer = value.integer()) {
            number = *integer;
            identity = { 0, static_cast<std::uint64_t>(*integer) };
        } else if (auto real = value.real()) {
            number = *real;
            identity = { 1, std::bit_cast<std::uint64_t>(*real) };
        } else {
            number = *value.boolean();
            identity = { 2, *value.boolean() ? 1u : 0u };
        }
        if (auto found = m_numberUIDs.find(identity); found != m_numberUIDs.end())
            return found->second;
        std::uint64_t uid = append(std::move(number));
        m_numberUIDs.emplace(identity, uid);
        return uid;
    }
    case ArchiveValue::Kind::data:
        return uidOfData(*value.data());
    // Decimal numbers, dates, arrays and dictionaries are not looked up: each occurrence becomes
    // an entry of its own, even when equal to an earlier one.
    case ArchiveValue::Kind::decimalNumber:
        return encodeEntry(Format::decimalNumberClass(), [&] {
            using Fields = DecimalNumberArchiveFields;
            Fields fields = archiveFields(*value.decimalNumber());
            encodeInteger(fields.exponent, Fields::exponentKey);
            encodeInteger(fields.length, Fields::lengthKey);
            encodeBool(fields.negative, Fields::negativeKey);
            encodeBool(fields.compact, Fields::compactKey);
            encodeBytes(fields.mantissa, Fields::mantissaKey);
            encodeInteger(fields.mantissaByteOrder, Fields::mantissaByteOrderKey);
        });
    case ArchiveValue::Kind::date:
        return encodeEntry(Format::dateClass(),
            [&] { setField(Format::timeKey, value.date()->timeIntervalSinceReferenceDate()); });
    case ArchiveValue::Kind::array:
        return encodeEntry(Format::mutableArrayClass(), [&] {
            PropertyList::Array references;
            references.reserve(value.array()->size());
            for (const auto& element : *value.array())
                references.emplace_back(UID { uidOf(element) });
            setField(Format::objectsFieldKey, std::move(references));
        });
    case ArchiveValue::Kind::dictionary:
        return encodeEntry(Format::dictionaryClass(), [&] {
            PropertyList::Array keys;
            PropertyList::Array objects;
            // Keys and values go into two parallel arrays, paired by position, so both must grow
            // together. The key takes its UID before its value: {"a": "b"} as the root gives the
            // dictionary 1, "a" 2, "b" 3 and the class 4.
            for (const auto& [key, element] : *value.dictionary()) {
                keys.emplace_back(UID { uidOf(ArchiveValue(key)) });
                objects.emplace_back(UID { uidOf(element) });
            }
            setField(Format::keysFieldKey, std::move(keys));
            setField(Format::objectsFieldKey, std::move(objects));
        });
    // Goes to the Coding overload, so objects are shared by identity rather than by equal content.
    case ArchiveValue::Kind::object:
        return uidOf(std::shared_ptr<const Coding>(value.object()));
    }
    return 0;
}

} // namespace Foundation
