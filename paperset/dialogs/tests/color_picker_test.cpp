// The colour picker pop-up on the headless screen: its grid of cells in their colours, a click
// on a cell handing that colour to the owner, the ways it closes without a colour, the moving
// highlight and "More..." changing the cell last under the pointer through the colour dialog.
#include "paperset/dialogs/color_picker.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class CTableSource : public IPickerColorSource {
public:
    CTableSource()
    {
        for (int i = 0; i < 28; ++i)
            m_colors[i] = RGB(9 * i, 255 - 9 * i, (i * 37) % 256);
    }
    COLORREF GetPickerColor(int index) override { return index >= 0 && index < 28 ? m_colors[index] : 0; }
    void SetPickerColor(int index, COLORREF colour) override
    {
        if (index >= 0 && index < 28)
            m_colors[index] = colour;
    }
    COLORREF m_colors[28];
};

// What the owner saw when the picker closed.
struct CloseRecord {
    int calls = 0;
    int picked = -1;
    COLORREF* target = nullptr;
};

CColorPicker* g_openPicker = nullptr;
CloseRecord g_closed;

// The owner's side: read the flag, hide, destroy and delete the picker.
void OnPickerClosed(COLORREF* target)
{
    ++g_closed.calls;
    g_closed.target = target;
    CColorPicker* picker = g_openPicker;
    g_openPicker = nullptr;
    if (!picker)
        return;
    g_closed.picked = picker->m_picked;
    picker->ShowWindow(SW_HIDE);
    picker->DestroyWindow();
    delete picker;
}

constexpr COLORREF UNTOUCHED = RGB(1, 2, 3);

class ColorPickerTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("color-picker-test");
        m_parent = new CFrameWnd;
        ASSERT_TRUE(m_parent->Create(NULL, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        g_closed = CloseRecord();
        m_chosen = UNTOUCHED;
        w32::HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        if (g_openPicker)
        {
            g_openPicker->DestroyWindow();
            delete g_openPicker;
            g_openPicker = nullptr;
        }
        if (::IsWindow(m_parent->m_hWnd))
            m_parent->DestroyWindow();
        w32::HarnessPumpUntilIdle();
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Opens the picker as the text style bar does: a pop-up of 125 x 74 at (50, 60).
    BOOL Open(bool setup = true)
    {
        g_openPicker = new CColorPicker;
        g_openPicker->SetColorSource(&m_source);
        if (setup)
            g_openPicker->Setup(CDoubleRect(4, 7, 17, 17), 1, OnPickerClosed, &m_chosen);
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW));
        BOOL made = g_openPicker->CreateEx(WS_EX_TOPMOST | WS_EX_NOPARENTNOTIFY, cls, "",
                                           WS_POPUP | WS_VISIBLE | WS_DLGFRAME, 50, 60, 125, 74,
                                           m_parent->GetSafeHwnd(), 0);
        if (!made)
        {
            delete g_openPicker;
            g_openPicker = nullptr;
        }
        w32::HarnessPumpUntilIdle();
        return made;
    }

    // A point of the picker's client area on the screen.
    CPoint Screen(int x, int y)
    {
        CPoint p(x, y);
        g_openPicker->ClientToScreen(&p);
        return p;
    }
    CPoint CellCentre(int i) { return Screen((i % 7) * 17 + 8, (i / 7) * 17 + 8); }
    COLORREF PixelAt(CPoint p) { return w32::HarnessScreenPixel(p.x, p.y) & 0xFFFFFF; }

    std::unique_ptr<CWinApp> m_app;
    CFrameWnd* m_parent = nullptr;
    CTableSource m_source;
    COLORREF m_chosen;
};

TEST_F(ColorPickerTest, ShowsItsCellsInTheirColoursWithMoreBelow)
{
    ASSERT_TRUE(Open());
    CColorPicker* picker = g_openPicker;
    EXPECT_EQ(picker->m_cellCount, 28);
    EXPECT_EQ(picker->m_rows, 4);
    EXPECT_EQ(picker->m_columns, 7);
    CRect window;
    picker->GetWindowRect(&window);
    // 20 pixels more than asked for, for "More...".
    EXPECT_EQ(window, CRect(50, 60, 175, 154));
    for (int i = 0; i < 28; ++i)
    {
        CWnd* cell = picker->GetDlgItem(6000 + i);
        ASSERT_NE(cell, nullptr) << i;
        CRect r;
        cell->GetWindowRect(&r);
        picker->ScreenToClient(&r);
        EXPECT_EQ(r, CRect((i % 7) * 17, (i / 7) * 17, (i % 7) * 17 + 17, (i / 7) * 17 + 17)) << i;
        EXPECT_EQ(PixelAt(CellCentre(i)), m_source.m_colors[i]) << i;
        // The black outline just inside the sunken frame.
        EXPECT_EQ(PixelAt(Screen((i % 7) * 17 + 1, (i / 7) * 17 + 8)), RGB(0, 0, 0)) << i;
    }
    CRect more;
    picker->m_moreButton.GetWindowRect(&more);
    picker->ScreenToClient(&more);
    EXPECT_EQ(more, CRect(0, 68, 121, 88));
    EXPECT_EQ(picker->m_moreButton.GetDlgCtrlID(), 1146);
    // The pop-up has the keyboard and the mouse.
    EXPECT_EQ(::GetFocus(), picker->GetSafeHwnd());
    EXPECT_EQ(::GetCapture(), picker->GetSafeHwnd());
}

