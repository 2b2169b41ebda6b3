// The shell's plain values: key numbers, the memory budget, the display palette, path quotes,
// and the busy cursor's nesting over the cursor table.
#include <gtest/gtest.h>

#include "kiln/app/cursors.h"
#include "kiln/app/key_tables.h"
#include "kiln/app/startup_values.h"

namespace
{

struct KeyCase
{
    WPARAM m_key;
    KeyCode m_code;
};

TEST(KeyTables, VirtualKeysMapToTheirNumbers)
{
    const KeyCase cases[] = {
        {VK_TAB, 0},        {'A', 1},          {'Z', 26},        {VK_OEM_MINUS, 27},
        {VK_SUBTRACT, 27},  {VK_LEFT, 28},     {VK_RIGHT, 29},   {VK_OEM_PLUS, 30},
        {VK_ADD, 30},       {VK_HOME, 31},     {VK_RETURN, 32},  {VK_END, 33},
        {VK_BACK, 34},      {VK_ESCAPE, 35},   {VK_UP, 36},      {VK_DOWN, 37},
        {VK_SPACE, 38},     {VK_DELETE, 39},   {'1', 41},        {'9', 49},
        {'0', 50},          {VK_NUMPAD1, 41},  {VK_NUMPAD9, 49}, {VK_NUMPAD0, 50},
        {VK_F1, 51},        {VK_F10, 60},      {VK_F13, 63},     {VK_F15, 65},
        {VK_SHIFT, 40},     {VK_F15 + 1, 40},  {'@', 40},        {'[', 40},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(TranslateVirtualKey(c.m_key), c.m_code) << "virtual key " << c.m_key;
}

TEST(KeyTables, CharactersMapToTheirNumbersAndKeepTheByte)
{
    const KeyCase cases[] = {{8, 34}, {9, 0}, {13, 32}, {27, 35}, {'a', 40}, {' ', 40}};
    for (const KeyCase& c : cases)
    {
        KeyCode code = -1;
        int ch = 0;
        TranslateCharKey(c.m_key, &code, &ch);
        EXPECT_EQ(code, c.m_code) << "character " << c.m_key;
        EXPECT_EQ(ch, static_cast<int>(c.m_key));
    }
    KeyCode code = -1;
    int ch = 0;
    TranslateCharKey(0xE9, &code, &ch);
    EXPECT_EQ(ch, -23); // a signed byte
}

TEST(StartupValues, MemoryBudgetKeepsAQuarterAndAtLeast4096KB)
{
    const struct
    {
        long m_total;
        long m_budget;
    } cases[] = {{5460, 1364}, {5000, 904}, {16384, 12288}, {1048576, 786432}, {0, -4096}};
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMemoryBudgetKB(c.m_total), c.m_budget) << c.m_total;
    EXPECT_GE(ComputeMemoryBudgetKB(5460), MINIMUM_BUDGET_KB);
    EXPECT_LT(ComputeMemoryBudgetKB(5000), MINIMUM_BUDGET_KB);
}

TEST(StartupValues, DisplayPaletteIsTheColourCubeThenWhite)
{
    PALETTEENTRY e[256] = {};
    FillDisplayPaletteEntries(e);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
            {
                const PALETTEENTRY& p = e[i * 36 + j * 6 + k];
                ASSERT_EQ(p.peRed, k * 51);
                ASSERT_EQ(p.peGreen, j * 51);
                ASSERT_EQ(p.peBlue, i * 51);
            }
    for (int n = 216; n < 256; ++n)
        EXPECT_TRUE(e[n].peRed == 255 && e[n].peGreen == 255 && e[n].peBlue == 255) << n;
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(e[n].peFlags, PC_NOCOLLAPSE) << n;
}

TEST(StartupValues, PathQuotesAreDroppedOnceAtEachEnd)
{
    const struct
    {
        const char* m_in;
        const char* m_out;
    } cases[] = {{"\"/tmp/a b.lrg\"", "/tmp/a b.lrg"}, {"/tmp/a.lrg", "/tmp/a.lrg"},
                 {"\"/tmp/a.lrg", "/tmp/a.lrg"},     {"\"\"x\"\"", "\"x\""},
                 {"\"", ""},                         {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(StripPathQuotes(c.m_in), c.m_out) << c.m_in;
    EXPECT_EQ(StripPathQuotes(nullptr), "");
    EXPECT_EQ(MakeClassName("Kiln", ":Frame"), "Kiln:Frame");
}

class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCursorState();
        LoadCursors();
    }
    void TearDown() override { ResetCursorState(); }
};

TEST_F(CursorTest, SystemCursorsLoadAndSharedResourcesShareOneHandle)
{
    EXPECT_EQ(GetCursorHandle(1), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(GetCursorHandle(2), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(GetCursorHandle(20), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(GetCursorHandle(41), LoadCursorA(nullptr, IDC_SIZENWSE));
    EXPECT_NE(GetCursorHandle(1), nullptr);
    EXPECT_EQ(GetCursorHandle(15), GetCursorHandle(21));
    EXPECT_EQ(GetCursorHandle(15), GetCursorHandle(28));
    EXPECT_EQ(GetCursorHandle(15), GetCursorHandle(29));
    EXPECT_EQ(GetCursorHandle(0), nullptr);
    EXPECT_EQ(GetCursorHandle(43), nullptr);
}

TEST_F(CursorTest, NestedBusyPeriodsGiveBackTheCursorChosenBefore)
{
    SetCursorById(2);
    PushBusyCursor();
    EXPECT_EQ(GetCursor(), GetCursorHandle(20));
    PushBusyCursor();
    EXPECT_EQ(GetBusyDepth(), 2);
    SetCursorById(41); // shown, not remembered
    EXPECT_EQ(GetCursor(), GetCursorHandle(41));
    EXPECT_EQ(GetCurrentCursorId(), 2);
    PopBusyCursor();
    EXPECT_EQ(GetCursor(), GetCursorHandle(41)); // still inside the outer period
    PopBusyCursor();
    EXPECT_EQ(GetBusyDepth(), 0);
    EXPECT_EQ(GetCursor(), GetCursorHandle(2));
    EXPECT_EQ(GetCurrentCursorId(), 2);
}

TEST_F(CursorTest, DisabledChangesFreezeCursorAndDepth)
{
    SetCursorById(1);
    EnableCursorChanges(0);
    PushBusyCursor();
    EXPECT_EQ(GetBusyDepth(), 0);
    SetCursorById(2);
    EXPECT_EQ(GetCursor(), GetCursorHandle(1));
    EXPECT_EQ(GetCurrentCursorId(), 1);
    PopBusyCursor();
    EXPECT_EQ(GetBusyDepth(), 0);
    EnableCursorChanges(1);
    SetCursorById(2);
    EXPECT_EQ(GetCursor(), GetCursorHandle(2));
}

} // namespace
