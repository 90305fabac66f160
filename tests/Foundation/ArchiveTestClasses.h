/*
 * Gives archive tests objects that write themselves with encodeWithCoder and are rebuilt from a
 * KeyedUnarchiver. The keys and value types on both sides have to match, so a change to one method
 * needs the same change in its counterpart. TestItem is rebuilt by a constructor, which always
 * yields an object, and TestGroup by a static function that can decline. testClasses lists the
 * classes a reader is to know, and leaves TestStranger out.
 */
#pragma once

// Small archivable classes for the archive tests and the unarchiver's fuzzer.

#include "Platform/Foundation/Coding/ArchiveClassSet.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FoundationTesting {

// Inline values and a string; decoded through a decoding constructor.
class TestItem : public Foundation::Coding {
public:
    // The static inside the function gives one descriptor for the whole process, built on first
    // use, so references to it stay valid.
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("TestItem");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }

    TestItem() = default;
    TestItem(std::string name, std::int64_t count)
        : name(std::move(name))
        , count(count)
    { }
    // A missing name becomes an empty string, so this constructor has no way to report an
    // incomplete archive.
    explicit TestItem(Foundation::KeyedUnarchiver& coder)
        : name(coder.decodeString("name").value_or(""))
        , count(coder.decodeInteger("count"))
        , flag(coder.decodeBool("flag"))
        , ratio(coder.decodeDouble("ratio"))
    { }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeString(name, "name");
        coder.encodeInteger(count, "count");
        coder.encodeBool(flag, "flag");
        coder.encodeDouble(ratio, "ratio");
    }

    std::string name;
    std::int64_t count = 0;
    bool flag = false;
    double ratio = 0;
};

// References to other objects, a list, a date, number objects and a decimal number; decoded through
// initWithCoder, which gives no object when "refuse" is set.
class TestGroup : public Foundation::Coding {
public:
    static const Foundation::ArchiveClass& archiveClass()
    {
        // The further names exist in the descriptor alone; in C++ the class derives directly from
        // Coding.
        static const Foundation::ArchiveClass archiveClass("TestGroup", { "TestBase", "NSObject" });
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }

    static std::shared_ptr<TestGroup> initWithCoder(Foundation::KeyedUnarchiver& coder)
    {
        // Tested first, so that a refused group decodes none of its members.
        if (coder.decodeBool("refuse"))
            return nullptr;
        auto group = std::make_shared<TestGroup>();
        // When no list can be decoded, value_or falls back to the group's own list, which is still
        // empty at this point.
        group->items = coder.decodeArrayOfObjectsOfClass<TestItem>("items").value_or(group->items);
        group->favourite = coder.decodeObjectOfClass<TestItem>("favourite");
        // A parent is itself a TestGroup, so decoding it leads through initWithCoder again, and a
        // refused parent leaves this pointer null.
        group->parent = coder.decodeObjectOfClass<TestGroup>("parent");
        group->created = coder.decodeDate("created");
        // Read as a number object and not with decodeBool, so that a missing key leaves enabled
        // unset instead of false.
        if (auto enabled = coder.decodeNumber("enabled"))
            group->enabled = enabled->boolValue();
        group->extra = coder.decodeObject("extra");
        group->amount = coder.decodeDecimalNumber("amount");
        return group;
    }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeArrayOfObjects(items, "items");
        coder.encodeObject(favourite, "favourite");
        coder.encodeObject(parent, "parent");
        // created, enabled and amount write their key only when they hold a value, which keeps an
        // unset one apart from false or zero. favourite, parent and extra are handed over as they
        // are.
        if (created)
            coder.encodeDate(*created, "created");
        if (enabled)
            coder.encodeNumber(*enabled, "enabled");
        coder.encodeObject(extra, "extra");
        if (amount)
            coder.encodeDecimalNumber(*amount, "amount");
        // Written only when true: an ordinary group relies on decodeBool reading the missing key
        // as false.
        if (refuse)
            coder.encodeBool(true, "refuse");
    }

    std::vector<std::shared_ptr<TestItem>> items;
    std::shared_ptr<TestItem> favourite;
    std::shared_ptr<TestGroup> parent;
    std::optional<Foundation::Date> created;
    std::optional<bool> enabled;
    Foundation::ArchiveValue extra;
    std::optional<Foundation::DecimalNumber> amount;
    // Matters for encoding only. initWithCoder does not copy it, since an archive that has it set
    // yields no group.
    bool refuse = false;
};

// A class that no reader knows.
class TestStranger : public Foundation::Coding {
public:
    static const Foundation::ArchiveClass& archiveClass()
    {
        static const Foundation::ArchiveClass archiveClass("TestStranger");
        return archiveClass;
    }
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    // Ignores the coder, so the integer stored under "secret" is not read back.
    explicit TestStranger(Foundation::KeyedUnarchiver&) { }
    TestStranger() = default;
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeInteger(1, "secret");
    }
};

// Builds a new set on each call, so a caller can add classes without changing another caller's
// set.
inline Foundation::ArchiveClassSet testClasses()
{
    Foundation::ArchiveClassSet classes;
    classes.add<TestItem>().add<TestGroup>();
    return classes;
}

} // namespace FoundationTesting
