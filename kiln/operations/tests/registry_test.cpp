#include "kiln/operations/operation_registry.h"

#include "kiln/testing/engine_test_support.h"

#include "kiln/operations/tile_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// The document format: position -> id, 0 .. 90.
const int POSITION_TABLE[REGISTERED_OPERATION_COUNT] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  21,  22,  23,
    24,  25,  26,  27,  28,  29,  30,  51,  52,  53,  54,  55,  56,  57,  58,  60,  61,  62,  63,
    70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  100, 101, 102, 103, 104, 105,
    110, 111, 120, 121, 122, 123, 124, 130, 132, 140, 141, 151, 153, 154, 155, 156, 157, 158, 159,
    170, 171, 172, 173, 174, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189};

class CMarkerOperation : public CTileOperation
{
};

CTileOperation* MakeMarker()
{
    return new CMarkerOperation;
}

CTileOperation* MakeNothing()
{
    return nullptr;
}

class RegistryTest : public ::testing::Test
{
protected:
    void TearDown() override { ClearOperationFactories(); }
};

TEST_F(RegistryTest, FilledRegistryHoldsEveryIdAtItsDocumentPosition)
{
    COperationRegistry registry;
    ASSERT_TRUE(registry.FillBuiltins());
    ASSERT_EQ(registry.GetCount(), REGISTERED_OPERATION_COUNT);
    for (int position = 0; position < REGISTERED_OPERATION_COUNT; ++position)
    {
        SCOPED_TRACE(position);
        EXPECT_EQ(registry.GetIdAt(position), POSITION_TABLE[position]);
        EXPECT_EQ(registry.FindPosition(POSITION_TABLE[position]), position);
        EXPECT_TRUE(registry.Contains(POSITION_TABLE[position]));
    }
}

TEST_F(RegistryTest, PositionsOfTheEdgeCases)
{
    COperationRegistry registry;
    ASSERT_TRUE(registry.FillBuiltins());
    const struct
    {
        int id;
        int position;
    } cases[] = {{0, 0},   {189, 90}, {188, 89}, {16, 0},  {59, 0},   {-101, 0},
                 {190, 0}, {4, 4},    {21, 16},  {78, 46}, {170, 76}, {182, 83}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(registry.FindPosition(c.id), c.position);
    }
    EXPECT_FALSE(registry.Contains(16));
    EXPECT_FALSE(registry.Contains(-101));
}

TEST_F(RegistryTest, OrderOfAdditionsDoesNotChangeThePositions)
{
    std::vector<int> ids(POSITION_TABLE, POSITION_TABLE + REGISTERED_OPERATION_COUNT);
    for (unsigned seed : {1u, 7u, 99u})
    {
        std::mt19937 random(seed);
        std::shuffle(ids.begin(), ids.end(), random);
        COperationRegistry registry;
        for (int id : ids)
            ASSERT_TRUE(registry.Add(id, new CMarkerOperation));
        for (int position = 0; position < REGISTERED_OPERATION_COUNT; ++position)
            EXPECT_EQ(registry.GetIdAt(position), POSITION_TABLE[position]);
    }
}

TEST_F(RegistryTest, EmptyRegistryAnswersPositionZeroAndNoOperation)
{
    COperationRegistry registry;
    for (int id : {0, 4, 189, -1})
        EXPECT_EQ(registry.FindPosition(id), 0);
    EXPECT_EQ(registry.GetOperation(0), nullptr);
    EXPECT_FALSE(registry.Contains(0));
}

TEST_F(RegistryTest, PositionOutsideTheTableGivesNoOperation)
{
    COperationRegistry registry;
    ASSERT_TRUE(registry.FillBuiltins());
    EXPECT_NE(registry.GetOperation(0), nullptr);
    EXPECT_NE(registry.GetOperation(4), nullptr);
    for (int position : {-1, -32768, 91, 32767})
    {
        SCOPED_TRACE(position);
        EXPECT_EQ(registry.GetOperation(position), nullptr);
        EXPECT_EQ(registry.GetIdAt(position), -1);
    }
}

