/*
 * Turns the bytes of a keyed archive back into values. The static entry points check the size, the
 * property list and the header, then build one reader over the object table and ask valueAt for
 * the root. valueAt resolves a UID: plain entries become values directly, while dictionary entries
 * go through decodeEntry, which picks a built-in form or a class decoder. That decoder calls back
 * into the decode methods, which read the fields of the entry now open and may call valueAt again.
 * The open entry, its UID, the depth, the per-entry states and the reference count are shared by
 * this recursion.
 */
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiveFormat.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include <algorithm>
#include <fmt/format.h>

namespace Foundation {

namespace Format = KeyedArchiveFormat;

namespace {

// Being noreturn, this may stand at the end of a function that returns a value, as in decodeBool,
// and code after a failed check may rely on the check.
[[noreturn]] void corrupt(std::string text)
{
    throw CocoaError::error(CocoaError::coderReadCorrupt, std::move(text));
}

// "a string", "an array", ...: what a table entry or a field is, for error texts.
std::string describe(const PropertyList& value)
{
    auto name = PropertyList::kindName(value.kind());
    bool vowel = name.front() == 'a' || name.front() == 'i' || name.front() == 'U';
    return fmt::format("{} {}", vowel ? "an" : "a", name);
}

// The result refers into the given archive, so it is valid only as long as that tree is.
const PropertyList& requiredEntry(const PropertyList& archive, std::string_view key)
{
    auto* entry = archive.find(key);
    if (!entry)
        corrupt(fmt::format("The data is not a keyed archive: it has no \"{}\".", key));
    return *entry;
}

// The property-list bounds of an archive: its structure nests only a few levels (the archive, its
// object table, an entry, an entry's list of references, a UID spelled as a dictionary in XML).
PropertyListReadLimits propertyListLimits(const KeyedArchiveLimits& limits)
{
    PropertyListReadLimits result;
    result.maximumInputSize = limits.maximumInputSize;
    // This bounds the nesting of the property list, not of the objects. Objects lie side by side
    // in one table and refer to each other by UID, so a deep graph still makes a shallow tree;
    // decodeFields bounds the graph's own depth.
    result.maximumDepth = 8;
    result.maximumNodeCount = limits.maximumPropertyListValues();
    return result;
}

// Marks where the unarchiver is while one entry is decoded, and puts it back however the decoding
// ends.
class EntryScope {
public:
    // Takes the unarchiver's members by reference and remembers their old values. If array 5
    // decodes its element 7, the current UID goes from 5 to 7 and back to 5, so the array's later
    // errors name the right object.
    EntryScope(const PropertyList::Dictionary*& fields, std::uint64_t& uid, std::size_t& depth,
        const PropertyList::Dictionary& entryFields, std::uint64_t entryUID)
        : m_fields(fields)
        , m_uid(uid)
        , m_depth(depth)
        , m_savedFields(fields)
        , m_savedUID(uid)
    {
        m_fields = &entryFields;
        m_uid = entryUID;
        ++m_depth;
    }
    // Runs on a normal return and during an exception alike. Without it, a decoder that catches a
    // failure from a nested object would go on reading that object's fields as its own.
    ~EntryScope()
    {
        m_fields = m_savedFields;
        m_uid = m_savedUID;
        --m_depth;
    }
    // A copy would run the destructor a second time and lower the depth twice for one entry.
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

private:
    // References, so that the destructor writes to the unarchiver itself; the saved values below
    // are copies.
    const PropertyList::Dictionary*& m_fields;
    std::uint64_t& m_uid;
    std::size_t& m_depth;
    const PropertyList::Dictionary* m_savedFields;
    std::uint64_t m_savedUID;
};

} // namespace

// Tells a writer in advance whether a reader with these limits would turn the archive away. Only
// the first limit passed is named, and a count equal to its limit is accepted, as in the reader's
// own checks.
std::optional<std::string> refusal(const KeyedArchiveLimits& limits, const KeyedArchiveCounts& counts)
{
    // In the order the reader meets them, with its words.
    if (counts.bytes > limits.maximumInputSize)
        return fmt::format("it is larger than {} bytes", limits.maximumInputSize);
    if (counts.propertyListValues > limits.maximumPropertyListValues())
        return fmt::format("it holds more than {} property-list values", limits.maximumPropertyListValues());
    if (counts.objects > limits.maximumObjectCount)
        return fmt::format("it holds more than {} objects", limits.maximumObjectCount);
    if (counts.references > limits.maximumObjectCount)
        return fmt::format("it makes more than {} references", limits.maximumObjectCount);
    // Agrees with decodeFields: with a maximum of 3, three entries open inside one another pass
    // and a fourth is refused.
    if (counts.depth > limits.maximumDepth)
        return fmt::format("it nests objects deeper than {} levels", limits.maximumDepth);
    return std::nullopt;
}

// The states and the decoded objects are indexed by UID, so both get one slot per table entry. A
// UID must be checked against the table size, as follow does, before it indexes them.
KeyedUnarchiver::KeyedUnarchiver(
    const PropertyList::Array& objects, Policy policy, const KeyedArchiveLimits& limits)
    : m_objects(objects)
    , m_policy(policy)
    , m_limits(limits)
    , m_states(objects.size(), EntryState::unread)
    , m_decodedObjects(objects.size())
{ }

// Checks run from the outside in, so that each step may rely on the one before: size, property
// list, header, object table, root reference. Entries are checked only when a reference leads to
// them, so a broken entry that is never reached goes unnoticed.
ArchiveValue KeyedUnarchiver::unarchive(
    std::span<const std::uint8_t> data, Policy policy, const KeyedArchiveLimits& limits)
{
    // Comes before parsing, so no work is spent on input that is too large.
    if (data.size() > limits.maximumInputSize)
        corrupt(fmt::format("The archive is larger than {} bytes.", limits.maximumInputSize));
    PropertyList archive;
    try {
        archive = PropertyListSerialization::propertyList(data, propertyListLimits(limits));
    } catch (const Error& error) {
        // Parser errors are thrown again as coderReadCorrupt, so callers see the same code whether
        // the property list or the archive structure is at fault.
        corrupt(error.localizedDescription());
    }
    if (!archive.isDictionary())
        corrupt("The data is not a keyed archive: its property list is not a dictionary.");
    const auto* archiver = requiredEntry(archive, Format::archiverKey).string();
    if (!archiver || *archiver != Format::archiverName)
        corrupt("The data is not a keyed archive: \"$archiver\" is not \"NSKeyedArchiver\".");
    auto version = requiredEntry(archive, Format::versionKey).integer();
    // Accepts versions from 1 up to Format::version; zero, negative and later ones are refused.
    if (!version || *version <= 0 || *version > Format::version)
        corrupt("The keyed archive has a version this reader does not know.");
    const auto* objects = requiredEntry(archive, Format::objectsKey).array();
    // The first entry must be the null marker because UID 0 means nil: valueAt returns nil for it
    // without looking at the table.
    if (!objects || objects->empty() || objects->front() != PropertyList(Format::nullEntry))
        corrupt("The keyed archive's \"$objects\" is not a table that starts with \"$null\".");
    // The null marker counts too: a limit of 100 leaves room for 99 other entries.
    if (objects->size() > limits.maximumObjectCount)
        corrupt(fmt::format("The keyed archive holds more than {} objects.", limits.maximumObjectCount));
    const auto* root = requiredEntry(archive, Format::topKey).find(Format::rootKey);
    if (!root || !root->isUID())
        corrupt("The keyed archive's \"$top\" has no \"root\" reference.");

    // A reader serves a single archive, since its states and decoded objects belong to this table.
    // The parsed tree is declared earlier in the function and therefore outlives it.
    KeyedUnarchiver unarchiver(*objects, policy, limits);
    // A root of UID 0 gives nil and is not an error; a root beyond the table fails in follow.
    return unarchiver.valueAt(root->uid()->value);
}

// No allowed set is given, so a class known neither to the registry nor to the mapping reads as
// nil instead of failing the whole archive.
ArchiveValue KeyedUnarchiver::safeUnarchiveObject(
    std::span<const std::uint8_t> data, const ArchiveClassSet& typeMapping, const KeyedArchiveLimits& limits)
{
    return unarchive(data, Policy { nullptr, &typeMapping }, limits);
}

void KeyedUnarchiver::failRoot(const ArchiveValue& root, const std::string& expected)
{
    corrupt(fmt::format("The archive's root is {}, not {}.", root.description(), expected));
}

// Called after the value has been decoded, when EntryScope has already put m_currentUID back, so
// the text names the object that holds the key and not the one it refers to.
void KeyedUnarchiver::failType(
    std::string_view key, const ArchiveValue& value, const std::string& expected) const
{
    corrupt(fmt::format("The value for key \"{}\" of object {} is {}, not {}.", key, m_currentUID,
        value.description(), expected));
}

void KeyedUnarchiver::failWithError(std::string description) const
{
    corrupt(std::move(description));
}

// Null means that the key is absent or that no entry is open. The pointer leads into the open
// entry's dictionary, so it stays usable while nested entries are decoded and m_fields points
// elsewhere.
const PropertyList* KeyedUnarchiver::field(std::string_view key) const
{
    if (!m_fields)
        return nullptr;
    auto found = m_fields->find(Format::storedKey(key));
    return found == m_fields->end() ? nullptr : &found->second;
}

// True also for a key whose reference is UID 0. This tells a stored nil from a missing key, which
// decodeObject reports alike.
bool KeyedUnarchiver::containsValue(std::string_view key) const
{
    return field(key) != nullptr;
}

// Nullopt means the key is absent, while 0 is a reference to nil. A value stored inline is an
// error here, since the inline decode methods are the ones that read it.
std::optional<std::uint64_t> KeyedUnarchiver::reference(std::string_view key) const
{
    auto* value = field(key);
    if (!value)
        return std::nullopt;
    if (!value->isUID())
        corrupt(fmt::format("The value for key \"{}\" of object {} is an inline {}, not an object reference.",
            key, m_currentUID, PropertyList::kindName(value->kind())));
    return value->uid()->value;
}

ArchiveValue KeyedUnarchiver::decodeObject(std::string_view key)
{
    auto uid = reference(key);
    return uid ? valueAt(*uid) : ArchiveValue();
}

// The typed decoders from here to decodeDictionary share one pattern: a missing key or nil gives
// nullopt, a value of another type throws. An optional field thus needs no check beforehand, but a
// wrong type is not mistaken for absence.
std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto* text = value.string())
        return *text;
    failType(key, value, "a string");
}

