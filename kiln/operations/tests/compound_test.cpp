#include "kiln/operations/compound_operations.h"

#include "kiln/operations/operation_ids.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

struct CExpressionCase
{
    const char* text;
    std::vector<std::int32_t> parameters;
    bool valid;
    std::int32_t value;
};

TEST(ExpressionTest, EvaluatesWithThePrecedenceOfItsGrammar)
{
    const CExpressionCase cases[] = {
        {"11 - p0", {3}, true, 8},
        {"19 - p0", {19}, true, 0},
        {"(2 + 3) * 4", {}, true, 20},
        {"2 + 3 * 4", {}, true, 14},
        {"7 / 2", {}, true, 3},
        {"-7 / 2", {}, true, -3},
        {"7 / -2", {}, true, -3},
        // A quotient's operands are products.
        {"8 / 2 * 2", {}, true, 2},
        {"8 * 2 / 4", {}, true, 4},
        {"100 / 5 / 2", {}, true, 10},
        // Differences bind tighter than sums; the integers come out the same.
        {"10 - 4 + 3", {}, true, 9},
        {"10 + 4 - 3", {}, true, 11},
        {"10 - 4 - 3", {}, true, 3},
        {"2 - -3", {}, true, 5},
        {"-(-3)", {}, true, 3},
        {"-(2 + 3) * 2", {}, true, -10},
        {"  p0  ", {42}, true, 42},
        {"P1*p0", {3, 5}, true, 15},
        {"p10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 10},
        {"007", {}, true, 7},
        {"-8", {}, true, -8},
        {"2147483647 + 1", {}, true, INT_MIN},
        {"0 - 2147483647 - 1", {}, true, INT_MIN},
        {"(0 - 2147483647 - 1) / -1", {}, true, INT_MIN},
        {"65536 * 65536", {}, true, 0},
        {"4294967297", {}, true, 1},
        // Errors.
        {"p1", {5}, false, 0},
        {"p0", {}, false, 0},
        {"1 / 0", {}, false, 0},
        {"1 / (2 - 2)", {}, false, 0},
        {"--3", {}, false, 0},
        {"- -3", {}, false, 0},
        {"p0 p1", {1, 2}, false, 0},
        {"", {}, false, 0},
        {"   ", {}, false, 0},
        {"p", {1}, false, 0},
        {"pz", {1}, false, 0},
        {"(1 + 2", {}, false, 0},
        {"1 + 2)", {}, false, 0},
        {"1 +", {}, false, 0},
        {"3 % 2", {}, false, 0},
        {"1.5", {}, false, 0},
        {"+1", {}, false, 0},
        {"p99999999999999999999", {1}, false, 0},
    };
    for (const CExpressionCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::int32_t value = 12345;
        int ok = EvaluateExpression(c.text, &value, c.parameters.data(),
                                    static_cast<int>(c.parameters.size()));
        EXPECT_EQ(ok != 0, c.valid);
        if (c.valid)
        {
            EXPECT_EQ(value, c.value);
        }
    }
    std::int32_t value = 0;
    EXPECT_FALSE(EvaluateExpression(nullptr, &value, nullptr, 0));
}

TEST(CompoundTableTest, BuiltinsHoldTheirStepsInOrder)
{
    CCompoundOperationTable table;
    ASSERT_TRUE(table.FillBuiltins());
    EXPECT_EQ(table.GetCount(), 5);
    const struct
    {
        OperationId id;
        std::vector<OperationId> steps;
        std::vector<int> counts;
    } expected[] = {
        {-101, {OP_CONVOLVE_3X3}, {11}},
        {-102, {OP_GAUSSIAN_PASS_1, OP_GAUSSIAN_PASS_2}, {1, 1}},
        {-103, {OP_CONVOLVE_3X3}, {11}},
        {-104, {OP_BLUR_PASS_1, OP_BLUR_PASS_2}, {1, 1}},
        {-105, {OP_CONVOLVE_3X3, OP_INVERT}, {11, 0}},
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.id);
        CCompoundOperation* compound = table.Find(e.id);
        ASSERT_NE(compound, nullptr);
        ASSERT_EQ(compound->GetStepCount(), static_cast<int>(e.steps.size()));
        for (int i = 0; i < compound->GetStepCount(); ++i)
        {
            EXPECT_EQ(compound->GetStep(i)->GetOperationId(), e.steps[static_cast<std::size_t>(i)]);
            EXPECT_EQ(compound->GetStep(i)->GetParameterCount(),
                      e.counts[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(compound->GetStep(i)->IsValid());
        }
    }
    EXPECT_EQ(table.Find(-100), nullptr);
    EXPECT_EQ(table.Find(-106), nullptr);
    EXPECT_EQ(table.Find(4), nullptr);
}

TEST(CompoundTableTest, SharpenWeightsTheCentreAgainstItsNeighbours)
{
    CCompoundOperationTable table;
    ASSERT_TRUE(table.FillBuiltins());
    const CCompoundStep* step = table.Find(-103)->GetStep(0);
    const std::int32_t p[] = {3};
    const std::int32_t expected[11] = {-1, -1, -1, -1, 16, -1, -1, -1, -1, 8, 0};
    for (int i = 0; i < 11; ++i)
    {
        std::int32_t value = 0;
        ASSERT_TRUE(EvaluateExpression(step->GetExpression(i), &value, p, 1));
        EXPECT_EQ(value, expected[i]);
    }
}

TEST(CompoundTableTest, TableKeepsItsEntriesSortedWhateverTheOrderOfInsertion)
{
    CCompoundOperationTable table;
    for (int id : {-3, -40, -1, -7, -2})
        ASSERT_TRUE(table.Insert(id, new CCompoundOperation));
    for (int id : {-40, -7, -3, -2, -1})
        EXPECT_NE(table.Find(id), nullptr);
    EXPECT_EQ(table.Find(-4), nullptr);
}

TEST(CompoundStepTest, ExpressionsAreCopiesAndBounded)
{
    CCompoundStep step(OP_OFFSET, 2);
    ASSERT_TRUE(step.IsValid());
    EXPECT_EQ(step.GetExpression(0), nullptr);
    char text[] = "p0 * 2";
    ASSERT_TRUE(step.SetExpression(0, text));
    text[0] = 'x';
    EXPECT_STREQ(step.GetExpression(0), "p0 * 2");
    ASSERT_TRUE(step.SetExpression(0, "5"));
    EXPECT_STREQ(step.GetExpression(0), "5");
    EXPECT_FALSE(step.SetExpression(2, "1"));
    EXPECT_FALSE(step.SetExpression(-1, "1"));
    EXPECT_EQ(step.GetExpression(5), nullptr);
    CCompoundStep none(OP_INVERT, 0);
    EXPECT_TRUE(none.IsValid());
    EXPECT_FALSE(none.SetExpression(0, "1"));
}

} // namespace