TEST_F(ColorPickerTest, AClickOnACellHandsItsColourToTheOwner)
{
    for (int cell : {0, 8, 20, 27})
    {
        g_closed = CloseRecord();
        m_chosen = UNTOUCHED;
        ASSERT_TRUE(Open());
        CPoint p = CellCentre(cell);
        w32::HarnessMouseMove(p.x, p.y);
        w32::HarnessClick(p.x, p.y);
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(g_closed.calls, 1) << cell;
        EXPECT_EQ(g_closed.picked, 1) << cell;
        EXPECT_EQ(g_closed.target, &m_chosen);
        EXPECT_EQ(m_chosen, m_source.m_colors[cell]) << cell;
        EXPECT_EQ(g_openPicker, nullptr);
        EXPECT_EQ(::GetCapture(), HWND(NULL));
    }
}

TEST_F(ColorPickerTest, ClosesWithoutAColourOnAClickAwayARightClickOrAKey)
{
    enum Way { CLICK_AWAY, RIGHT_CLICK, ESCAPE, LETTER };
    for (Way way : {CLICK_AWAY, RIGHT_CLICK, ESCAPE, LETTER})
    {
        g_closed = CloseRecord();
        m_chosen = UNTOUCHED;
        ASSERT_TRUE(Open());
        CPoint cell = CellCentre(3);
        switch (way)
        {
        case CLICK_AWAY: w32::HarnessClick(300, 250); break;
        case RIGHT_CLICK: w32::HarnessClick(cell.x, cell.y, 1); break;
        case ESCAPE: w32::HarnessKeyPress(VK_ESCAPE); break;
        case LETTER: w32::HarnessTypeText("a"); break;
        }
        w32::HarnessPumpUntilIdle();
        EXPECT_EQ(g_closed.calls, 1) << way;
        EXPECT_EQ(g_closed.picked, 0) << way;
        EXPECT_EQ(m_chosen, UNTOUCHED) << way;
        EXPECT_EQ(g_openPicker, nullptr) << way;
    }
}

