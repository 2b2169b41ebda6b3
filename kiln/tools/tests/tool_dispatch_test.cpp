// The key, click and Hand decisions of the document window's input, against the tables worked
// by hand.
#include "kiln/tools/tool_dispatch.h"

#include <gtest/gtest.h>

namespace
{

struct KeyCase
{
    char letter;
    int current;
    int expected;
};

TEST(ToolDispatch, LetterKeysSelectTheirTools)
{
    const KeyCase cases[] = {
        {'A', 14, 0}, {'B', 0, 14}, {'C', 0, 19}, {'E', 0, 7},  {'G', 0, 16}, {'H', 0, 5},
        {'I', 0, 12}, {'K', 0, 9},  {'L', 0, 11}, {'O', 0, 6},  {'P', 0, 4},  {'R', 0, 8},
        {'S', 0, 1},  {'T', 0, 15}, {'U', 0, 20}, {'W', 0, 21}, {'Z', 0, 13},
        // The marquee cycle.
        {'M', 2, 10}, {'M', 10, 3}, {'M', 3, 2},  {'M', 14, 2},
        // Keys with actions of their own select no tool.
        {'D', 0, -1}, {'F', 0, -1}, {'J', 0, -1}, {'Q', 0, -1}, {'V', 0, -1}, {'X', 0, -1},
        {'Y', 0, -1},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ToolForKey(LetterKey(c.letter), c.current), c.expected) << c.letter;
    EXPECT_EQ(ToolForKey(TOOLKEY_TAB, 0), -1);
    EXPECT_EQ(ToolForKey(38, 0), -1); // Space
}

TEST(ToolDispatch, NCyclesThroughEveryToolAndKeepsTheNodeTools)
{
    const int cycle[] = {0, 3, 10, 2, 15, 21, 5, 13, 1, 8, 9, 19, 4, 11, 12, 20, 16, 6, 7, 14, 0};
    for (size_t i = 0; i + 1 < sizeof(cycle) / sizeof(cycle[0]); ++i)
        EXPECT_EQ(ToolForKey(LetterKey('N'), cycle[i]), cycle[i + 1]) << cycle[i];
    EXPECT_EQ(ToolForKey(LetterKey('N'), 17), 17);
    EXPECT_EQ(ToolForKey(LetterKey('N'), 18), 18);
}

TEST(ToolDispatch, ArrowsNudgeByOneOrTenAndRotateByOneOrFive)
{
    CIntPoint offset;
    ASSERT_EQ(NudgeOffset(TOOLKEY_LEFT, 0, &offset), 1);
    EXPECT_EQ(offset.x, -1);
    EXPECT_EQ(offset.y, 0);
    ASSERT_EQ(NudgeOffset(TOOLKEY_DOWN, 1, &offset), 1);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.y, 10);
    ASSERT_EQ(NudgeOffset(TOOLKEY_UP, 1, &offset), 1);
    EXPECT_EQ(offset.y, -10);
    ASSERT_EQ(NudgeOffset(TOOLKEY_RIGHT, 0, &offset), 1);
    EXPECT_EQ(offset.x, 1);
    EXPECT_EQ(NudgeOffset(TOOLKEY_PLUS, 0, &offset), 0);

    EXPECT_EQ(NudgeDegrees(TOOLKEY_LEFT, 0), -1);
    EXPECT_EQ(NudgeDegrees(TOOLKEY_UP, 1), -5);
    EXPECT_EQ(NudgeDegrees(TOOLKEY_RIGHT, 0), 1);
    EXPECT_EQ(NudgeDegrees(TOOLKEY_DOWN, 1), 5);
    EXPECT_EQ(NudgeDegrees(TOOLKEY_TAB, 1), 0);
}

TEST(ToolDispatch, ZoomKeysStepWithinSixEachWay)
{
    int step = 99;
    ASSERT_EQ(ZoomStepForKey(TOOLKEY_PLUS, 0, &step), 1);
    EXPECT_EQ(step, 1);
    ASSERT_EQ(ZoomStepForKey(TOOLKEY_MINUS, -5, &step), 1);
    EXPECT_EQ(step, -6);
    step = 99;
    EXPECT_EQ(ZoomStepForKey(TOOLKEY_PLUS, 6, &step), 0);
    EXPECT_EQ(ZoomStepForKey(TOOLKEY_MINUS, -6, &step), 0);
    EXPECT_EQ(ZoomStepForKey(LetterKey('Z'), 0, &step), 0);
    EXPECT_EQ(step, 99);
}

