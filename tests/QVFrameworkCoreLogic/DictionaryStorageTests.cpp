/*
 * Checks a key-value store whose typed readers return a value only when it was stored in that same
 * form, and otherwise give an empty or zero result. It also covers the ways a key disappears,
 * replacing the content as a whole, and writes from several threads to one shared storage.
 */
#include "QVFrameworkCoreLogic/Storage/DictionaryStorage.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using Foundation::AnyValue;

TEST(DictionaryStorage, TypedReadsConvertNothing)
{
    auto storage = DictionaryStorage::create();
    storage->set(2.0, "double");
    storage->set(std::int64_t(1), "integer");
    storage->set(1.5f, "float");
    storage->set(true, "bool");
    storage->set("text", "string");
    storage->set(7, "int"); // any integer type is the integer form

    // One row per stored key, plus a missing one, with the result each reader must give. For
    // example, "double" holds 2.0, so `double_` gives 2.0 while `integer` gives 0 and `string`
    // gives nothing. A zero from a numeric reader therefore does not tell a missing key from one
    // of another form.
    struct Case {
        const char* key;
        std::optional<std::string> string;
        std::int64_t integer;
        float single;
        double real;
        bool flag;
    } cases[] = {
        { "double", std::nullopt, 0, 0.0f, 2.0, false },
        { "integer", std::nullopt, 1, 0.0f, 0.0, false },
        { "float", std::nullopt, 0, 1.5f, 0.0, false },
        { "bool", std::nullopt, 0, 0.0f, 0.0, true },
        { "string", "text", 0, 0.0f, 0.0, false },
        { "int", std::nullopt, 7, 0.0f, 0.0, false },
        { "missing", std::nullopt, 0, 0.0f, 0.0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(storage->string(c.key), c.string);
        EXPECT_EQ(storage->integer(c.key), c.integer);
        EXPECT_EQ(storage->float_(c.key), c.single);
        EXPECT_EQ(storage->double_(c.key), c.real);
        EXPECT_EQ(storage->bool_(c.key), c.flag);
    }
    EXPECT_EQ(storage->object("integer"), AnyValue(std::int64_t(1)));
    // Unlike the numeric readers, the typed `object` shows a mismatch as nothing instead of as
    // zero.
    EXPECT_EQ(storage->object<std::int64_t>("string"), std::nullopt);
    EXPECT_EQ(storage->object<std::string>("string"), "text");
}

TEST(DictionaryStorage, NoneAndRemoveDeleteTheKey)
{
    auto storage = DictionaryStorage::create({ { "a", 5 }, { "b", "x" } });
    EXPECT_EQ(storage->string("b"), "x"); // the initial content reads at once
    // Setting nothing deletes the key; it does not store an empty value under it.
    storage->set(std::nullopt, "a");
    EXPECT_EQ(storage->object("a"), std::nullopt);
    EXPECT_EQ(storage->integer("a"), 0);
    storage->removeObject("b");
    storage->removeObject("never there");
    EXPECT_TRUE(storage->content().empty());
    EXPECT_TRUE(storage->synchronize());

    storage->setContent({ { "c", Foundation::Data { 1 } } });
    EXPECT_EQ(storage->content().size(), 1u);
    EXPECT_EQ(storage->object<Foundation::Data>("c"), (Foundation::Data { 1 }));
}

TEST(DictionaryStorage, ConcurrentWritersOfDifferentKeysLoseNothing)
{
    auto storage = DictionaryStorage::create();
    constexpr int perThread = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&storage, t] {
            // The thread number is part of the key, so no two threads write the same one. Odd
            // steps store an integer, and even steps store the key itself as text through an
            // optional.
            for (int i = 0; i < perThread; ++i) {
                std::string key = std::to_string(t) + "." + std::to_string(i);
                if (i % 2)
                    storage->set(i, key);
                else
                    storage->set(std::optional<AnyValue>(key), key);
            }
        });
    for (auto& writer : writers)
        writer.join();
    auto content = storage->content();
    // 4 threads with 500 keys each must leave 2000 entries. Step 499 is odd, so "3.499" holds the
    // integer 499; step 0 is even, so "2.0" holds its own key as text.
    EXPECT_EQ(content.size(), 4u * perThread);
    EXPECT_EQ(storage->integer("3.499"), 499);
    EXPECT_EQ(storage->string("2.0"), "2.0");
}
