/*
 * Exercises a registry that maps class names to factories, so that objects can be created from a
 * name held in a string. Registration objects at namespace scope add their entries during static
 * initialization, and tests add further ones through registerClass. classFromString looks a name
 * up, and its result either creates instances or answers isKindOf without creating one. Entries
 * outlive the code that registers them, so each test that adds one uses a name of its own.
 */
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class Greeter : public Foundation::Object {
public:
    explicit Greeter(int generation)
        : generation(generation)
    { }
    // Tells which factory made an instance: 1 for the one registered at load time, 2 for the
    // replacement, 3 for a LoudGreeter.
    int generation;
};

// The lambda returns a pointer to Greeter, not to Object. That return type lets isKindOf answer
// without calling the lambda.
const Foundation::RuntimeClassRegistration s_greeter(
    "RuntimeClassTests.Greeter", [] { return std::make_shared<Greeter>(1); });

// Counts the instances made, so that a test can tell that none was.
class LoudGreeter final : public Greeter {
public:
    LoudGreeter()
        : Greeter(3)
    {
        ++made;
    }
    // Shared by the whole process and never reset, so the later check for 0 holds only while no
    // test creates a LoudGreeter.
    static inline int made = 0;
};
class Stranger final : public Foundation::Object { };

const Foundation::RuntimeClassRegistration s_loudGreeter(
    "RuntimeClassTests.LoudGreeter", [] { return std::make_shared<LoudGreeter>(); });
const Foundation::RuntimeClassRegistration s_stranger(
    "RuntimeClassTests.Stranger", [] { return std::make_shared<Stranger>(); });

TEST(RuntimeClass, ClassesRegisteredAtLoadTimeAreFoundByName)
{
    auto runtimeClass = Foundation::classFromString("RuntimeClassTests.Greeter");
    ASSERT_TRUE(runtimeClass);
    EXPECT_EQ(runtimeClass->name(), "RuntimeClassTests.Greeter");
    auto first = runtimeClass->createInstance();
    auto second = runtimeClass->createInstance();
    EXPECT_NE(first, second); // a new instance each time
    auto greeter = std::dynamic_pointer_cast<Greeter>(first);
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->generation, 1);
}

TEST(RuntimeClass, UnknownNamesGiveNoneAndALaterRegistrationReplaces)
{
    EXPECT_FALSE(Foundation::classFromString("RuntimeClassTests.Missing"));
    EXPECT_FALSE(Foundation::classFromString("Greeter")); // names are module-qualified
    Foundation::RuntimeClass::registerClass(
        "RuntimeClassTests.Later", [] { return std::make_shared<Greeter>(1); });
    Foundation::RuntimeClass::registerClass(
        "RuntimeClassTests.Later", [] { return std::make_shared<Greeter>(2); });
    // Both registrations used the same name. Generation 2 shows that the lookup reaches the second
    // factory.
    auto greeter = std::dynamic_pointer_cast<Greeter>(
        Foundation::classFromString("RuntimeClassTests.Later")->createInstance());
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->generation, 2);
}

TEST(RuntimeClass, TellsWhatAClassDerivesFromWithoutMakingAnInstance)
{
    struct Case {
        const char* name;
        bool isGreeter;
        bool isLoudGreeter;
    };
    const Case cases[] = {
        { "RuntimeClassTests.Greeter", true, false },
        { "RuntimeClassTests.LoudGreeter", true, true },
        { "RuntimeClassTests.Stranger", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtimeClass = Foundation::classFromString(c.name);
        ASSERT_TRUE(runtimeClass);
        EXPECT_EQ(runtimeClass->isKindOf<Greeter>(), c.isGreeter);
        EXPECT_EQ(runtimeClass->isKindOf<LoudGreeter>(), c.isLoudGreeter);
        EXPECT_TRUE(runtimeClass->isKindOf<Foundation::Object>());
    }
    // Calling the LoudGreeter factory even once in the loop would have made this 1.
    EXPECT_EQ(LoudGreeter::made, 0);

    // A constructor that does not name its class tells nothing.
    Foundation::RuntimeClass::registerClass("RuntimeClassTests.Unnamed",
        Foundation::RuntimeClass::Constructor([] { return std::make_shared<Greeter>(4); }));
    // Wrapping the lambda in Constructor first hides its return type, so the answer is false even
    // though the factory does make a Greeter.
    EXPECT_FALSE(Foundation::classFromString("RuntimeClassTests.Unnamed")->isKindOf<Greeter>());
}

} // namespace