std::optional<Number> KeyedUnarchiver::decodeNumber(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto number = value.number())
        return number;
    failType(key, value, "a number");
}

std::optional<Data> KeyedUnarchiver::decodeData(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto* bytes = value.data())
        return *bytes;
    failType(key, value, "data");
}

std::optional<Date> KeyedUnarchiver::decodeDate(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto date = value.date())
        return date;
    failType(key, value, "a date");
}

std::optional<DecimalNumber> KeyedUnarchiver::decodeDecimalNumber(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto decimal = value.decimalNumber())
        return decimal;
    failType(key, value, "a decimal number");
}

// Returns a copy of the array; its elements have already been decoded in full.
std::optional<ArchiveValue::Array> KeyedUnarchiver::decodeArray(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto* elements = value.array())
        return *elements;
    failType(key, value, "an array");
}

std::optional<ArchiveValue::Dictionary> KeyedUnarchiver::decodeDictionary(std::string_view key)
{
    ArchiveValue value = decodeObject(key);
    if (value.isNil())
        return std::nullopt;
    if (auto* entries = value.dictionary())
        return *entries;
    failType(key, value, "a dictionary");
}

// From here to decodeBytes the value is read from the field itself, and a UID there is an error. A
// missing key gives false, so callers that must tell it from a stored false need containsValue.
bool KeyedUnarchiver::decodeBool(std::string_view key)
{
    auto* value = field(key);
    if (!value)
        return false;
    if (auto flag = value->boolean())
        return *flag;
    corrupt(fmt::format(
        "The value for key \"{}\" of object {} is {}, not a boolean.", key, m_currentUID, describe(*value)));
}

