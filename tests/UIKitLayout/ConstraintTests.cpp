/*
 * Checks what a Constraint makes of the expressions, relation and priority it is given, with no
 * solver involved: terms gathered on one side, the constant on the other, and the relation as it
 * reads back.
 */
#include "Platform/UIKit/Layout/Constraint.h"

#include <gtest/gtest.h>

using namespace UIKit::Layout;

TEST(LayoutConstraint, KeepsTermsOnTheLeftAndTheConstantOnTheRight)
{
    Variable left("left"), parentLeft("parent.left"), width("width");
    // left + width == parentLeft + 8 + left * 0.5 - 2  ->  0.5 left + width - parentLeft == 6
    Constraint constraint(left + width, Relation::equal, parentLeft + 8 + left * 0.5 - 2, 750);
    // Fatal on a wrong count, since the lines below index three terms. They are expected in order
    // of first appearance, and 1 - 0.5 and 8 - 2 are exact in binary, so plain equality will do.
    ASSERT_EQ(constraint.terms().size(), 3u);
    EXPECT_EQ(constraint.terms()[0].variable, left);
    EXPECT_EQ(constraint.terms()[0].coefficient, 0.5);
    EXPECT_EQ(constraint.terms()[1].variable, width);
    EXPECT_EQ(constraint.terms()[2].coefficient, -1);
    EXPECT_EQ(constraint.constant(), 6);
    EXPECT_EQ(constraint.priority(), 750);
    EXPECT_FALSE(constraint.isRequired());
    EXPECT_EQ(constraint.description(), "0.5 * left + width + -1 * parent.left == 6 (priority 750)");

    // Terms that cancel are dropped; a copy is the same constraint, an equal one is not.
    Constraint cancelled(left * 2, Relation::lessThanOrEqual, left + left + 3);
    // 2 - (1 + 1) leaves no term for left, yet the relation and the constant 3 stay.
    EXPECT_TRUE(cancelled.terms().empty());
    EXPECT_TRUE(cancelled.isRequired());
    EXPECT_EQ(cancelled.description(), "0 <= 3 (priority 1000)");
    Constraint copy = constraint;
    EXPECT_EQ(copy, constraint);
    EXPECT_FALSE(Constraint(left, Relation::equal, 0) == Constraint(left, Relation::equal, 0));
}

TEST(LayoutConstraint, ReadsARelationOutsideThePlatformValuesAsEqual)
{
    Variable x("x");
    struct Case {
        int raw;
        Relation relation;
    } cases[] = {
        { -1, Relation::lessThanOrEqual },
        { 0, Relation::equal },
        { 1, Relation::greaterThanOrEqual },
        { 5, Relation::equal },
        { -2, Relation::equal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // 5 and -2 must read as equal, not as the nearest valid relation.
        EXPECT_EQ(Constraint(x, static_cast<Relation>(c.raw), 1).relation(), c.relation);
    }
}
