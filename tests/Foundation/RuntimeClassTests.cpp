#include "Platform/Foundation/RuntimeClass.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class Greeter : public Foundation::Object {
public:
    explicit Greeter(int generation)
        : generation(generation)
    { }
    int generation;
};

const Foundation::RuntimeClassRegistration s_greeter(
    "RuntimeClassTests.Greeter", [] { return std::make_shared<Greeter>(1); });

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
    auto greeter = std::dynamic_pointer_cast<Greeter>(
        Foundation::classFromString("RuntimeClassTests.Later")->createInstance());
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->generation, 2);
}

} // namespace
