// The row-list layout the Objects and Channels palettes stand on: row rectangles below the
// header, the rows considered, cell hits where cells overlap the next row, the snapped height
// and the two cursors, with a list of the Channels palette's geometry.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/palettes/row_list_palette.h"
#include "kiln/testing/palette_host.h"
#include "kiln/ui/controls.h"

namespace
{

constexpr int LIST_CURSOR_SIZE_CORNER = 41;

class CTestRowList final : public CRowListPalette
{
public:
    CTestRowList()
        : CRowListPalette(0, PalettePlace(), CIntPoint(210, 128),
                          RowListGeometry{52, 19, 18, 30, 22})
    {
    }

    void UpdateScrollBar() override {}
    using CRowListPalette::GetRowListCursor;
    using CRowListPalette::HitCell;
    using CRowListPalette::SnapRowHeight;

    bool m_listed = true;
    int m_count = 0;
    int m_first = 0;

protected:
    bool GetListRows(int* count, int* first) const override
    {
        if (!m_listed)
            return false;
        *count = m_count;
        *first = m_first;
        return true;
    }
    void SetFirstListRow(int row) override { m_first = row; }
    void DrawList(const CIntRect&) override {}
    void InvalidateList() override {}
};

class RowListPaletteTest : public kiln_test::CPaletteHostTest
{
};

TEST_F(RowListPaletteTest, RowsSitBelowTheHeaderAtTheirPitchLeftOfTheScrollBar)
{
    CTestRowList list;
    const CIntRect first = list.GetRowRect(0);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 53);
    EXPECT_EQ(first.right, 194);
    EXPECT_EQ(first.bottom, 71);
    const CIntRect third = list.GetRowRect(2);
    EXPECT_EQ(third.top, 91);
    EXPECT_EQ(third.bottom, 109);
}

TEST_F(RowListPaletteTest, TheConsideredRowsAreTwoMoreThanFitAndNoMoreThanAreLeft)
{
    CTestRowList list;
    list.m_count = 10;
    list.m_first = 3;
    EXPECT_EQ(list.GetConsideredRowCount(), 6);  // (128 - 52) / 18 + 2
    list.m_count = 5;
    EXPECT_EQ(list.GetConsideredRowCount(), 2);
    list.m_first = 7;
    EXPECT_EQ(list.GetConsideredRowCount(), 0);
    list.m_listed = false;
    EXPECT_EQ(list.GetConsideredRowCount(), 0);
}

TEST_F(RowListPaletteTest, ACellTallerThanItsRowGoesToTheUpperRow)
{
    CTestRowList list;
    list.m_count = 10;
    list.m_first = 3;
    EXPECT_EQ(list.HitCell(CIntPoint(140, 53), 138), 3);
    EXPECT_EQ(list.HitCell(CIntPoint(140, 74), 138), 3);  // row 1 starts at 72
    EXPECT_EQ(list.HitCell(CIntPoint(140, 75), 138), 4);
    EXPECT_EQ(list.HitCell(CIntPoint(167, 60), 138), 3);
    EXPECT_EQ(list.HitCell(CIntPoint(168, 60), 138), -1);
    EXPECT_EQ(list.HitCell(CIntPoint(137, 60), 138), -1);
    EXPECT_EQ(list.HitCell(CIntPoint(140, 52), 138), -1);
    list.m_listed = false;
    EXPECT_EQ(list.HitCell(CIntPoint(140, 60), 138), -1);
}

TEST_F(RowListPaletteTest, TheHeightSnapsUpToWholeRowsWithAMinimum)
{
    struct Case
    {
        int height;
        int pitch;
        int minimumRows;
        int snapped;
    };
    const Case cases[] = {
        {100, 19, 3, 109},  // 48 above the header: 3 rows
        {140, 19, 3, 147},  // 88: 5 rows
        {40, 19, 3, 109},   // folded into the header: the minimum
        {71, 19, 3, 109},
        {100, 39, 2, 130},  // 48: 2 rows, the minimum
        {208, 39, 2, 208},  // 4 rows exactly
    };
    for (const Case& c : cases)
    {
        const CIntPoint snapped =
            CTestRowList::SnapRowHeight(CIntPoint(210, c.height), 52, c.pitch, c.minimumRows);
        EXPECT_EQ(snapped.x, 210) << c.height;
        EXPECT_EQ(snapped.y, c.snapped) << c.height;
    }
}

TEST_F(RowListPaletteTest, TheHandCoversTheCountedRowsAndTheCornerSizes)
{
    CTestRowList list;
    const CIntRect corner(195, 112, 210, 128);
    CIntRect rect;
    CursorId cursor = 0;
    ASSERT_EQ(list.GetRowListCursor(CIntPoint(10, 60), 2, corner, &rect, &cursor), 1);
    EXPECT_EQ(cursor, CURSOR_POINTING_HAND);
    EXPECT_EQ(rect.top, 53);
    EXPECT_EQ(rect.bottom, 91);
    EXPECT_EQ(rect.right, 194);
    EXPECT_EQ(list.GetRowListCursor(CIntPoint(10, 92), 2, corner, &rect, &cursor), 0);
    cursor = 0;
    ASSERT_EQ(list.GetRowListCursor(CIntPoint(200, 120), 2, corner, nullptr, &cursor), 1);
    EXPECT_EQ(cursor, LIST_CURSOR_SIZE_CORNER);
    EXPECT_EQ(list.GetRowListCursor(CIntPoint(100, 20), 2, corner, &rect, &cursor), 0);
    EXPECT_EQ(list.GetRowListCursor(CIntPoint(10, 60), 0, corner, &rect, &cursor), 0);
}

} // namespace
