// A state file whose equation cannot be read whole is treated as any unreadable state: set aside,
// reported, and the calculation starts afresh (never a hole in the equation).
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using namespace Abacor;

// An equation of 3 × 4 whose first item is a number of a version no reader knows.
struct DamagedEquation final : Foundation::Coding {
    struct DamagedNumber final : Foundation::Coding {
        const Foundation::ArchiveClass& classForCoder() const override
        {
            return QVCalculatorOperatorNumberInput::archiveClass();
        }
        void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
        {
            coder.encodeInteger(9, QVCalculatorOperatorNumberInput::codingVersionKey);
        }
    };
    const Foundation::ArchiveClass& classForCoder() const override
    {
        return QVCalculatorEquation::archiveClass();
    }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        std::vector<std::shared_ptr<Foundation::Coding>> items { std::make_shared<DamagedNumber>(),
            MultiplicationOperator::create(),
            QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(4)) };
        coder.encodeArrayOfObjects(items, QVCalculatorEquation::operationsKey);
    }
};

struct StateWithDamagedEquation final : Foundation::Coding {
    const Foundation::ArchiveClass& classForCoder() const override { return QVAbacorState::archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
    {
        coder.encodeObject(std::make_shared<DamagedEquation>(), ENGINE_STATE_ACTIVE_EQUATION);
        coder.encodeObject(Foundation::ArchiveValue(1), ENGINE_STATE_VERSION_NUMBER);
    }
};

TEST(DamagedState, AnEquationWithAnUnreadableItemIsSetAsideAndTheCalculationStartsAfresh)
{
    Testing::ScopedLocale locale("en_US");
    // The session drives the process's one engine: an equation an earlier run in this process left
    // there is not what a refused file starts from.
    QVAbacor::sharedInstance()->reset();
    auto directory = std::filesystem::temp_directory_path() / ("abacor-damaged-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    auto file = directory / CalculatorHost::StandardSession::stateFileName;
    auto damaged = Foundation::KeyedArchiver::archivedData(std::make_shared<StateWithDamagedEquation>());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));

    CalculatorHost::StandardSession::Options options;
    options.keys = "+ 1 =";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = CalculatorHost::StandardSession::run(options, directory);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("Item 1 of the equation's 3 cannot be read"), std::string::npos) << err;
    // Not ×4 + 1 from a hole where the 3 was: a fresh 0.
    EXPECT_NE(out.find("equation: 0+1=1"), std::string::npos) << out;
    // The damaged file is kept somewhere else, not read again.
    std::ifstream again(file, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_NE(now, std::string(reinterpret_cast<const char*>(damaged.data()), damaged.size()));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        keptAside = keptAside || entry.path() != file;
    EXPECT_TRUE(keptAside);
    std::filesystem::remove_all(directory);
}

} // namespace