std::int64_t KeyedUnarchiver::decodeInteger(std::string_view key)
{
    auto* value = field(key);
    if (!value)
        return 0;
    if (auto integer = value->integer())
        return *integer;
    corrupt(fmt::format(
        "The value for key \"{}\" of object {} is {}, not an integer.", key, m_currentUID, describe(*value)));
}

double KeyedUnarchiver::decodeDouble(std::string_view key)
{
    auto* value = field(key);
    if (!value)
        return 0;
    if (auto real = value->real())
        return *real;
    // A whole number may be stored as an integer, so 3 reads as 3.0. Integers beyond 2^53 in
    // magnitude may be rounded.
    if (auto integer = value->integer())
        return static_cast<double>(*integer);
    corrupt(fmt::format(
        "The value for key \"{}\" of object {} is {}, not a real.", key, m_currentUID, describe(*value)));
}

// Reads data held inside the entry; decodeData is the counterpart for data that has its own table
// entry. Missing gives nullopt, which differs from data of length zero.
std::optional<Data> KeyedUnarchiver::decodeBytes(std::string_view key)
{
    auto* value = field(key);
    if (!value)
        return std::nullopt;
    if (auto* bytes = value->data())
        return *bytes;
    corrupt(fmt::format("The value for key \"{}\" of object {} is {}, not inline data.", key, m_currentUID,
        describe(*value)));
}

