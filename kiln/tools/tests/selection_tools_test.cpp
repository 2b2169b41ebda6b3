#include "kiln/tools/selection_tools.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/testing/composition_fixture.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/object_engine_fixture.h"

#include <gtest/gtest.h>

namespace
{

CToolSizeSettings Settings(int mode, int width, int height)
{
    CToolSizeSettings s;
    s.mode = mode;
    s.width = width;
    s.height = height;
    return s;
}

TEST(SelectionCombine, ShiftAddsAndControlSubtractsOnlyToASelection)
{
    struct Case
    {
        int shift, control, has, expected;
    } cases[] = {
        {0, 0, 0, SELECTION_REPLACE}, {1, 0, 0, SELECTION_REPLACE}, {0, 1, 0, SELECTION_REPLACE},
        {0, 0, 1, SELECTION_REPLACE}, {1, 0, 1, SELECTION_ADD},     {0, 1, 1, SELECTION_SUBTRACT},
        {1, 1, 1, SELECTION_ADD},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ChooseSelectionCombine(k.shift, k.control, k.has), k.expected)
            << k.shift << k.control << k.has;
}

TEST(MarqueeConstraint, RatioFactorAndItsDependentAxis)
{
    struct Case
    {
        int width, height;
        double factor;
        int vertical;
    } cases[] = {
        {200, 100, 0.5, 1}, {100, 200, 0.5, 0}, {128, 128, 1.0, 1}, {0, 50, 0.0, 0},
        {0, 0, 1.0, 1},     {300, 200, 2.0 / 3.0, 1},
    };
    for (const Case& k : cases)
    {
        const CMarqueeConstraint c =
            MakeMarqueeConstraint(Settings(1, k.width, k.height), 0, 0, SELECTION_REPLACE);
        EXPECT_DOUBLE_EQ(c.factor, k.factor) << k.width << "x" << k.height;
        EXPECT_EQ(c.vertical, k.vertical) << k.width << "x" << k.height;
    }
    // A negative stored term never divides by zero or less than a thousandth.
    const CMarqueeConstraint odd =
        MakeMarqueeConstraint(Settings(1, -5, 0), 0, 0, SELECTION_REPLACE);
    EXPECT_DOUBLE_EQ(odd.factor, -5.0 / 0.001);
    EXPECT_EQ(odd.vertical, 0);
}

// The rectangle a drag from the anchor to the cursor shows.
CIntRect Drag(const CMarqueeConstraint& c, CIntPoint anchor, CIntPoint cursor, int level, int alt)
{
    CIntPoint a = anchor, p = cursor;
    ConstrainMarquee(c, level, &a, &p);
    return MarqueeRect(a, p, alt);
}

TEST(MarqueeConstraint, DragsGiveTheRectanglesWorkedByHand)
{
    struct Case
    {
        const char* name;
        int mode, width, height, shift, altAtPress, combine, level, alt;
        CIntPoint cursor;
        CIntRect expected;
    } cases[] = {
        // 200 x 100: 40 right and 10 down gives 40 x 20; 40 left and 10 down too, to the lower left.
        {"ratio right down", 1, 200, 100, 0, 0, 0, 0, 0, {140, 110}, {100, 100, 140, 120}},
        {"ratio left down", 1, 200, 100, 0, 0, 0, 0, 0, {60, 110}, {60, 100, 100, 120}},
        {"ratio left up", 1, 200, 100, 0, 0, 0, 0, 0, {60, 90}, {60, 80, 100, 100}},
        {"ratio right up", 1, 200, 100, 0, 0, 0, 0, 0, {140, 90}, {100, 80, 140, 100}},
        // Taller than wide: the width follows the height.
        {"tall right down", 1, 100, 200, 0, 0, 0, 0, 0, {110, 140}, {100, 100, 120, 140}},
        {"tall right up", 1, 100, 200, 0, 0, 0, 0, 0, {110, 60}, {100, 60, 120, 100}},
        // The product is truncated.
        {"thirds", 1, 300, 200, 0, 0, 0, 0, 0, {110, 105}, {100, 100, 110, 106}},
        {"ratio centred", 1, 200, 100, 0, 0, 0, 0, 1, {140, 110}, {60, 80, 140, 120}},
        // Shift squares a free marquee; a zero offset counts as differing signs.
        {"square up right", 0, 128, 128, 1, 0, 0, 0, 0, {130, 90}, {100, 70, 130, 100}},
        {"square down left", 0, 128, 128, 1, 0, 0, 0, 0, {80, 150}, {80, 100, 100, 120}},
        {"square no width", 0, 128, 128, 1, 0, 0, 0, 0, {100, 150}, {100, 100, 100, 100}},
        {"free", 0, 128, 128, 0, 0, 0, 0, 0, {130, 150}, {100, 100, 130, 150}},
        {"free centred", 0, 128, 128, 0, 0, 0, 0, 1, {130, 120}, {70, 80, 130, 120}},
        // Adding or subtracting never constrains.
        {"shift adds", 0, 128, 128, 1, 0, 1, 0, 0, {130, 150}, {100, 100, 130, 150}},
        {"ratio subtracts", 1, 200, 100, 0, 0, 2, 0, 0, {130, 150}, {100, 100, 130, 150}},
        // 100 x 50 at level 1: 50 x 25 from the cursor, or centred on it at full size (the
        // halved 25 >> 1 loses a pixel).
        {"fixed level 1", 2, 100, 50, 0, 0, 0, 1, 0, {30, 40}, {30, 40, 80, 65}},
        {"fixed centred", 2, 100, 50, 0, 1, 0, 1, 1, {30, 40}, {5, 28, 55, 52}},
        {"fixed level 0", 2, 100, 50, 1, 0, 1, 0, 0, {30, 40}, {30, 40, 130, 90}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        const CMarqueeConstraint c = MakeMarqueeConstraint(Settings(k.mode, k.width, k.height),
                                                           k.shift, k.altAtPress, k.combine);
        const CIntRect r = Drag(c, CIntPoint(100, 100), k.cursor, k.level, k.alt);
        EXPECT_EQ(r.left, k.expected.left);
        EXPECT_EQ(r.top, k.expected.top);
        EXPECT_EQ(r.right, k.expected.right);
        EXPECT_EQ(r.bottom, k.expected.bottom);
    }
}

TEST(MarqueeConstraint, AFixedSizeMovesTheAnchorWithTheCursor)
{
    const CMarqueeConstraint c = MakeMarqueeConstraint(Settings(2, 100, 50), 0, 0, 0);
    CIntPoint anchor(1, 1), p(70, 20);
    ConstrainMarquee(c, 1, &anchor, &p);
    EXPECT_EQ(anchor, CIntPoint(70, 20));
    EXPECT_EQ(p, CIntPoint(120, 45));
    EXPECT_EQ(MakeMarqueeConstraint(Settings(2, 101, 51), 0, 1, 0).size, CIntPoint(50, 25));
}

class SelectionToolsTest : public CCompositionFixture
{
protected:
    static CObjectLayer* Add(CComposition* c, int w, int h, CIntPoint at, int selected)
    {
        CObjectLayer* object = NewObject(w, h, c->GetColorMode(), c->IsKilnMode());
        EXPECT_TRUE(c->AddObject(object, at));
        object->SetSelected(selected);
        return object;
    }
    static int MaskAt(CObjectLayer* object, int x, int y, int level = 0)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, level));
        return kiln_test::LevelPixel(object->GetLevel(level), x, y, -1);
    }
    // Pixels of the level with a set mask.
    static int CountMasked(CObjectLayer* object, int level = 0)
    {
        EXPECT_TRUE(UpdateLevelTiles(object, level));
        const CIntPoint size = object->GetLevelSize(level);
        int n = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                n += kiln_test::LevelPixel(object->GetLevel(level), x, y, -1) > 0;
        return n;
    }
};

