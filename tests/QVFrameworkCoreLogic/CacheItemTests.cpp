/*
 * Checks cache entries from creation to storage: settings, expiry, equality, and the trip through
 * a keyed form, binary bytes and a database row. The fixture puts its own m_now behind the shared
 * cache clock, so dates are exact and time moves when a test assigns it. Tests of bad input build
 * a valid entry with serializedItem, let changed spoil one key of its keyed form, and look at
 * which error comes out or what still reads. Tests that provoke an encoding failure swap the
 * shared assertion strategy for a recorder and put the former one back before checking.
 */
#include "CacheTestSupport.h"
#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Cache/CacheItemConfiguration.h"
#include "QVFrameworkCoreLogic/Cache/CodableCacheItem.h"

#include <gtest/gtest.h>
#include <limits>

using namespace QVFrameworkCoreLogic;
using Foundation::ArchiveValue;
using Foundation::Date;
using Foundation::DecodingError;
using Foundation::PropertyList;

namespace {

// The time at which a test's clock starts. It is fixed, so results do not depend on when the tests
// run.
constexpr double kCacheItemNow1970 = 1'700'000'000;

// An archivable class that no registry knows: reading it back builds nothing.
class Unregistered final : public Foundation::Coding {
public:
    static const Foundation::ArchiveClass& archiveClass()
    {
        // Built on the first call and kept, so the static function and classForCoder hand out the
        // same object.
        static const Foundation::ArchiveClass archiveClass("CacheTestsUnregistered");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override { coder.encodeInteger(1, "one"); }
};

// A Codable value of the test's own.
struct Point {
    std::int64_t x = 0;
    std::string label;

    // The keys written here must match those that decode asks for, with the same types.
    void encode(Foundation::Encoder& encoder) const
    {
        encoder.beginObject();
        encoder.encode("x", x);
        encoder.encode("label", label);
    }
    static Point decode(const Foundation::Decoder& decoder)
    {
        return { decoder.decode<std::int64_t>("x"), decoder.decode<std::string>("label") };
    }
    // Compares x and label, which lets the round-trip tests check a decoded value in one step.
    bool operator==(const Point&) const = default;
};

// Stands in for the shared assertion strategy and collects failure messages, so a test can count
// the reports and read them afterwards.
class RecordingAssertionStrategy final : public OrvaneContracts::AssertionStrategy {
public:
    void strategiseAssertionFailure(
        std::string_view message, OrvaneContracts::StaticString, std::uint64_t) override
    {
        // The message arrives as a view, so its text is copied to outlive the call.
        messages.emplace_back(message);
    }
    // Plain asserts are not recorded, so the counts in the tests cover reported failures alone.
    void strategiseAssert(bool, std::string_view, OrvaneContracts::StaticString, std::uint64_t) override { }
    std::vector<std::string> messages;
};

// Builds the valid entry that many tests start from. Its settings differ from the defaults
// (maximum age 90 instead of 0, a group instead of none, rolling expiration and the back store on
// instead of off), so a round trip that lost one of these would show up as unequal. A new
// configuration is made on each call, so changing one entry's settings leaves another's alone.
std::shared_ptr<CacheItem> serializedItem(ArchiveValue value)
{
    auto configuration = CacheItemConfiguration::create(90);
    configuration->setGroupName("group");
    configuration->setRollingExpiration(true);
    configuration->setRetainInBackStore(true);
    auto item = CacheItem::create(std::move(value), configuration);
    item->extraItems().emplace("count", 3);
    item->extraItems().emplace("name", "extra");
    return item;
}

// The keyed form with one entry changed (or removed, for none).
PropertyList changed(const CacheItem& item, std::string_view key, std::optional<PropertyList> value)
{
    // A form of its own is edited here; the item is const and stays as it was for the next case.
    PropertyList form = item.keyedForm();
    auto& entries = *form.dictionary();
    // The old entry has to go first, because emplace leaves an existing key untouched. Without
    // this line a replacement would be silently ignored and the form would still be valid.
    entries.erase(std::string(key));
    if (value)
        entries.emplace(key, std::move(*value));
    return form;
}

// Puts the cache clock under the control of the test for as long as the fixture lives.
class CacheItemTest : public testing::Test {
protected:
    CacheItemTest()
    {
        // The provider reads m_now through this at each call, so assigning m_now in a test changes
        // the very next date the cache asks for.
        CacheClock::setDateProvider([this] { return m_now; });
    }
    // The provider holds a pointer to this fixture, so it is taken out before the fixture's
    // members are destroyed. Left in place, the next use of the clock would read a dead object.
    ~CacheItemTest() override { CacheClock::setDateProvider({}); }