// References are to be resolved through here before an entry is decoded, since this is where the
// range, the reference count and cycles are checked. Class references are the exception: className
// reads them directly, so they are not counted.
const PropertyList& KeyedUnarchiver::follow(std::uint64_t uid)
{
    // Must come first, because the UID indexes both the states and the table below.
    if (uid >= m_objects.size())
        corrupt(fmt::format(
            "The archive refers to object {}, beyond the {} objects it holds.", uid, m_objects.size()));
    // Arrays and dictionaries are decoded anew at each reference, so a small table can mean much
    // work: 30 arrays that each list the next one twice would need about 2^30 reads. Counting
    // references, not entries, bounds this.
    if (++m_referencesFollowed > m_limits.maximumObjectCount)
        corrupt(fmt::format("The archive makes more than {} references.", m_limits.maximumObjectCount));
    // The entry is still open further up the call chain, so following it would recurse without
    // end. An object that refers back to its container, directly or through others, is therefore
    // refused.
    if (m_states[uid] == EntryState::decoding)
        corrupt(fmt::format("Object {} of the archive refers to itself while it is being decoded.", uid));
    return m_objects[uid];
}

void KeyedUnarchiver::decodeFields(
    std::uint64_t uid, const PropertyList::Dictionary& fields, const std::function<void()>& decode)
{
    // Tested before the depth is raised: with a maximum of 2, entries open at depth 0 and 1 and a
    // third is refused. This also keeps the recursion on the call stack bounded.
    if (m_depth >= m_limits.maximumDepth)
        corrupt(fmt::format("The archive nests objects deeper than {} levels.", m_limits.maximumDepth));
    // Set before decoding starts, so that a reference back to this entry from within is caught by
    // follow.
    m_states[uid] = EntryState::decoding;
    EntryScope scope(m_fields, m_currentUID, m_depth, fields, uid);
    try {
        decode();
    } catch (...) {
        // A decoder may catch a refusal from inside and give no object; the entry is not left open.
        m_states[uid] = EntryState::unread;
        throw;
    }
    // A value is read again wherever it is referred to; an object's state is set by its caller.
    m_states[uid] = EntryState::unread;
}

// Nil returns before follow, so it does not count as a reference. Everything else is counted, even
// an object that has already been decoded.
ArchiveValue KeyedUnarchiver::valueAt(std::uint64_t uid)
{
    if (uid == 0)
        return ArchiveValue();
    const PropertyList& entry = follow(uid);
    // Later references get the object decoded the first time, which keeps sharing: two fields with
    // the same UID end up with one object, not two equal ones.
    if (m_states[uid] == EntryState::decoded)
        return ArchiveValue(m_decodedObjects[uid]);
    switch (entry.kind()) {
    case PropertyList::Kind::string:
        return ArchiveValue(*entry.string());
    case PropertyList::Kind::integer:
        return ArchiveValue(*entry.integer());
    case PropertyList::Kind::real:
        return ArchiveValue(*entry.real());
    case PropertyList::Kind::boolean:
        return ArchiveValue(*entry.boolean());
    case PropertyList::Kind::data:
        return ArchiveValue(*entry.data());
    case PropertyList::Kind::dictionary:
        return decodeEntry(uid, *entry.dictionary());
    case PropertyList::Kind::array:
    case PropertyList::Kind::date:
    case PropertyList::Kind::uid:
        break;
    }
    corrupt(
        fmt::format("Object {} of the archive is {}, which an archive does not hold.", uid, describe(entry)));
}

