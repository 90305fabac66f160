/*
 * Checks how the bundle accessors read texts from the plain and the localized info dictionaries.
 * The first test uses the member functions of a fake derived from BundleInfoDictonary, the second
 * passes the platform's Bundle to free functions of the same names. In both, an entry that is
 * absent or not a string reads as nullopt.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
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
    // No dictionary is set yet, so a missing dictionary has to read like a missing entry.
    EXPECT_EQ(bundle.identifier(), std::nullopt);
    bundle.info = BundleInfoDictonary::InfoDictionary {
        { "CFBundleIdentifier", "com.example.calc" },
        { "CFBundleShortVersionString", 3 }, // a number, not a string
        { "CFBundleVersion", "42" },
        { "CFBundleDisplayName", "Calc" },
        { "CFBundleName", "Calculator" },
    };
    // Just the display name is localized. The nullopt expected from localizedName shows that it
    // does not fall back to the plain CFBundleName.
    bundle.localizedInfo = BundleInfoDictonary::InfoDictionary { { "CFBundleDisplayName", "Rechner" } };
    EXPECT_EQ(bundle.identifier(), "com.example.calc");
    EXPECT_EQ(bundle.version(), std::nullopt);
    EXPECT_EQ(bundle.build(), "42");
    EXPECT_EQ(bundle.displayName(), "Calc");
    EXPECT_EQ(bundle.name(), "Calculator");
    EXPECT_EQ(bundle.localizedDisplayName(), "Rechner");
    EXPECT_EQ(bundle.localizedName(), std::nullopt);
}

TEST(BundleInfoDictonary, ThePlatformBundleConformsThroughItsOwnDictionaries)
{
    static_assert(BundleInfoDictonaryType<Foundation::Bundle>);
    auto bundle = Foundation::Bundle::create("com.example.calc");
    bundle->setInfoDictionary(Foundation::Bundle::InfoDictionary {
        { "CFBundleIdentifier", "com.example.calc" },
        { "CFBundleShortVersionString", 3 }, // a number, not a string
        { "CFBundleVersion", "42" },
        { "CFBundleName", "Calculator" },
    });
    // The table is stored for "en" while the locale is "en_US", so the lookup has to match by
    // language. The display name exists only here, which is why displayName stays empty below and
    // localizedDisplayName does not.
    bundle->setStrings("en", "InfoPlist", { { "CFBundleDisplayName", "Calc" } });
    Testing::ScopedLocale locale("en_US");
    EXPECT_EQ(identifier(*bundle), "com.example.calc");
    EXPECT_EQ(version(*bundle), std::nullopt);
    EXPECT_EQ(build(*bundle), "42");
    EXPECT_EQ(name(*bundle), "Calculator");
    EXPECT_EQ(displayName(*bundle), std::nullopt);
    EXPECT_EQ(localizedDisplayName(*bundle), "Calc");
    EXPECT_EQ(localizedName(*bundle), std::nullopt);
}