    Date m_now = Date::fromTimeIntervalSince1970(kCacheItemNow1970);
};

} // namespace

TEST_F(CacheItemTest, ConfigurationDefaults)
{
    auto configuration = CacheItemConfiguration::create();
    EXPECT_EQ(configuration->maximumAge(), 0);
    EXPECT_TRUE(configuration->expireOnMemoryWarning());
    EXPECT_FALSE(configuration->retainInBackStore());
    EXPECT_TRUE(configuration->retainInMemory());
    EXPECT_FALSE(configuration->rollingExpiration());
    EXPECT_TRUE(configuration->autoExpiration());
    EXPECT_EQ(configuration->groupName(), std::nullopt);
    EXPECT_EQ(CacheItemConfiguration::create(30)->maximumAge(), 30);

    // Both flags are moved away from their defaults (off and on), so the two has... accessors must
    // follow the setters to pass.
    configuration->setRollingExpiration(true);
    configuration->setAutoExpiration(false);
    EXPECT_TRUE(configuration->hasRollingExpiration());
    EXPECT_FALSE(configuration->hasAutoExpiration());
}

TEST_F(CacheItemTest, ConfigurationsAreEqualWhenAllSevenFieldsAre)
{
    using Change = void (*)(CacheItemConfiguration&);
    // A case changes a single field of a default configuration. If the comparison left that field
    // out, the two would still count as equal and the case named in the trace would fail.
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        { "maximumAge", [](CacheItemConfiguration& c) { c.setMaximumAge(1); } },
        { "expireOnMemoryWarning", [](CacheItemConfiguration& c) { c.setExpireOnMemoryWarning(false); } },
        { "retainInBackStore", [](CacheItemConfiguration& c) { c.setRetainInBackStore(true); } },
        { "retainInMemory", [](CacheItemConfiguration& c) { c.setRetainInMemory(false); } },
        { "rollingExpiration", [](CacheItemConfiguration& c) { c.setRollingExpiration(true); } },
        { "autoExpiration", [](CacheItemConfiguration& c) { c.setAutoExpiration(false); } },
        { "groupName present on one side", [](CacheItemConfiguration& c) { c.setGroupName(""); } },
    };
    CacheItemConfiguration plain;
    EXPECT_TRUE(plain.isEqual(CacheItemConfiguration::create().get()));
    EXPECT_FALSE(plain.isEqual(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheItemConfiguration changed;
        c.change(changed);
        // Compared in both directions, since a rule that looks at one side first could answer
        // differently when the operands are swapped.
        EXPECT_FALSE(plain == changed);
        EXPECT_FALSE(changed == plain);
    }
    // Group names are compared by their text, not just by being there: "g" equals "g", while "g"
    // and "h" differ.
    CacheItemConfiguration first;
    CacheItemConfiguration second;
    first.setGroupName("g");
    second.setGroupName("g");
    EXPECT_TRUE(first == second);
    second.setGroupName("h");
    EXPECT_FALSE(first == second);
}

TEST_F(CacheItemTest, ExpiryRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A maximum age has to be above zero to count: with 0, -5 or NaN, an age of 1e9 seconds is
    // still not expired. The limit itself belongs to the valid time, and fractions matter: with a
    // maximum of 60, an age of 60 is fine while 60.25 is expired.
    struct Case {
        const char* name;
        double maximumAge;
        double age;
        bool expired;
    } cases[] = {
        { "no maximum age, however old", 0, 1e9, false },
        { "a negative maximum age", -5, 1e9, false },
        { "a NaN maximum age", nan, 1e9, false },
        { "age equal to the maximum", 60, 60, false },
        { "one second more", 60, 61, true },
        { "a fraction more", 60, 60.25, true },
        { "created in the future", 60, -120, false },
        { "young", 60, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = CacheItem::create();
        item->cacheConfiguration()->setMaximumAge(c.maximumAge);
        // The age is turned into a creation date relative to the clock: 61 gives a date 61 seconds
        // before m_now, and -120 one two minutes after it, as when a clock was set back.
        item->setCreationDate(m_now.addingTimeInterval(-c.age));
        // Without an argument the check takes its time from the cache clock, which here gives
        // m_now, so both forms must agree.
        EXPECT_EQ(item->isExpired(), c.expired);
        EXPECT_EQ(item->isExpired(m_now), c.expired);
    }
}

TEST_F(CacheItemTest, CreationDatesComeFromTheCacheClock)
{
    auto item = CacheItem::create();
    EXPECT_EQ(item->creationDate(), m_now);
    EXPECT_EQ(item->cacheType(), CacheItemType::serialized);
    // The clock moves before each of the two resets. Otherwise a reset that did nothing would
    // leave the right date behind and pass.
    m_now = m_now.addingTimeInterval(100);
    item->resetDate();
    EXPECT_EQ(item->creationDate(), m_now);
    m_now = m_now.addingTimeInterval(100);
    item->resetCreationDate();
    EXPECT_EQ(item->creationDate(), m_now);

    // An entry always has settings, and both names reach the same object.
    item->setConfiguration(nullptr);
    // Checked before the comparison below, because two null pointers would compare equal too.
    ASSERT_TRUE(item->cacheConfiguration());
    EXPECT_EQ(item->configuration(), item->cacheConfiguration());
}

TEST_F(CacheItemTest, ASerializedEntryRoundTripsThroughItsKeyedForm)
{
    // Mixes text, an integer, a real, a boolean and bytes, so the equality check after decoding
    // also notices a value that came back as something unequal.
    auto item = serializedItem(ArchiveValue::Array { "text", 42, 2.5, true, Foundation::Data { 0, 1 } });
    // The quarter second makes a loss of fractions visible when the decoded date is compared.
    item->setCreationDate(m_now.addingTimeInterval(0.25));

    // Needs a starting value because the real one is assigned inside the macro, whose scope a
    // declaration could not leave.
    PropertyList form = PropertyList::Dictionary {};
    ASSERT_NO_THROW(form = item->keyedForm());
    EXPECT_EQ(form.find("codingVersion")->integer(), 1);
    // The serialized type is written as the number 0, so this value is part of the stored format
    // and changing it would make existing rows read differently.
    EXPECT_EQ(form.find("cacheType")->integer(), 0);
    EXPECT_TRUE(form.find("cacheConfiguration")->isDictionary());
    EXPECT_EQ(form.find("cacheConfiguration")->find("maximumAge")->real(), 90.0);
    // Looks at presence alone; the text of the group is compared after decoding.
    EXPECT_EQ(form.find("cacheConfiguration")->find("groupName")->string() != nullptr, true);
    EXPECT_TRUE(form.find("creationDate")->isDate());
    // Extra items and the value are stored as nested archives in data fields, not as plain entries
    // of the surrounding form. That is why the tests of bad input put bytes in these two places.
    EXPECT_TRUE(form.find("extraItems")->isData());
    EXPECT_TRUE(form.find("item")->isData());

    auto data = item->encodedForm();
    // The eight bytes with which a binary property list begins, so this pins down the container
    // format and not just that the bytes can be read back.
    EXPECT_EQ(Foundation::stringView(data).substr(0, 8), "bplist00");
    auto decoded = CacheItem::fromEncodedForm(data);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isEqual(item.get()));
    // Compared on its own because isEqual leaves the creation date out.
    EXPECT_EQ(decoded->creationDate(), item->creationDate());
    EXPECT_EQ(decoded->cacheConfiguration()->groupName(), "group");
    EXPECT_EQ(decoded->extraItems().size(), 2u);
}

TEST_F(CacheItemTest, PayloadEntriesAndUnarchivableValuesAreWrittenWithoutTheirValue)
{
    auto image = UIKit::Image::create(nullptr);
    // The first two types may be stored without a value and still decode. The last two are of the
    // serialized type, where the missing value is an error at reading time, not at writing time.
    struct Case {
        const char* name;
        CacheItemType type;
        CacheItem::Item value;
        bool decodes;
    } cases[] = {
        { "bytes to a file", CacheItemType::rawDataToFile, ArchiveValue(Foundation::Data { 1, 2, 3 }), true },
        { "an image", CacheItemType::image, image, true },
        // A serialized entry must carry "item": one whose value is no archivable value cannot be read.
        { "a serialized image", CacheItemType::serialized, image, false },
        { "a serialized entry without a value", CacheItemType::serialized, std::monostate(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = CacheItem::create(c.value, CacheItemConfiguration::create(), c.type);
        // Holds for the four cases alike: writing succeeds and simply leaves the key out.
        EXPECT_EQ(item->keyedForm().find("item"), nullptr);
        auto data = item->encodedForm();
        if (c.decodes) {
            auto decoded = CacheItem::fromEncodedForm(data);
            // The type survives although the value does not, so a reader can still tell what sort
            // of entry it was.
            EXPECT_EQ(decoded->cacheType(), c.type);
            EXPECT_FALSE(decoded->hasItem());
        } else {
            // Written out as try and catch because the kind of the error matters, not just its
            // class. The failure added after the call catches a decode that wrongly succeeds.
            try {
                CacheItem::fromEncodedForm(data);
                ADD_FAILURE() << "decoded";
            } catch (const DecodingError& error) {
                EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
            }
        }
    }
}

TEST_F(CacheItemTest, CacheTypesOutsideTheEnumerationFailWithInvalidCacheItemType)
{
    auto item = serializedItem("value");
    // Both are proper integers, so they get past the type check and fail for their value: -1 lies
    // below 0, the number of the serialized type, and 3 lies above the known ones. Text in the
    // same place is a type mismatch instead, as the next test shows.
    for (std::int64_t raw : { 3, -1 }) {
        SCOPED_TRACE(raw);
        try {
            CacheItem::fromKeyedForm(changed(*item, "cacheType", PropertyList(raw)));
            ADD_FAILURE() << "decoded";
        } catch (const CacheItem::CodingError& error) {
            // This is the entry's own error type, apart from DecodingError. Callers that handle
            // bad rows have to expect both.
            EXPECT_EQ(error, CacheItem::CodingError::invalidCacheItemType);
        }
    }
}

TEST_F(CacheItemTest, MissingOrMistypedKeysFailTheDecoding)
{
    auto item = serializedItem("value");
    // A form differs from a valid one in one place, so the expected kind can come from that fault
    // alone. An absent key gives keyNotFound, and a key with the wrong sort of value gives
    // typeMismatch.
    struct Case {
        const char* name;
        PropertyList form;
        DecodingError::Kind kind;
    } cases[] = {
        { "no cacheType", changed(*item, "cacheType", std::nullopt), DecodingError::Kind::keyNotFound },
        { "no cacheConfiguration", changed(*item, "cacheConfiguration", std::nullopt),
            DecodingError::Kind::keyNotFound },
        { "no creationDate", changed(*item, "creationDate", std::nullopt), DecodingError::Kind::keyNotFound },
        { "no extraItems", changed(*item, "extraItems", std::nullopt), DecodingError::Kind::keyNotFound },
        { "no item", changed(*item, "item", std::nullopt), DecodingError::Kind::keyNotFound },
        { "cacheType as text", changed(*item, "cacheType", PropertyList("0")),
            DecodingError::Kind::typeMismatch },
        { "a configuration without autoExpiration",
            changed(*item, "cacheConfiguration",
                [&] {
                    // The nested configuration is edited first and then put back whole, since
                    // changed replaces keys of the outer form only.
                    PropertyList configuration = item->cacheConfiguration()->keyedForm();
                    configuration.dictionary()->erase("autoExpiration");
                    return configuration;
                }()),
            DecodingError::Kind::keyNotFound },
        { "a flag as an integer",
            changed(*item, "cacheConfiguration",
                [&] {
                    // The flag becomes the integer 1, which is refused: numbers are not taken as
                    // booleans. The maximum age is more lenient, as the end of this test shows
                    // with an integer in place of a real.
                    PropertyList configuration = item->cacheConfiguration()->keyedForm();
                    (*configuration.dictionary())["retainInMemory"] = PropertyList(1);
                    return configuration;
                }()),
            DecodingError::Kind::typeMismatch },
        // The extra items must archive a dictionary.
        { "extra items that are text",
            changed(*item, "extraItems",
                PropertyList(Foundation::KeyedArchiver::archivedData(ArchiveValue("x")))),
            DecodingError::Kind::typeMismatch },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CacheItem::fromKeyedForm(c.form);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
        }
    }
    // A configuration without a group, and an integral maximum age, are fine.
    PropertyList configuration = item->cacheConfiguration()->keyedForm();
    // The group is the one key tried here that may be missing; it then reads as no group.
    configuration.dictionary()->erase("groupName");
    (*configuration.dictionary())["maximumAge"] = PropertyList(30);
    auto decoded = CacheItem::fromKeyedForm(changed(*item, "cacheConfiguration", configuration));
    EXPECT_EQ(decoded->cacheConfiguration()->groupName(), std::nullopt);
    EXPECT_EQ(decoded->cacheConfiguration()->maximumAge(), 30);
}

TEST_F(CacheItemTest, DecodingBuildsOnlyKnownKindsOfValues)
{
    auto item = serializedItem("placeholder");
    // An object of a class no registry knows reads as no value; the entry itself still reads.
    auto unknown = Foundation::KeyedArchiver::archivedData(std::make_shared<Unregistered>());
    // Compare with a form that has no "item" key at all, which fails the decoding. Here the key is
    // present with bytes in it, so the entry reads and just its value is lost.
    auto decoded = CacheItem::fromKeyedForm(changed(*item, "item", PropertyList(unknown)));
    EXPECT_FALSE(decoded->hasItem());
    // Bytes that are no archive read as no value too.
    decoded
        = CacheItem::fromKeyedForm(changed(*item, "item", PropertyList(Foundation::dataFromString("junk"))));
    EXPECT_FALSE(decoded->hasItem());
    // But extra items that cannot be unarchived fail the entry.
    EXPECT_THROW(CacheItem::fromKeyedForm(
                     changed(*item, "extraItems", PropertyList(Foundation::dataFromString("junk")))),
        Foundation::Error);
}

TEST_F(CacheItemTest, EmptyExtraItemsAndFarDatesRoundTrip)
{
    auto item = CacheItem::create(ArchiveValue("value"));
    item->setCreationDate(Date::fromTimeIntervalSince1970(4'102'444'800.5)); // 2100, beyond a plist date
    auto decoded = CacheItem::fromEncodedForm(item->encodedForm());
    EXPECT_TRUE(decoded->extraItems().empty());
    // Empty extras must come back as a dictionary that can be added to, not just as something that
    // looks empty.
    decoded->extraItems().emplace("added", 1);
    // The half second must survive as well, since the dates are compared exactly.
    EXPECT_EQ(decoded->creationDate(), item->creationDate());
}

TEST_F(CacheItemTest, AFailedArchiveFailsTheWholeEncodingAndIsReported)
{
    auto recorder = std::make_shared<RecordingAssertionStrategy>();
    // The strategy is shared by the whole process, so the former one is kept to be put back.
    auto previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(recorder);
    // A text with a NUL character cannot be archived, as the value or among the extra items.
    auto withValue = CacheItem::create(ArchiveValue(std::string("a\0b", 3)));
    auto withExtra = CacheItem::create(ArchiveValue("fine"));
    // The length 3 is needed: built from the literal alone, the string would stop at the NUL and
    // be just "a", which can be archived.
    withExtra->extraItems().emplace("bad", std::string("a\0b", 3));
    for (const auto& item : { withValue, withExtra }) {
        // The two calls report failure differently: encodedForm throws, while encoded gives none.
        // An item therefore fails twice, yet two items leave two messages in all, one per item and
        // not one per attempt.
        EXPECT_ANY_THROW(item->encodedForm());
        EXPECT_EQ(item->encoded(), std::nullopt);
    }
    // Put back before the fatal check below, which returns at once on failure and would leave the
    // recorder in place for later tests.
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(previous);
    // Fatal because the next line reads the first message, which must exist.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_TRUE(recorder->messages[0].starts_with("Failed to encode: ")) << recorder->messages[0];
}

TEST_F(CacheItemTest, EntriesAreEqualByTypeSettingsExtrasAndValueButNotByDate)
{
    auto image = UIKit::Image::create(nullptr);
    // Makes a new entry on each call, so a case's change cannot reach the entry it is compared
    // with.
    auto base = [&] { return serializedItem("value"); };
    auto sameButLater = base();
    sameButLater->setCreationDate(m_now.addingTimeInterval(1000));
    EXPECT_TRUE(base()->isEqual(sameButLater.get()));
    EXPECT_FALSE(base()->isEqual(nullptr));

    using Change = std::function<void(CacheItem&)>;
    // A case changes one thing in an otherwise equal entry. Numbers among the extras compare by
    // value, so 3 and 3.0 are the same, while 3 and 4 are not. An entry with no value and one
    // holding a nil value both differ from one with text.
    struct Case {
        const char* name;
        Change change;
        bool equal;
    } cases[] = {
        { "another type", [](CacheItem& item) { item.setCacheType(CacheItemType::rawDataToFile); }, false },
        { "another group", [](CacheItem& item) { item.cacheConfiguration()->setGroupName(std::nullopt); },
            false },
        { "another extra", [](CacheItem& item) { item.extraItems()["count"] = 4; }, false },
        { "the same extra as a real", [](CacheItem& item) { item.extraItems()["count"] = 3.0; }, true },
        { "no value", [](CacheItem& item) { item.setItem(std::monostate()); }, false },
        { "a nil value", [](CacheItem& item) { item.setItem(ArchiveValue()); }, false },
        { "another value", [](CacheItem& item) { item.setItem(ArchiveValue("other")); }, false },
        { "an image", [&](CacheItem& item) { item.setItem(image); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = base();
        c.change(*item);
        EXPECT_EQ(base()->isEqual(item.get()), c.equal);
        // Asked from the changed side too, because the answer must not depend on which entry does
        // the comparing.
        EXPECT_EQ(item->isEqual(base().get()), c.equal);
    }
    // Two entries around the same image are equal. The image put in further down is made the same
    // way but is another object, and that is enough to make them differ.
    auto first = CacheItem::create(image);
    auto second = CacheItem::create(image);
    EXPECT_TRUE(first->isEqual(second.get()));
    second->setItem(UIKit::Image::create(nullptr));
    EXPECT_FALSE(first->isEqual(second.get()));
    // Having no value on either side counts as equal.
    EXPECT_TRUE(CacheItem::create()->isEqual(CacheItem::create().get()));
}

TEST_F(CacheItemTest, CodableEntriesRoundTripThroughTheirKeyedForm)
{
    auto configuration = CacheItemConfiguration::create(5);
    configuration->setGroupName("g");
    auto entry = CodableCacheItem<Point>::create({ 7, "seven" }, configuration);
    EXPECT_EQ(entry->creationDate(), m_now);
    // Read as a plain property list, without the entry class, to see the keys that are really in
    // the bytes.
    auto tree = Foundation::PropertyListSerialization::propertyList(entry->encodedForm());
    for (const char* key : { "cacheConfiguration", "item", "creationDate" })
        EXPECT_NE(tree.find(key), nullptr) << key;

    auto decoded = CodableCacheItem<Point>::fromEncodedForm(entry->encodedForm());
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(decoded->item(), (Point { 7, "seven" }));
    EXPECT_TRUE(decoded->cacheConfiguration()->isEqual(configuration.get()));
    EXPECT_EQ(decoded->creationDate(), m_now);

    // No configuration is given here, and the entry must still encode and decode.
    auto text = CodableCacheItem<std::string>::create("plain text", nullptr);
    EXPECT_EQ(CodableCacheItem<std::string>::fromEncodedForm(text->encodedForm())->item(), "plain text");
    // Another item type does not read.
    EXPECT_ANY_THROW(CodableCacheItem<Point>::fromEncodedForm(text->encodedForm()));
}

TEST_F(CacheItemTest, TheDatabaseStoresAndReadsBothKindsOfEntry)
{
    // Declared before the database so that it is destroyed after it, and the files stay in place
    // while the database is in use.
    CacheTesting::TemporaryDirectory directory;
    auto database = CacheControllerDatabase::create("centralcache.db", directory.path());
    database->openDatabase();

    auto item = serializedItem(ArchiveValue::Dictionary { { "answer", 42 } });
    database->set(*item, "item");
    auto read = database->get<CacheItem>("item");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(item.get()));

    auto entry = CodableCacheItem<Point>::create({ 1, "one" }, nullptr);
    database->set(*entry, "entry");
    EXPECT_EQ(database->get<CodableCacheItem<Point>>("entry")->item(), (Point { 1, "one" }));
    // The type can be asked for by key alone, and a Codable entry is stored under the same type as
    // a serialized one. The type therefore does not tell which class to read a row with.
    EXPECT_EQ(database->getCacheType("entry"), CacheItemType::serialized);

    // A row read as another type, or no row, gives nothing.
    EXPECT_EQ(database->get<CacheItem>("entry"), nullptr);
    // Asking for the wrong class gives null, the same answer as for a missing row, so a caller
    // cannot tell the two apart and need not catch anything.
    EXPECT_EQ(database->get<CodableCacheItem<Point>>("item"), nullptr);
    EXPECT_EQ(database->get<CacheItem>("missing"), nullptr);

    // What cannot be encoded stores nothing, and leaves an older row alone.
    auto recorder = std::make_shared<RecordingAssertionStrategy>();
    auto previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(recorder);
    // Uses the key of the row stored above, so the last check can tell whether a failed write
    // removed or replaced it.
    database->set(*CacheItem::create(ArchiveValue(std::string("a\0b", 3))), "item");
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(previous);
    // The failed write is reported once, through the assertion strategy; set itself does not
    // throw.
    EXPECT_EQ(recorder->messages.size(), 1u);
    EXPECT_TRUE(database->get<CacheItem>("item")->isEqual(item.get()));
}
