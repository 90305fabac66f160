/*
 * Checks which clear action fits a position in an equation, and how that choice is encoded. The
 * equations are built from short component strings. Clear is expected where the position leads to
 * an operand with a value other than zero; operators, zeros, empty operands and positions out of
 * range give allClear.
 */
#include "FractionAbacor/ClearMode/ClearModeHelper.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::ClearMode;
using Index = Abacor::FractionEquationComposerIndex;
using OptionalIndex = std::optional<Abacor::FractionEquationComposerIndex>;

TEST(ClearModeHelperTest, ClearOnlyForAnOperandWithAValue)
{
    struct Case {
        const char* components;
        OptionalIndex index;
        ClearMode mode;
    };
    const OptionalIndex end = std::nullopt;
    // Positions count components from 0. In "5 + 3" the last one is 2; position 3, just past it,
    // acts like no index at all, and both use the last component and give clear. In "5 +" that
    // component is the operator, so the end gives allClear. Positions -1 and 4 are out of range.
    const Case cases[] = {
        { "", end, ClearMode::allClear },
        { "", Index(0), ClearMode::allClear },
        { "", Index(-1), ClearMode::allClear },
        { "", Index(3), ClearMode::allClear },
        { "5 +", end, ClearMode::allClear },
        { "5 +", Index(0), ClearMode::clear },
        { "5 +", Index(1), ClearMode::allClear },
        { "5 +", Index(2), ClearMode::allClear },
        { "5 + 3", Index(3), ClearMode::clear },
        { "5 + 3", Index(4), ClearMode::allClear },
        { "5 + 3", Index(-1), ClearMode::allClear },
        { "5 + 3", end, ClearMode::clear },
        { "0", end, ClearMode::allClear },
        { "(0||)", end, ClearMode::allClear },
        { "0 + 2", Index(0), ClearMode::allClear },
        { "[|0|5]", end, ClearMode::allClear },
        { "-[||]", end, ClearMode::allClear },
        { "[||]", end, ClearMode::allClear },
        { "-3", end, ClearMode::clear },
        { "(|1|2)", end, ClearMode::clear },
        { "[|3|]", end, ClearMode::clear },
        { "1 E", end, ClearMode::allClear },
    };
    Abacor::ClearModeHelper helper;
    for (const auto& test : cases) {
        // An absent index has no number to print, so the trace says "end".
        SCOPED_TRACE(std::string(test.components) + " at "
            + (test.index ? std::to_string(test.index->itemIndex()) : std::string("end")));
        EXPECT_EQ(helper.clearMode(*equation(test.components), test.index), test.mode);
    }
}

TEST(ClearModeTest, CodedForm)
{
    // The modes are stored as bare numbers, clear as 0 and allClear as 1, so renumbering them
    // would change the meaning of encoded data.
    EXPECT_EQ(Foundation::stringView(
                  Foundation::JSONEncoder().encode(std::vector { ClearMode::clear, ClearMode::allClear })),
        "[0,1]");
    auto decode = [](std::string_view text) {
        return Foundation::JSONDecoder().decode<ClearMode>(Foundation::dataFromString(text));
    };
    EXPECT_EQ(decode("1"), ClearMode::allClear);
    // A number without a mode and a mode's name as text both raise an error; neither falls back to
    // a default mode.
    EXPECT_THROW(decode("2"), Foundation::DecodingError);
    EXPECT_THROW(decode("\"clear\""), Foundation::DecodingError);
}

} // namespace