TEST_F(SelectionToolsTest, TheTargetIsTheSelectedObjectUnderThePressElseTheTopSelected)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* low = Add(c.get(), 100, 100, CIntPoint(0, 0), 1);
    CObjectLayer* high = Add(c.get(), 50, 50, CIntPoint(150, 100), 1);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(10, 10)), low);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(160, 110)), high);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(280, 10)), high) << "none under it";
    high->SetVisible(0);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(10, 10)), low);
    high->SetVisible(1);
    low->SetSelected(0);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(10, 10)), high);
    high->SetSelected(0);
    EXPECT_EQ(FindSelectionTarget(c.get(), CIntPoint(10, 10)), nullptr);
    EXPECT_EQ(FindSelectionTarget(nullptr, CIntPoint(10, 10)), nullptr);
}

TEST_F(SelectionToolsTest, TheRectangleBecomesTheMaskOfItsPixels)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = Add(c.get(), 200, 150, CIntPoint(20, 10), 1);
    EXPECT_FALSE(IsPressInsideSelection(object, 0, CIntPoint(50, 40)));
    ASSERT_TRUE(RecordMarqueeSelection(object, CIntRect(40, 30, 60, 50), 0, 0, SELECTION_REPLACE));
    // Local (20, 20) - (40, 40): the corners (20, 20) and (39, 39) are in, one further is out.
    EXPECT_EQ(MaskAt(object, 20, 20), 255);
    EXPECT_EQ(MaskAt(object, 39, 39), 255);
    EXPECT_EQ(MaskAt(object, 30, 30), 255);
    EXPECT_EQ(MaskAt(object, 19, 30), 0);
    EXPECT_EQ(MaskAt(object, 40, 30), 0);
    EXPECT_EQ(MaskAt(object, 30, 40), 0);
    EXPECT_EQ(CountMasked(object), 400);
    EXPECT_TRUE(IsPressInsideSelection(object, 0, CIntPoint(50, 40)));
    EXPECT_FALSE(IsPressInsideSelection(object, 0, CIntPoint(70, 40)));
    EXPECT_FALSE(IsPressInsideSelection(object, 0, CIntPoint(5, 5))) << "outside the object";

    // A second rectangle added, then a part of both taken away.
    ASSERT_TRUE(RecordMarqueeSelection(object, CIntRect(100, 30, 110, 40), 0, 0, SELECTION_ADD));
    EXPECT_EQ(CountMasked(object), 500);
    ASSERT_TRUE(
        RecordMarqueeSelection(object, CIntRect(40, 30, 50, 50), 0, 0, SELECTION_SUBTRACT));
    EXPECT_EQ(CountMasked(object), 300);
    EXPECT_EQ(MaskAt(object, 25, 30), 0);
    EXPECT_EQ(MaskAt(object, 35, 30), 255);
    // Replacing drops both.
    ASSERT_TRUE(RecordMarqueeSelection(object, CIntRect(20, 10, 30, 15), 0, 0, SELECTION_REPLACE));
    EXPECT_EQ(CountMasked(object), 50);

    // Each is one step of the object's own undo.
    ASSERT_TRUE(object->Undo());
    EXPECT_EQ(CountMasked(object), 300);
    ASSERT_TRUE(object->Redo());
    EXPECT_EQ(CountMasked(object), 50);
}