TEST_F(ColorPickerTest, MovingOverTheCellsMovesTheHighlight)
{
    ASSERT_TRUE(Open());
    CColorPicker* picker = g_openPicker;
    // The outline ring just inside the cell: black outline at (1, y) when not highlighted.
    auto ring = [&](int i) { return PixelAt(Screen((i % 7) * 17 + 1, (i / 7) * 17 + 8)); };
    CPoint p = CellCentre(2);
    w32::HarnessMouseMove(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(picker->m_hotCell, 2);
    EXPECT_EQ(ring(2), RGB(255, 255, 255));
    // Moving within the cell keeps it highlighted.
    w32::HarnessMouseMove(p.x + 2, p.y + 1);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(ring(2), RGB(255, 255, 255));
    p = CellCentre(9);
    w32::HarnessMouseMove(p.x, p.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(picker->m_hotCell, 9);
    EXPECT_EQ(ring(2), RGB(0, 0, 0));
    EXPECT_EQ(ring(9), RGB(255, 255, 255));
    // Over "More..." nothing changes.
    CPoint more = Screen(60, 78);
    w32::HarnessMouseMove(more.x, more.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(picker->m_hotCell, 9);
    EXPECT_EQ(g_closed.calls, 0);
}

TEST_F(ColorPickerTest, MoreChangesTheCellLastUnderThePointer)
{
    ASSERT_TRUE(Open());
    COLORREF before[28];
    std::copy(std::begin(m_source.m_colors), std::end(m_source.m_colors), before);
    std::vector<COLORREF> customShown;
    DWORD flags = 0;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            flags = 1;
            w32test::RunSteps({[h] { w32::HarnessTypeIntoItem(h, COLOR_RED, "10"); },
                               [h] { w32::HarnessTypeIntoItem(h, COLOR_GREEN, "20"); },
                               [h] { w32::HarnessTypeIntoItem(h, COLOR_BLUE, "30"); },
                               [h] { w32::HarnessPressOk(h); }});
        });
    CPoint cell = CellCentre(21);
    w32::HarnessMouseMove(cell.x, cell.y);
    CPoint more = Screen(60, 78);
    w32::HarnessMouseMove(more.x, more.y);
    w32::HarnessClick(more.x, more.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(flags, 1u) << "the colour dialog opened";
    ASSERT_NE(g_openPicker, nullptr) << "the pop-up stays open";
    EXPECT_EQ(g_closed.calls, 0);
    EXPECT_EQ(m_source.m_colors[21], RGB(10, 20, 30));
    for (int i = 0; i < 28; ++i)
    {
        if (i != 21)
        {
            EXPECT_EQ(m_source.m_colors[i], before[i]) << i;
        }
    }
    EXPECT_EQ(PixelAt(CellCentre(21)), RGB(10, 20, 30));
    EXPECT_EQ(g_openPicker->m_hotCell, -1);
    EXPECT_EQ(::GetCapture(), g_openPicker->GetSafeHwnd());
    EXPECT_EQ(m_chosen, UNTOUCHED);

    // The new colour is picked like any other.
    w32::HarnessMouseMove(cell.x, cell.y);
    w32::HarnessClick(cell.x, cell.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(g_closed.picked, 1);
    EXPECT_EQ(m_chosen, RGB(10, 20, 30));
}

TEST_F(ColorPickerTest, MoreCancelledOrBeforeAnyCellChangesNothing)
{
    ASSERT_TRUE(Open());
    COLORREF before[28];
    std::copy(std::begin(m_source.m_colors), std::end(m_source.m_colors), before);
    // The dialog, when it opens, is cancelled after a change.
    int opened = 0;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            ++opened;
            w32test::RunSteps({[h] { w32::HarnessTypeIntoItem(h, COLOR_RED, "10"); },
                               [h] { ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0); }});
        });
    // Before the pointer crossed a cell no dialog opens.
    CPoint more = Screen(60, 78);
    w32::HarnessMouseMove(more.x, more.y);
    w32::HarnessClick(more.x, more.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(opened, 0);
    ASSERT_NE(g_openPicker, nullptr);
    EXPECT_EQ(::GetCapture(), g_openPicker->GetSafeHwnd());

    // Cancel keeps every cell and forgets the highlighted one. (Clicked elsewhere on the
    // button, so that the second click is no double click.)
    CPoint cell = CellCentre(5);
    w32::HarnessMouseMove(cell.x, cell.y);
    more = Screen(20, 80);
    w32::HarnessMouseMove(more.x, more.y);
    w32::HarnessClick(more.x, more.y);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(g_openPicker, nullptr);
    EXPECT_EQ(g_openPicker->m_hotCell, -1);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(m_source.m_colors[i], before[i]) << i;
}

TEST_F(ColorPickerTest, CreationFailsWithoutAGrid)
{
    EXPECT_FALSE(Open(false));
    // A grid with no columns fails too, instead of dividing by none.
    g_openPicker = new CColorPicker;
    g_openPicker->Setup(CDoubleRect(4, 0, 125, 74), 0, OnPickerClosed, &m_chosen);
    EXPECT_FALSE(g_openPicker->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 125, 74,
                                        m_parent->GetSafeHwnd(), 0));
    delete g_openPicker;
    g_openPicker = nullptr;
    EXPECT_EQ(g_closed.calls, 0);
}

TEST_F(ColorPickerTest, ShareOfTheAreaWhenCellsAreNotFixed)
{
    CColorPicker picker;
    picker.Setup(CDoubleRect(4, 7, 125, 74), 0, OnPickerClosed, &m_chosen);
    EXPECT_DOUBLE_EQ(picker.m_cellRect.Width(), 17.0);
    EXPECT_DOUBLE_EQ(picker.m_cellRect.Height(), 17.0);
    EXPECT_EQ(picker.m_hotCell, -1);
}

} // namespace

namespace
{

TEST_F(ColorPickerTest, APopupIsKeptInsideItsOwnerFivePixelsFromTheEdges)
{
    CRect bounds;
    m_parent->GetWindowRect(&bounds);
    m_parent->ScreenToClient(&bounds);
    const int L = bounds.left, T = bounds.top, R = bounds.right, B = bounds.bottom;
    const struct
    {
        const char* name;
        CRect wanted;
        CRect expected;
    } cases[] = {
        {"inside stays", CRect(20, 20, 145, 94), CRect(20, 20, 145, 94)},
        // Past the left or top edge: it starts 5 pixels inside, and its far edge moves along.
        {"left", CRect(L - 10, 20, L + 115, 94), CRect(L + 5, 20, L + 130, 94)},
        {"top", CRect(20, T - 10, 145, T + 64), CRect(20, T + 5, 145, T + 79)},
        // Past the right or bottom edge: it ends 5 pixels inside, keeping its size.
        {"right", CRect(R - 100, 20, R + 25, 94), CRect(R - 130, 20, R - 5, 94)},
        {"bottom", CRect(20, B - 30, 145, B + 44), CRect(20, B - 79, 145, B - 5)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRect got = ClampPopupRect(m_parent, c.wanted.left, c.wanted.top, c.wanted.right, c.wanted.bottom);
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
