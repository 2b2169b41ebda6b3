#include "kiln/tools/input_rules.h"

#include <gtest/gtest.h>

#include "kiln/resources/command_ids.h"
#include "kiln/tools/tool_dispatch.h"

namespace
{

TEST(StylusEraser, TurnsOnOnlyOverTheBrushAndStaysWhenTheEndCannotBeTold)
{
    struct Case
    {
        int inverted, tool, before, after;
    } cases[] = {
        {1, TOOLNO_BRUSH, 0, 1},  {1, TOOLNO_BRUSH, 1, 1},  {1, TOOLNO_ERASER, 0, 0},
        {1, TOOLNO_ERASER, 1, 0}, {0, TOOLNO_BRUSH, 1, 0},  {0, TOOLNO_ERASER, 1, 0},
        {-1, TOOLNO_BRUSH, 1, 1}, {-1, TOOLNO_BRUSH, 0, 0}, {-1, TOOLNO_SELECT, 1, 1},
        {1, TOOLNO_SELECT, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StylusEraserAfter(c.inverted, c.tool, c.before), c.after)
            << c.inverted << " " << c.tool << " " << c.before;
}

TEST(ObjectMenu, ItemsAreTheStringsInTheirOrderWithTwoSeparatorsAndPropertiesAsDefault)
{
    const int expected[OBJECT_MENU_ITEM_COUNT] = {3800, 3801, 3802, 3803, 0,   3804,
                                                  3805, 3806, 3807, 0,    3808};
    for (int i = 0; i < OBJECT_MENU_ITEM_COUNT; ++i)
        EXPECT_EQ(OBJECT_MENU_ITEMS[i], expected[i]) << i;
    EXPECT_EQ(ObjectMenuDefaultItem(), 3808);
}

TEST(ObjectMenu, EachIdGoesToItsMenuCommand)
{
    struct Case
    {
        int id;
        ObjectMenuRoute route;
        int command;
    } cases[] = {
        {3800, OBJECT_MENU_EDIT, 10154},       {3801, OBJECT_MENU_EDIT, 10155},
        {3802, OBJECT_MENU_DELETE, 0},         {3803, OBJECT_MENU_EDIT, 10159},
        {3804, OBJECT_MENU_MODIFY, 11051},     {3805, OBJECT_MENU_MODIFY, 11101},
        {3806, OBJECT_MENU_MODIFY, 11102},     {3807, OBJECT_MENU_MODIFY, 11153},
        {3808, OBJECT_MENU_PROPERTIES, 0},     {3799, OBJECT_MENU_UNKNOWN, 0},
        {3809, OBJECT_MENU_UNKNOWN, 0},        {0, OBJECT_MENU_UNKNOWN, 0},
        {10154, OBJECT_MENU_UNKNOWN, 0},
    };
    for (const Case& c : cases)
    {
        int command = -1;
        EXPECT_EQ(RouteObjectMenuCommand(c.id, &command), c.route) << c.id;
        EXPECT_EQ(command, c.command) << c.id;
    }
    EXPECT_EQ(ID_EDIT_CUT, 10154);
    EXPECT_EQ(ID_MODIFY_ROTATE_ARBITRARY, 11153);
}

TEST(MdiArrange, OnlyShiftWithF4OrF5)
{
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F4, 1), MDI_ARRANGE_TILE);
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F5, 1), MDI_ARRANGE_CASCADE);
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F4, 0), MDI_ARRANGE_NONE);
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F5, 0), MDI_ARRANGE_NONE);
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F1 + 5, 1), MDI_ARRANGE_NONE); // F6
    EXPECT_EQ(MdiArrangeForKey(TOOLKEY_F1 + 2, 1), MDI_ARRANGE_NONE); // F3
}

TEST(KeyHelpState, ControlBeforeShiftBeforeAlt)
{
    struct Case
    {
        int control, shift, alt, state;
    } cases[] = {
        {0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}, {0, 0, 1, 4},
        {1, 1, 1, 2}, {0, 1, 1, 3}, {1, 0, 1, 2}, {1, 1, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyHelpState(c.control, c.shift, c.alt), c.state)
            << c.control << c.shift << c.alt;
}

} // namespace
