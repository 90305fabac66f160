// What a session saves restores: a save that the next start could not read is refused with a
// message, and the state saved last stays in the file.
#include "CalculatorHost/StateDirectory.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

using CalculatorHost::StateFile;

std::string contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

Foundation::Data bytes(const std::string& text)
{
    return Foundation::Data(text.begin(), text.end());
}

TEST(StateFile, ASaveTheNextStartCouldNotRestoreIsRefusedAndTheLastGoodStateStays)
{
    Testing::TemporaryDirectory directory;
    auto path = directory.path() / "state";
    std::ostringstream err;
    StateFile file(path, "saved state", err);
    ASSERT_FALSE(file.load());
    ASSERT_TRUE(file.save(bytes("good")));

    struct Case {
        const char* name;
        std::function<bool()> save;
        const char* said;
    } cases[] = {
        { "refused by the session while encoding",
            [&] { return file.refuseSave("it makes more than 200000 references"); },
            "the next start could not restore it (it makes more than 200000 references)" },
        { "larger than a start reads",
            [&] { return file.save(Foundation::Data(StateFile::maximumSize + 1, 'x')); },
            "more than the 16 MiB a saved state may have" },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        err.str({});
        EXPECT_FALSE(current.save());
        EXPECT_NE(err.str().find(current.said), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("stays as it was"), std::string::npos) << err.str();
        EXPECT_EQ(contents(path), "good");
        EXPECT_FALSE(file.saveWasOverruled());
    }
    // A later state that restores is saved again.
    EXPECT_TRUE(file.save(bytes("better")));
    EXPECT_EQ(contents(path), "better");
}

TEST(StateFile, ASaveAfterAnotherHostSavedKeepsThatStateAndEndsTheSessionsSaves)
{
    Testing::TemporaryDirectory directory;
    auto path = directory.path() / "state";
    std::ostringstream err;
    StateFile first(path, "saved state", err);
    ASSERT_TRUE(first.save(bytes("first")));
    ASSERT_EQ(first.load(), bytes("first"));

    std::ostringstream otherErr;
    StateFile other(path, "saved state", otherErr);
    ASSERT_EQ(other.load(), bytes("first"));
    ASSERT_TRUE(other.save(bytes("other's")));

    EXPECT_FALSE(first.save(bytes("first, later")));
    EXPECT_TRUE(first.saveWasOverruled());
    EXPECT_FALSE(first.savesAreOn());
    EXPECT_NE(err.str().find("another abacor saved its state in"), std::string::npos) << err.str();
    EXPECT_EQ(contents(path), "other's");
    // Nothing more is written, and nothing more said.
    err.str({});
    EXPECT_TRUE(first.save(bytes("first, later still")));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(contents(path), "other's");
    // The other host goes on saving: its own last save is what the file holds.
    EXPECT_TRUE(other.save(bytes("other's again")));
}

} // namespace
