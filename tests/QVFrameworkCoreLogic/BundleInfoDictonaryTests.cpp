#include "QVFrameworkCoreLogic/Coding/BundleInfoDictonary.h"

#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;

namespace {

class FakeBundle final : public BundleInfoDictonary {
public:
    std::optional<InfoDictionary> info;
    std::optional<InfoDictionary> localizedInfo;
    std::optional<InfoDictionary> infoDictionary() const override { return info; }
    std::optional<InfoDictionary> localizedInfoDictionary() const override { return localizedInfo; }
};

} // namespace

TEST(BundleInfoDictonary, ReadsStringEntriesOnly)
{
    FakeBundle bundle;
    EXPECT_EQ(bundle.identifier(), std::nullopt);
    bundle.info = BundleInfoDictonary::InfoDictionary {
        { "CFBundleIdentifier", "com.example.calc" },
        { "CFBundleShortVersionString", 3 }, // a number, not a string
        { "CFBundleVersion", "42" },
        { "CFBundleDisplayName", "Calc" },
        { "CFBundleName", "Calculator" },
    };
    bundle.localizedInfo = BundleInfoDictonary::InfoDictionary { { "CFBundleDisplayName", "Rechner" } };
    EXPECT_EQ(bundle.identifier(), "com.example.calc");
    EXPECT_EQ(bundle.version(), std::nullopt);
    EXPECT_EQ(bundle.build(), "42");
    EXPECT_EQ(bundle.displayName(), "Calc");
    EXPECT_EQ(bundle.name(), "Calculator");
    EXPECT_EQ(bundle.localizedDisplayName(), "Rechner");
    EXPECT_EQ(bundle.localizedName(), std::nullopt);
}