TEST_F(RegistryTest, IdsWithoutAnOperationKeepTheirPositionWithNone)
{
    COperationRegistry registry;
    ASSERT_TRUE(registry.FillBuiltins());
    // Built here: state, channel-structure and neighbourhood operations.
    for (int id : {0, 4, 5, 6, 11, 14, 15, 51, 56, 57, 58, 78, 79, 80, 81, 82, 111, 170, 182})
    {
        SCOPED_TRACE(id);
        EXPECT_NE(registry.GetOperation(registry.FindPosition(id)), nullptr);
    }
    // Supplied by later parts of the program (the channel calculations 60-63 and 70-77 by the
    // kernels, with their kernels).
    for (int id : {1, 7, 9, 13, 21, 60, 63, 70, 77, 100, 110, 183, 187, 189})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(registry.GetOperation(registry.FindPosition(id)), nullptr);
        EXPECT_TRUE(registry.Contains(id));
    }
}

TEST_F(RegistryTest, FactoriesSupplyOperationsAtTheirPositions)
{
    EXPECT_TRUE(RegisterOperationFactory(OP_INVERT, MakeMarker));
    EXPECT_EQ(GetOperationFactory(OP_INVERT), MakeMarker);
    // Not in the table, or made by the engine itself.
    EXPECT_FALSE(RegisterOperationFactory(16, MakeMarker));
    EXPECT_FALSE(RegisterOperationFactory(-101, MakeMarker));
    EXPECT_FALSE(RegisterOperationFactory(190, MakeMarker));
    EXPECT_FALSE(RegisterOperationFactory(OP_GROUP_BEGIN, MakeMarker));
    COperationRegistry registry;
    ASSERT_TRUE(registry.FillBuiltins());
    CTileOperation* operation = registry.GetOperation(registry.FindPosition(OP_INVERT));
    ASSERT_NE(operation, nullptr);
    EXPECT_NE(dynamic_cast<CMarkerOperation*>(operation), nullptr);
    EXPECT_EQ(registry.FindPosition(OP_INVERT), 51);
}

TEST_F(RegistryTest, FactoryThatCannotMakeItsOperationFailsTheFill)
{
    ASSERT_TRUE(RegisterOperationFactory(OP_TINT, MakeNothing));
    COperationRegistry registry;
    EXPECT_FALSE(registry.FillBuiltins());
    // What was added before the failure stays.
    EXPECT_GT(registry.GetCount(), 0);
    EXPECT_LT(registry.GetCount(), REGISTERED_OPERATION_COUNT);
}

TEST_F(RegistryTest, FillFailsCleanlyWhenMemoryRunsOut)
{
    kiln_test::CRefusingHeap::Install();
    int failures = 0;
    for (int skip = 0; skip < 40; ++skip)
    {
        SCOPED_TRACE(skip);
        kiln_test::CRefusingHeap::RefuseAfter(skip, 1);
        auto* registry = new COperationRegistry;
        if (registry)
        {
            if (registry->FillBuiltins())
                EXPECT_EQ(registry->GetCount(), REGISTERED_OPERATION_COUNT);
            else
                ++failures;
            delete registry;
        }
        kiln_test::CRefusingHeap::Disarm();
    }
    kiln_test::CRefusingHeap::Remove();
    EXPECT_GT(failures, 10);
}

TEST_F(RegistryTest, BaseOperationDefaults)
{
    CTileOperation base;
    CIntPoint* list = reinterpret_cast<CIntPoint*>(1);
    int count = -1;
    EXPECT_TRUE(base.GetInputTiles(nullptr, &list, &count));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(base.GetDependentTiles(nullptr, &list, &count));
    EXPECT_TRUE(base.AffectsTile(nullptr));
    EXPECT_EQ(base.GetSkipCount(nullptr), 0);
    EXPECT_TRUE(base.IsTileLocal());
    EXPECT_TRUE(base.IsInterruptible());
    EXPECT_FALSE(base.NeedsSpareState());
    EXPECT_FALSE(base.NeedsPreviousState(nullptr, nullptr));
    EXPECT_TRUE(base.Execute(nullptr, 0, nullptr));
    int mode = 3;
    int mask = 1;
    int channels = 5;
    int maximum = 7;
    base.AccumulateChannels(&mode, &mask, &channels, &maximum, nullptr);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(channels, 5);
    EXPECT_EQ(maximum, 7);
}

} // namespace