TEST(ToolDispatch, FunctionKeysGiveTheBrushSizes)
{
    const int sizes[] = {1, 3, 5, 7, 9, 13, 17, 21, 27, 31, 37, 45};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FunctionKeyBrushSize(TOOLKEY_F1 + i), sizes[i]) << i;
    EXPECT_EQ(FunctionKeyBrushSize(TOOLKEY_F12 + 1), 0); // F13
    EXPECT_EQ(FunctionKeyBrushSize(50), 0);              // the digit 0
}

TEST(ToolDispatch, InvertedStylusTurnsOnlyTheBrushIntoTheEraser)
{
    EXPECT_EQ(EffectiveTool(TOOLNO_BRUSH, 1), TOOLNO_ERASER);
    EXPECT_EQ(EffectiveTool(TOOLNO_BRUSH, 0), TOOLNO_BRUSH);
    EXPECT_EQ(EffectiveTool(TOOLNO_STAMP, 1), TOOLNO_STAMP);
}

struct PressCase
{
    int tool;
    int alt;
    int control;
    int eraseFromUndo;
    ToolPress expected;
};

TEST(ToolDispatch, ClickTableByToolAndModifiers)
{
    const PressCase cases[] = {
        {0, 0, 0, 0, PRESS_SELECT},       {0, 1, 0, 0, PRESS_SELECT},
        {1, 0, 0, 0, PRESS_RESIZE},       {1, 1, 0, 0, PRESS_EYEDROPPER},
        {2, 1, 1, 0, PRESS_RECT_MARQUEE}, {3, 1, 0, 0, PRESS_LASSO},
        {4, 0, 0, 0, PRESS_PEN},          {4, 0, 1, 0, PRESS_PEN_SELECT_NODE},
        {5, 1, 1, 0, PRESS_HAND},         {6, 0, 0, 0, PRESS_STAMP},
        {6, 1, 0, 0, PRESS_STAMP_SOURCE}, {7, 0, 0, 0, PRESS_ERASE},
        {7, 1, 0, 0, PRESS_ERASE_UNDO},   {7, 0, 0, 1, PRESS_ERASE_UNDO},
        {8, 0, 0, 0, PRESS_ROTATE},       {8, 1, 0, 0, PRESS_EYEDROPPER},
        {9, 0, 0, 0, PRESS_SKEW},         {9, 1, 0, 0, PRESS_EYEDROPPER},
        {10, 1, 0, 0, PRESS_ELLIPSE_MARQUEE}, {11, 0, 0, 0, PRESS_LINE},
        {11, 1, 0, 0, PRESS_EYEDROPPER},  {12, 0, 0, 0, PRESS_EYEDROPPER},
        {13, 1, 0, 0, PRESS_ZOOM},        {14, 0, 0, 0, PRESS_PAINT},
        {14, 1, 0, 0, PRESS_EYEDROPPER},  {14, 0, 1, 0, PRESS_PAINT},
        {15, 1, 0, 0, PRESS_TEXT},        {16, 0, 0, 0, PRESS_GRADIENT},
        {16, 1, 0, 0, PRESS_EYEDROPPER},  {17, 0, 0, 0, PRESS_PEN_ADD_NODE},
        {17, 0, 1, 0, PRESS_PEN_SELECT_NODE}, {18, 0, 0, 0, PRESS_PEN_SELECT_NODE},
        {19, 1, 0, 0, PRESS_CROP},        {20, 0, 0, 0, PRESS_BUCKET},
        {20, 1, 0, 0, PRESS_EYEDROPPER},  {21, 0, 0, 0, PRESS_WAND},
        {21, 1, 0, 0, PRESS_EYEDROPPER},  {22, 0, 0, 0, PRESS_NONE},
    };
    for (const PressCase& c : cases)
        EXPECT_EQ(ChooseToolPress(c.tool, c.alt, c.control, c.eraseFromUndo), c.expected)
            << c.tool << " alt " << c.alt << " control " << c.control;
}

TEST(ToolDispatch, HandScrollsAgainstTheDragWithinTheRange)
{
    // Dragging left by 30 scrolls right by 30.
    CIntPoint d = ClampedHandScroll(CIntPoint(100, 100), CIntPoint(70, 100), CIntPoint(10, 10),
                                    CIntPoint(200, 200));
    EXPECT_EQ(d.x, 30);
    EXPECT_EQ(d.y, 0);
    // Beyond the range the change stops at its ends.
    d = ClampedHandScroll(CIntPoint(100, 100), CIntPoint(0, 150), CIntPoint(180, 20),
                          CIntPoint(200, 200));
    EXPECT_EQ(d.x, 20);
    EXPECT_EQ(d.y, -20);
    // No scrollable range: no change.
    d = ClampedHandScroll(CIntPoint(100, 100), CIntPoint(50, 50), CIntPoint(0, 0),
                          CIntPoint(0, 0));
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
}

} // namespace
