// The golden sessions once more, in this process and through the host's own key handling: after
// every key the engine's equation shows what it computes (tests/Abacor/EquationIntegrity.h).
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "tests/Abacor/EquationIntegrity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

TEST(GoldenSessionIntegrity, EveryKeyOfEveryGoldenSessionLeavesAnHonestEquation)
{
    Testing::ScopedLocale locale("en_US");
    Abacor::QVCalculatorTextHelper::installTextSource();
    std::vector<std::filesystem::path> sessions;
    for (const auto& entry :
        std::filesystem::directory_iterator(std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/golden")) {
        if (entry.path().extension() == ".txt")
            sessions.push_back(entry.path());
    }
    std::sort(sessions.begin(), sessions.end());
    ASSERT_FALSE(sessions.empty());
    for (const auto& path : sessions) {
        SCOPED_TRACE(path.filename().string());
        auto checker = std::make_shared<EngineTesting::IntegrityCheckingSynchronizer>();
        auto engine = Abacor::QVAbacor::create(checker);
        std::ostringstream out;
        std::ostringstream err;
        CalculatorHost::StandardSession session(engine, std::nullopt, out, err);
        std::ifstream golden(path);
        for (std::string line; std::getline(golden, line);) {
            if (line.rfind("> ", 0) != 0)
                continue;
            SCOPED_TRACE(line);
            if (!session.perform(line.substr(2)))
                break;
        }
        EXPECT_GT(checker->pushes, 0u);
    }
}

} // namespace