TEST_F(SelectionToolsTest, TheEllipseIsInscribedInTheRectangle)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = Add(c.get(), 200, 150, CIntPoint(0, 0), 1);
    ASSERT_TRUE(RecordMarqueeSelection(object, CIntRect(20, 20, 120, 80), 0, 1, SELECTION_REPLACE));
    EXPECT_EQ(MaskAt(object, 70, 50), 255);
    EXPECT_EQ(MaskAt(object, 25, 50), 255);
    EXPECT_EQ(MaskAt(object, 70, 23), 255);
    EXPECT_EQ(MaskAt(object, 22, 22), 0) << "the corners stay out";
    EXPECT_EQ(MaskAt(object, 117, 77), 0);
    EXPECT_EQ(MaskAt(object, 10, 50), 0);
    // About pi / 4 of the box, its far edge pixels counted in as the rectangle's are.
    const int n = CountMasked(object);
    EXPECT_GT(n, 4712);
    EXPECT_LT(n, 4967);
}

TEST_F(SelectionToolsTest, AtACoarseLevelTheRectangleIsScaledToFullResolution)
{
    CompositionPtr c = MakeComposition(600, 400, COLOR_MODE_RGB, 1);
    CObjectLayer* object = Add(c.get(), 400, 300, CIntPoint(20, 10), 1);
    const CRealRect local = MarqueeRectToLocal(object, CIntRect(20, 10, 40, 30), 1);
    EXPECT_DOUBLE_EQ(local.left, 20.0);
    EXPECT_DOUBLE_EQ(local.top, 10.0);
    EXPECT_DOUBLE_EQ(local.right, 60.0);
    EXPECT_DOUBLE_EQ(local.bottom, 50.0);
    ASSERT_TRUE(RecordMarqueeSelection(object, CIntRect(20, 10, 40, 30), 1, 0, SELECTION_REPLACE));
    EXPECT_EQ(CountMasked(object, 0), 1600);
    EXPECT_EQ(MaskAt(object, 20, 10, 0), 255);
    EXPECT_EQ(MaskAt(object, 59, 49, 0), 255);
    EXPECT_EQ(MaskAt(object, 60, 49, 0), 0);
    EXPECT_EQ(MaskAt(object, 15, 10, 1), 255) << "the same outline at the level shown";
    EXPECT_TRUE(IsPressInsideSelection(object, 1, CIntPoint(25, 12)));
    EXPECT_FALSE(IsPressInsideSelection(object, 1, CIntPoint(45, 12)));
}

TEST_F(SelectionToolsTest, LassoPointsAreObjectLocalFixedPoint)
{
    CompositionPtr c = MakeComposition(300, 200);
    CObjectLayer* object = Add(c.get(), 200, 150, CIntPoint(20, 10), 1);
    EXPECT_EQ(LassoStartPoint(object, CRealPoint(30.7, 20.2)), CIntPoint(2560, 2560));
    EXPECT_EQ(LassoStartPoint(object, CRealPoint(19.5, 9.5)), CIntPoint(-256, -256));
    EXPECT_EQ(LassoPointFromDocument(object, CRealPoint(30.5, 20.25)), CIntPoint(2688, 2624));
    EXPECT_EQ(LassoPointToImage(object, CIntPoint(2688, 2624), 0), CIntPoint(30, 20));
    EXPECT_EQ(LassoPointToImage(object, CIntPoint(2688, 2624), 1), CIntPoint(15, 10));
    EXPECT_EQ(LassoPointPixel(CIntPoint(2688, -1)), CIntPoint(10, -1));
}

} // namespace
