// The View menu's zoom enabling and the Effects menu's enabling rules.
#include "kiln/app/view_menu.h"

#include "kiln/app/document_window.h"

#include <gtest/gtest.h>

namespace
{

int EnabledZoomInItems(int side)
{
    int count = 0;
    for (int i = 0; i <= MAX_ZOOM_STEP; ++i)
        if (IsZoomInItemEnabled(doc_view::MaxZoomForSide(side), i))
            ++count;
    return count;
}

TEST(ViewMenu, ZoomInItemsFollowMaxZoomIn)
{
    struct Case
    {
        int side, enabled;
    } cases[] = {{40000, 0}, {5000, 3}, {20000, 1}, {100, 7}, {32767, 1}, {8191, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(EnabledZoomInItems(c.side), c.enabled) << c.side;
    // Only the leading items: 5,000 px gives " 1 : 1", " 2 : 1" and " 4 : 1".
    const int rc = doc_view::MaxZoomForSide(5000);
    EXPECT_TRUE(IsZoomInItemEnabled(rc, 2));
    EXPECT_FALSE(IsZoomInItemEnabled(rc, 3));
}

TEST(ViewMenu, EffectsPopupPosition)
{
    EXPECT_EQ(GetEffectsMenuPosition(9), 5);
    EXPECT_EQ(GetEffectsMenuPosition(10), 6);
}

CEffectsMenuState DocumentState(int kiln)
{
    CEffectsMenuState s;
    s.hasDocument = true;
    s.colorMode = 0;
    s.selectedObjects = 1;
    s.kilnMode = kiln;
    s.itemCount = 8;     // the last-filter item and seven categories
    s.categoryCount = 7;
    s.builtInCount = 4;  // the last three are plug-in categories
    s.hasLastFilter = true;
    s.lastFilterBuiltIn = true;
    s.lastFilterCommand = 12001;
    return s;
}

TEST(EffectsMenu, KilnModeGreysThePlugInCategories)
{
    const int directExpected[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const int kilnExpected[8] = {1, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(EffectsItemState(DocumentState(0), i), directExpected[i]) << i;
        EXPECT_EQ(EffectsItemState(DocumentState(1), i), kilnExpected[i]) << i;
    }
}

TEST(EffectsMenu, LastFilterItem)
{
    struct Case
    {
        const char* name;
        int kiln;
        bool has, builtIn;
        int command;
        int expected;
    } cases[] = {
        {"built-in filter ran", 1, true, true, 12001, 1},
        {"plug-in in Kiln mode", 1, true, false, 12001, 0},
        {"plug-in in Direct mode", 0, true, false, 12001, 1},
        {"no command yet", 0, true, true, EFFECTS_LAST_PLUG_IN_UNSET, 0},
        {"nothing ran", 0, false, false, 12001, 0},
    };
    for (const Case& c : cases)
    {
        CEffectsMenuState s = DocumentState(c.kiln);
        s.hasLastFilter = c.has;
        s.lastFilterBuiltIn = c.builtIn;
        s.lastFilterCommand = c.command;
        EXPECT_EQ(EffectsItemState(s, 0), c.expected) << c.name;
    }
}

TEST(EffectsMenu, NothingWithoutASuitableDocument)
{
    CEffectsMenuState s = DocumentState(0);
    s.colorMode = 9;
    EXPECT_EQ(EffectsItemState(s, 1), 0);
    s = DocumentState(0);
    s.selectedObjects = 0;
    EXPECT_EQ(EffectsItemState(s, 1), 0);
    s = DocumentState(0);
    s.hasDocument = false;
    EXPECT_EQ(EffectsItemState(s, 1), 0);
}

} // namespace