// Returns the name under which the entry was written. The "$classes" list may be absent and is
// only checked for its form; it is not used to fall back to a base class.
std::string KeyedUnarchiver::className(std::uint64_t uid, const PropertyList::Dictionary& fields) const
{
    auto found = fields.find(Format::classKey);
    if (found == fields.end() || !found->second.isUID())
        corrupt(fmt::format("Object {} of the archive has no \"$class\" reference.", uid));
    std::uint64_t classUID = found->second.uid()->value;
    // UID 0 is the null marker and cannot describe a class.
    if (classUID == 0 || classUID >= m_objects.size())
        corrupt(
            fmt::format("Object {} of the archive refers to class entry {}, beyond the {} objects it holds.",
                uid, classUID, m_objects.size()));
    const PropertyList& entry = m_objects[classUID];
    const auto* name = entry.find(Format::classNameKey);
    if (!name || !name->string())
        corrupt(fmt::format("Class entry {} of the archive has no \"$classname\".", classUID));
    if (const auto* classes = entry.find(Format::classesKey)) {
        const auto* names = classes->array();
        if (!names || !std::all_of(names->begin(), names->end(), [](const PropertyList& item) {
                return item.isString();
            }))
            corrupt(fmt::format(
                "Class entry {} of the archive has a \"$classes\" that is not a list of names.", classUID));
    }
    return *name->string();
}

// An allowed set is final: a class outside it is an error, and neither the registry nor the
// mapping is asked. Without such a set the registry comes first, so the mapping can add names but
// not replace registered ones. Nullopt makes decodeEntry give nil.
std::optional<ArchiveDecoder> KeyedUnarchiver::decoderFor(std::string_view name) const
{
    if (m_policy.allowedClasses) {
        if (auto* decoder = m_policy.allowedClasses->find(name))
            return *decoder;
        corrupt(fmt::format("The archive holds an object of class '{}', which is not allowed here.", name));
    }
    if (auto decoder = ArchiveClassRegistry::shared().decoder(name))
        return decoder;
    if (m_policy.typeMapping) {
        if (auto* decoder = m_policy.typeMapping->find(name))
            return *decoder;
    }
    return std::nullopt;
}

// Built-in forms are tried before decoderFor, so arrays, dictionaries, strings, data, dates and
// decimal numbers are readable even when the allowed set does not list them.
ArchiveValue KeyedUnarchiver::decodeEntry(std::uint64_t uid, const PropertyList::Dictionary& fields)
{
    std::string name = className(uid, fields);
    ArchiveValue value;
    bool isObject = false;
    decodeFields(uid, fields, [&] {
        bool handled = false;
        value = decodeBuiltIn(name, handled);
        if (handled)
            return;
        isObject = true;
        if (auto decoder = decoderFor(name))
            value = ArchiveValue((*decoder)(*this));
    });
    // Runs only if decoding succeeded. After an exception the entry stays unread, and a later
    // reference tries it again.
    if (isObject) {
        // An unknown class, and a class that gives no object, read as nil; so do later references to it.
        m_decodedObjects[uid] = value.object();
        // Must follow decodeFields, which leaves the state at unread. Built-in values skip this
        // and are decoded again at the next reference.
        m_states[uid] = EntryState::decoded;
    }
    return value;
}

// A missing list reads as empty. The order is kept and UID 0 gives a nil element, so positions
// still match, which the pairing of dictionary keys with objects depends on.
ArchiveValue::Array KeyedUnarchiver::decodeReferences(std::string_view key)
{
    auto* value = field(key);
    if (!value)
        return {};
    auto* references = value->array();
    if (!references)
        corrupt(fmt::format(
            "The value for key \"{}\" of object {} is not a list of references.", key, m_currentUID));
    ArchiveValue::Array elements;
    elements.reserve(references->size());
    for (const auto& reference : *references) {
        if (!reference.isUID())
            corrupt(fmt::format("The list under key \"{}\" of object {} holds {} where a reference belongs.",
                key, m_currentUID, describe(reference)));
        // May open and close other entries. The list being walked belongs to the table, so the
        // loop is not disturbed when m_fields changes in between.
        elements.push_back(valueAt(reference.uid()->value));
    }
    return elements;
}

