/*
 * Checks how the postfix solver turns a list of operands and operators into one operand, or into
 * none. The cases go through solvePostfix, and most are compared as text, with "none" standing for
 * no result. The later tests also check object identity, because a computed value must be separate
 * from the operands in the list.
 */
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Solver/PostfixSolver.h"
#include "tests/Abacor/SolverTestSupport.h"
#include "tests/Abacor/TestOperand.h"

#include <gtest/gtest.h>

using namespace Abacor;
using namespace AbacorTesting;
using Foundation::DecimalNumber;

namespace {

// `closing` decides what a binary operator does with a single operand: "5 +" gives 10 when it is
// true and nothing when it is false.
std::shared_ptr<Operand> solvePostfix(const EquationItems& postfix, bool closing)
{
    return PostfixSolver::create()->solve(postfix, closing, nullptr);
}

TEST(PostfixSolverTests, EvaluatesOnAStack)
{
    // The lower operand is the left one: "8 3 - 2 -" is (8 - 3) - 2 = 3. In "2 5 + x" the sum 7 is
    // the lone operand of x, so closing gives 7 × 7 = 49.
    const struct {
        const char* postfix;
        bool closing;
        const char* value;
    } cases[] = {
        { "2 3 4 x +", true, "14" },
        { "8 3 - 2 -", true, "3" },
        { "9 sqrt", false, "3" },
        // A lone operand of a binary operator: copied when closing, dropped otherwise.
        { "5 +", true, "10" },
        { "5 +", false, "none" },
        { "2 5 + x", true, "49" },
        // Operands below the top are ignored.
        { "1 2", true, "2" },
        // Operators without operands are skipped.
        { "sqrt", true, "none" },
        { "+ 5", true, "5" },
        { "", true, "none" },
        { "( )", true, "none" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.postfix);
        EXPECT_EQ(valueText(solvePostfix(items(test.postfix), test.closing)), test.value);
    }
}

TEST(PostfixSolverTests, ANotANumberOperandOfABinaryStepEndsTheEvaluation)
{
    auto notANumber = QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    EquationItems postfix = items("1 + 7");
    // NaN becomes the right operand of +. If evaluation went on after that step, the 7 would end
    // up on top and be the result.
    postfix.insert(postfix.begin() + 1, notANumber);
    ASSERT_EQ(render(postfix), "1 NaN + 7");
    auto result = solvePostfix(postfix, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->number().isNaN());
    // A fresh number, not the list's own.
    EXPECT_NE(result, notANumber);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(result));
}

TEST(PostfixSolverTests, UnaryOperatorsPassNotANumberOnWithoutEndingTheEvaluation)
{
    EquationItems postfix = items("sqrt 2");
    postfix.insert(postfix.begin(), QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()));
    // Getting 2 shows that the items after the square root of NaN were still read.
    EXPECT_EQ(valueText(solvePostfix(postfix, true)), "2");
    // Without the 2, the root's own result is on top.
    postfix.pop_back();
    EXPECT_EQ(valueText(solvePostfix(postfix, true)), "NaN");
}

TEST(PostfixSolverTests, ComputedValuesAreNewNumberInputs)
{
    auto postfix = items("2 3 +");
    auto result = solvePostfix(postfix, true);
    ASSERT_TRUE(std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(result));
    EXPECT_NE(result, postfix[0]);
    EXPECT_NE(result, postfix[1]);
    // Solving must leave the caller's list as it was.
    EXPECT_EQ(render(postfix), "2 3 +");
}

TEST(PostfixSolverTests, TheClosingCopyMustBeANumberInput)
{
    // An operand whose copy is no number input is handled like an open list: nothing to show.
    EquationItems postfix { TestOperand::create(DecimalNumber(5)),
        OperatorFactory::create()->createOperator(QVCalculatorOperatorTypeAddition) };
    // With a number input, the same list gives 10.
    EXPECT_EQ(valueText(solvePostfix(postfix, true)), "none");
    // Other operands work as any other.
    postfix.insert(postfix.begin(), TestOperand::create(DecimalNumber(2)));
    // Now + has two operands, so no copy is needed: 2 + 5 = 7.
    EXPECT_EQ(valueText(solvePostfix(postfix, true)), "7");
}

} // namespace