// Expects the entry to be open already, since it reads through field and m_currentUID. The flag is
// raised at the start and lowered only at the end, so every early return counts as handled; a nil
// result alone could not tell that the name was unknown.
ArchiveValue KeyedUnarchiver::decodeBuiltIn(std::string_view name, bool& handled)
{
    handled = true;
    if (name == "NSArray" || name == "NSMutableArray")
        return decodeReferences(Format::objectsFieldKey);
    if (name == "NSDictionary" || name == "NSMutableDictionary") {
        ArchiveValue::Array keys = decodeReferences(Format::keysFieldKey);
        ArchiveValue::Array objects = decodeReferences(Format::objectsFieldKey);
        // Compared before pairing, because the loop uses one index for both lists.
        if (keys.size() != objects.size())
            corrupt(fmt::format("Dictionary {} of the archive has {} keys for {} objects.", m_currentUID,
                keys.size(), objects.size()));
        ArchiveValue::Dictionary entries;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto* key = keys[i].string();
            if (!key)
                corrupt(fmt::format("Dictionary {} of the archive has a key that is {}, not a string.",
                    m_currentUID, keys[i].description()));
            // With a repeated key the last value wins: keys a, b, a with objects 1, 2, 3 give a =
            // 3 and b = 2.
            entries.insert_or_assign(*key, std::move(objects[i]));
        }
        return entries;
    }
    if (name == DecimalNumberArchiveFields::className
        || name == DecimalNumberArchiveFields::placeholderClassName) {
        using Fields = DecimalNumberArchiveFields;
        // Fields missing from the entry take the defaults of the inline decoders: 0, false or
        // empty data.
        Fields fields;
        fields.exponent = decodeInteger(Fields::exponentKey);
        fields.length = decodeInteger(Fields::lengthKey);
        fields.negative = decodeBool(Fields::negativeKey);
        fields.compact = decodeBool(Fields::compactKey);
        fields.mantissa = decodeBytes(Fields::mantissaKey).value_or(Data());
        // Absent means little-endian.
        fields.mantissaByteOrder = decodeInteger(Fields::mantissaByteOrderKey);
        return decimalNumberFromArchiveFields(fields);
    }
    if (name == "NSDate") {
        auto* time = field(Format::timeKey);
        // Whole seconds may be stored as an integer, so 5 is taken as 5.0. A missing time or one
        // of another type leaves this empty and is refused below; it does not become a default
        // date.
        auto seconds = time
            ? (time->isInteger() ? std::optional<double>(static_cast<double>(*time->integer()))
                                 : time->real())
            : std::nullopt;
        if (!seconds)
            corrupt(fmt::format("Date {} of the archive has no \"NS.time\".", m_currentUID));
        return Date(*seconds);
    }
    // The object form of a string, with the text inline in the entry. Strings that sit in the
    // table as they are never get here, as valueAt returns them itself.
    if (name == "NSString" || name == "NSMutableString") {
        auto* text = field(Format::stringFieldKey);
        if (!text || !text->isString())
            corrupt(fmt::format("String {} of the archive has no \"NS.string\".", m_currentUID));
        return *text->string();
    }
    if (name == "NSData" || name == "NSMutableData") {
        auto* bytes = field(Format::dataFieldKey);
        if (!bytes || !bytes->isData())
            corrupt(fmt::format("Data {} of the archive has no \"NS.data\".", m_currentUID));
        return *bytes->data();
    }
    handled = false;
    return ArchiveValue();
}

// For value classes with no object of their own: the caller names the accepted classes and reads
// the fields in its callback. A missing key or nil returns without calling it, so the caller's
// defaults stand. The class is checked against classNames alone, not against the policy or the
// registry.
void KeyedUnarchiver::decodeValueObjectFields(std::string_view key,
    std::initializer_list<std::string_view> classNames, const std::function<void(KeyedUnarchiver&)>& decode)
{
    auto uid = reference(key);
    if (!uid || *uid == 0)
        return;
    // Going through follow keeps the range, reference and cycle checks in force although valueAt
    // is bypassed.
    const PropertyList& entry = follow(*uid);
    auto* fields = entry.dictionary();
    // An entry that is not a dictionary has no class to look up; the empty name is then not used,
    // since the test below looks at fields first.
    std::string name = fields ? className(*uid, *fields) : std::string();
    if (!fields || std::find(classNames.begin(), classNames.end(), name) == classNames.end()) {
        std::string found = fields ? fmt::format("an object of class '{}'", name) : describe(entry);
        corrupt(fmt::format("The value for key \"{}\" of object {} is {}, not an object of class '{}'.", key,
            m_currentUID, found, classNames.size() ? *classNames.begin() : std::string_view()));
    }
    // Opens the entry as for any object, so the callback's keys are looked up in it and the depth
    // limit applies. No result is kept, so another reference runs the callback again.
    decodeFields(*uid, *fields, [&] { decode(*this); });
}

} // namespace Foundation
