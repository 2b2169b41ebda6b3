// The Border page on the headless screen, in an object sheet of its own: what it shows when it
// opens, clicks on the preview's sides, the style list, the colour combo and the presets
// changing the edited object's border, the margin lists changing its margins; the colour combo's
// named swatches, the style list's sample lines and labels, the preview's hit test, and the
// hover-beep window's capture.
#include "paperset/dialogs/border_page.h"
#include "paperset/model/attributes.h"
#include "paperset/model/model_host.h"
#include "paperset/model/shapes.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace w32;

namespace
{

// The screen the previews draw for: 96 pixels an inch, nothing printed.
class CPreviewHost : public CModelHost
{
public:
    CSize GetScreenResolution() override { return CSize(96, 96); }
    CSize GetDeviceResolution() override { return CSize(96, 96); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return "."; }
    CString GetMissingPicturePath() override { return "./notavail.wmf"; }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
};

class BorderPageTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("border-page-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        SetModelHost(&m_host);
        m_object.SetBounds(CDoubleRect(0, 0, 2, 1));
    }
    void TearDown() override
    {
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Runs the page in a sheet of its own; the script gets the page and then presses OK.
    void RunPage(CBorderPage& page, const std::function<void(CBorderPage&)>& script)
    {
        CObjectSheet sheet("Border");
        sheet.AddPage(&page);
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                HarnessPumpUntilIdle();
                script(page);
                HarnessPumpUntilIdle();
                HarnessClickItem(d.m_hwnd, IDOK);
            });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }

    void Run(const std::function<void(CBorderPage&)>& script)
    {
        CBorderPage page(&m_object);
        RunPage(page, script);
    }

    // A click on the preview at a point of its client area, Shift held when asked.
    static void ClickPreview(CBorderPage& page, int x, int y, bool shift = false)
    {
        CPoint at(x, y);
        page.m_borderPreview.ClientToScreen(&at);
        if (shift)
            HarnessKeyDown(VK_SHIFT);
        HarnessClick(at.x, at.y);
        if (shift)
            HarnessKeyUp(VK_SHIFT);
        HarnessPumpUntilIdle();
    }

    static void ClickStyle(CBorderPage& page, int item)
    {
        CRect r;
        page.m_styleList.SetTopIndex(item);
        HarnessPumpUntilIdle();
        page.m_styleList.GetItemRect(item, &r);
        CPoint at = r.CenterPoint();
        page.m_styleList.ClientToScreen(&at);
        HarnessClick(at.x, at.y);
        HarnessPumpUntilIdle();
    }

    // Moves the colour combo's selection by the arrow keys, as a user does.
    static void StepColor(CBorderPage& page, int steps)
    {
        page.m_colorCombo.SetFocus();
        HarnessPumpUntilIdle();
        HarnessKeyPress(steps > 0 ? VK_DOWN : VK_UP, steps > 0 ? steps : -steps);
        HarnessPumpUntilIdle();
    }

    static CRect PreviewClient(CBorderPage& page)
    {
        CRect client;
        page.m_borderPreview.GetClientRect(&client);
        return client;
    }

    std::unique_ptr<CWinApp> m_app;
    CPreviewHost m_host;
    CRectangle m_object;
};

TEST_F(BorderPageTest, TheDynamicallyMadePageIsAnEditPageOnTemplate114)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CBorderPage)->CreateObject());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CEditPage)));
    CBorderPage* page = static_cast<CBorderPage*>(made.get());
    EXPECT_EQ(page->m_borderPreview.m_object, nullptr);
    // Without an object the page still opens, and its controls change nothing.
    RunPage(*page,
            [&](CBorderPage& p)
            {
                EXPECT_EQ(p.m_colorCombo.GetCount(), 15);
                HarnessClickItem(p.GetSafeHwnd(), IDC_BORDER_PRESET_BOX);
                HarnessPumpUntilIdle();
            });
    CBorderPage withObject(&m_object);
    EXPECT_EQ(withObject.m_borderPreview.m_object, &m_object);
}

TEST_F(BorderPageTest, OpeningFillsTheListsAndFocusesThePresetOfTheBorder)
{
    struct Case
    {
        DWORD m_styles;
        DWORD m_drop;
        UINT m_focused;
    } cases[] = {
        {0xFFFFFFFF, 0, IDC_BORDER_PRESET_NONE},
        {0x03030303, 0, IDC_BORDER_PRESET_BOX},
        {0x03FF03FF, 0, IDC_BORDER_PRESET_BOX},
        {0x01010101, 1, IDC_BORDER_PRESET_DROP},
        {0xFFFFFFFF, 1, IDC_BORDER_PRESET_DROP},
    };
    for (const Case& c : cases)
    {
        CBorder border;
        border.m_edgeStyles = c.m_styles;
        border.m_dropEdge = c.m_drop;
        m_object.SetBorder(border);
        int focused = 0;
        Run([&](CBorderPage&) { focused = ::GetDlgCtrlID(::GetFocus()); });
        EXPECT_EQ(focused, int(c.m_focused)) << std::hex << c.m_styles << " drop " << c.m_drop;
        // Opening changes nothing.
        EXPECT_TRUE(m_object.GetBorder() == border);
    }

    Run(
        [&](CBorderPage& page)
        {
            EXPECT_EQ(page.m_colorBase, 1);
            EXPECT_EQ(page.m_colorCombo.m_firstColor, 1);
            ASSERT_EQ(page.m_colorCombo.GetCount(), 15);
            CString text;
            page.m_colorCombo.GetLBText(0, text);
            EXPECT_EQ(std::string(text), "1");
            page.m_colorCombo.GetLBText(14, text);
            EXPECT_EQ(std::string(text), "15");
            EXPECT_EQ(page.m_colorCombo.GetCurSel(), 1);
            EXPECT_EQ(page.m_styleList.GetCount(), 11);
            EXPECT_EQ(page.m_styleList.GetCurSel(), LB_ERR);
            EXPECT_EQ(page.m_styleList.GetItemHeight(0), 16);
            EXPECT_EQ(page.m_colorCombo.GetItemHeight(0), 16);
            for (CComboBox* margins : {&page.m_marginX, &page.m_marginY})
            {
                ASSERT_EQ(margins->GetCount(), 28);
                margins->GetLBText(0, text);
                EXPECT_EQ(std::string(text), "0 pt");
                margins->GetLBText(27, text);
                EXPECT_EQ(std::string(text), "27 pt");
                EXPECT_FALSE(margins->IsWindowVisible());
            }
            EXPECT_EQ(page.m_none.GetCheck(), 0);
            EXPECT_EQ(page.m_borderPreview.m_left + page.m_borderPreview.m_top +
                          page.m_borderPreview.m_right + page.m_borderPreview.m_bottom,
                      0);
            for (CBitmapButton* preset : {&page.m_noneButton, &page.m_box, &page.m_drop})
            {
                CRect r;
                preset->GetWindowRect(&r);
                EXPECT_EQ(r.Width(), 33);
                EXPECT_EQ(r.Height(), 35);
                EXPECT_NE(preset->m_bitmap.GetSafeHandle(), nullptr);
                EXPECT_NE(preset->m_bitmapFocus.GetSafeHandle(), nullptr);
            }
            // The base's preview and frame are not the page's.
            EXPECT_EQ(page.m_preview.GetSafeHwnd(), nullptr);
        });
}

TEST_F(BorderPageTest, ClicksOnThePreviewsSidesToggleThoseSides)
{
    Run(
        [&](CBorderPage& page)
        {
            ClickStyle(page, 4);
            ASSERT_EQ(page.m_styleList.GetCurSel(), 4);
            // The style alone, with no side chosen, draws no line.
            EXPECT_EQ(m_object.GetBorder().m_edgeStyles, 0xFFFFFFFFu);
            CRect client = PreviewClient(page);
            int midX = client.Width() / 2, midY = client.Height() / 2;

            ClickPreview(page, 3, midY);
            CBorder b = m_object.GetBorder();
            EXPECT_EQ(b.m_edgeStyles, 0x04FFFFFFu);
            EXPECT_EQ(b.m_edgeColors, 0x02020202u);
            EXPECT_EQ(page.m_borderPreview.m_left, 1);

            // Shift adds the top; the colour is the combo's choice plus one.
            StepColor(page, 3);
            ASSERT_EQ(page.m_colorCombo.GetCurSel(), 4);
            ClickPreview(page, midX, 3, true);
            b = m_object.GetBorder();
            EXPECT_EQ(b.m_edgeStyles & 0x00FF0000u, 0x00040000u);
            EXPECT_EQ(b.m_edgeColors & 0x00FF0000u, 0x00050000u);
            EXPECT_EQ(page.m_borderPreview.m_left, 1);
            EXPECT_EQ(page.m_borderPreview.m_top, 1);

            // A click in the middle changes nothing.
            CBorder before = m_object.GetBorder();
            ClickPreview(page, midX, midY);
            EXPECT_TRUE(m_object.GetBorder() == before);
            EXPECT_EQ(page.m_borderPreview.m_top, 1);

            // The bottom without Shift: only it stays chosen; the lines drawn stay.
            ClickPreview(page, midX, client.bottom - 2);
            b = m_object.GetBorder();
            EXPECT_EQ(page.m_borderPreview.m_left + page.m_borderPreview.m_top, 0);
            EXPECT_EQ(page.m_borderPreview.m_bottom, 1);
            EXPECT_EQ(b.m_edgeStyles, 0x0404FF04u);

            // A second click on the bottom takes its line away (after a click elsewhere, so
            // that the two are not one double click).
            ClickPreview(page, midX, midY);
            ClickPreview(page, midX, client.bottom - 2);
            b = m_object.GetBorder();
            EXPECT_EQ(page.m_borderPreview.m_bottom, 0);
            EXPECT_EQ(b.m_edgeStyles & 0xFFu, 0xFFu);
            EXPECT_EQ(b.m_edgeColors & 0xFFu, 0x02u);
        });
}

TEST_F(BorderPageTest, PresetsStyleListAndColourComboMakeTheBorder)
{
    Run(
        [&](CBorderPage& page)
        {
            HWND h = page.GetSafeHwnd();
            // BOX: all four sides, style 0 chosen for a list without choice, colour 2.
            HarnessClickItem(h, IDC_BORDER_PRESET_BOX);
            HarnessPumpUntilIdle();
            CBorder b = m_object.GetBorder();
            EXPECT_EQ(page.m_styleList.GetCurSel(), 0);
            EXPECT_EQ(b.m_edgeStyles, 0x00000000u);
            EXPECT_EQ(b.m_edgeColors, 0x02020202u);
            EXPECT_EQ(b.m_dropEdge, 0u);

            ClickStyle(page, 7);
            EXPECT_EQ(m_object.GetBorder().m_edgeStyles, 0x07070707u);
            // The colour combo: Red is colour 8, item 7; the list keeps its choice.
            StepColor(page, 6);
            EXPECT_EQ(m_object.GetBorder().m_edgeColors, 0x08080808u);
            EXPECT_EQ(page.m_styleList.GetCurSel(), 7);
            EXPECT_EQ(page.m_styleList.GetCount(), 11);

            HarnessClickItem(h, IDC_BORDER_PRESET_DROP);
            HarnessPumpUntilIdle();
            b = m_object.GetBorder();
            EXPECT_EQ(b.m_dropEdge, 1u);
            EXPECT_EQ(b.m_edgeStyles, 0x07070707u);

            // NONE: no lines, no drop, the colours kept, nothing chosen.
            HarnessClickItem(h, IDC_BORDER_PRESET_NONE);
            HarnessPumpUntilIdle();
            b = m_object.GetBorder();
            EXPECT_EQ(b.m_edgeStyles, 0xFFFFFFFFu);
            EXPECT_EQ(b.m_dropEdge, 0u);
            EXPECT_EQ(b.m_edgeColors, 0x08080808u);
            EXPECT_EQ(page.m_none.GetCheck(), 1);
            EXPECT_EQ(page.m_styleList.GetCurSel(), LB_ERR);
            EXPECT_EQ(page.m_borderPreview.m_left + page.m_borderPreview.m_top +
                          page.m_borderPreview.m_right + page.m_borderPreview.m_bottom,
                      0);

            // While "None" is checked a colour changes nothing.
            StepColor(page, -2);
            EXPECT_TRUE(m_object.GetBorder() == b);

            // A style unchecks "None"; the "None" box itself clears again.
            HarnessClickItem(h, IDC_BORDER_PRESET_BOX);
            HarnessPumpUntilIdle();
            ClickStyle(page, 2);
            EXPECT_EQ(page.m_none.GetCheck(), 0);
            EXPECT_EQ(m_object.GetBorder().m_edgeStyles, 0x02020202u);
            HarnessClickItem(h, IDC_BORDER_NONE);
            HarnessPumpUntilIdle();
            EXPECT_EQ(page.m_none.GetCheck(), 1);
            EXPECT_EQ(m_object.GetBorder().m_edgeStyles, 0xFFFFFFFFu);
        });
}

TEST_F(BorderPageTest, ASideNotChosenGetsNoLineWhenTheStyleChanges)
{
    Run(
        [&](CBorderPage& page)
        {
            ClickStyle(page, 3);
            CRect client = PreviewClient(page);
            ClickPreview(page, client.right - 2, client.Height() / 2);
            ClickStyle(page, 5);
            StepColor(page, 1);
            // Only the right side has a line; the others none (not style 0) in black.
            CBorder b = m_object.GetBorder();
            EXPECT_EQ(b.m_edgeStyles, 0xFFFF05FFu);
            EXPECT_EQ(b.m_edgeColors, 0x02020302u);
        });
}

TEST_F(BorderPageTest, TheMarginListsSetTheMarginsInPoints)
{
    m_object.SetMargins(CDoubleRect(0.5, 0.25, 0.5, 0.25));
    Run(
        [&](CBorderPage& page)
        {
            auto choose = [&](CComboBox& list, int item)
            {
                list.SetCurSel(item);
                page.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                                 (LPARAM)list.GetSafeHwnd());
                HarnessPumpUntilIdle();
            };
            // One list chosen keeps the other pair of margins.
            choose(page.m_marginX, 9);
            CDoubleRect m = m_object.GetMargins();
            EXPECT_DOUBLE_EQ(m.left, 0.125);
            EXPECT_DOUBLE_EQ(m.right, 0.125);
            EXPECT_DOUBLE_EQ(m.top, 0.25);
            EXPECT_DOUBLE_EQ(m.bottom, 0.25);
            choose(page.m_marginY, 18);
            m = m_object.GetMargins();
            EXPECT_DOUBLE_EQ(m.top, 0.25);
            EXPECT_DOUBLE_EQ(m.bottom, 0.25);
            EXPECT_DOUBLE_EQ(m.left, 0.125);
            choose(page.m_marginY, 0);
            EXPECT_DOUBLE_EQ(m_object.GetMargins().top, 0.0);
            EXPECT_DOUBLE_EQ(m_object.GetMargins().bottom, 0.0);
            choose(page.m_marginX, 27);
            EXPECT_DOUBLE_EQ(m_object.GetMargins().left, 27 / 72.0);
        });
}

TEST_F(BorderPageTest, AsALaterPageOfASheetItWaitsHiddenAndWorksWhenShown)
{
    CBorder drop;
    drop.m_dropEdge = 1;
    m_object.SetBorder(drop);
    CBorderPage first(&m_object);
    CBorderPage second(&m_object);
    CObjectSheet sheet("Text Effects");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    bool secondHidden = false;
    int focusedBefore = 0, focusedAfter = 0;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            HarnessPumpUntilIdle();
            secondHidden = second.GetSafeHwnd() != NULL && !second.IsWindowVisible();
            // The hidden page does not take the focus from the shown one.
            focusedBefore = ::GetDlgCtrlID(::GetFocus());
            sheet.SetActivePage(1);
            HarnessPumpUntilIdle();
            HarnessClickItem(second.GetSafeHwnd(), IDC_BORDER_PRESET_BOX);
            HarnessPumpUntilIdle();
            focusedAfter = ::GetDlgCtrlID(::GetFocus());
            HarnessClickItem(d.m_hwnd, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(secondHidden);
    EXPECT_EQ(focusedBefore, IDC_BORDER_PRESET_DROP);
    EXPECT_EQ(focusedAfter, IDC_BORDER_PRESET_BOX);
    CBorder b = m_object.GetBorder();
    EXPECT_EQ(b.m_dropEdge, 0u);
    EXPECT_EQ(b.m_edgeStyles, 0x00000000u);
}

TEST_F(BorderPageTest, TheHitTestFindsTheSideBands)
{
    const CRect client(0, 0, 160, 140);
    struct Case
    {
        int x, y, side;
    } cases[] = {
        {0, 70, CBorderPreview::SIDE_LEFT},     {25, 70, CBorderPreview::SIDE_LEFT},
        {26, 70, CBorderPreview::SIDE_NONE},    {-25, 70, CBorderPreview::SIDE_LEFT},
        {80, 0, CBorderPreview::SIDE_TOP},      {80, 25, CBorderPreview::SIDE_TOP},
        {135, 70, CBorderPreview::SIDE_RIGHT},  {160, 10, CBorderPreview::SIDE_TOP},
        {150, 70, CBorderPreview::SIDE_RIGHT},  {80, 115, CBorderPreview::SIDE_BOTTOM},
        {80, 140, CBorderPreview::SIDE_BOTTOM}, {80, 114, CBorderPreview::SIDE_NONE},
        {10, 10, CBorderPreview::SIDE_LEFT},    {150, 130, CBorderPreview::SIDE_RIGHT},
        {80, 70, CBorderPreview::SIDE_NONE},    {80, 170, CBorderPreview::SIDE_NONE},
        {-30, 70, CBorderPreview::SIDE_NONE},   {10, 200, CBorderPreview::SIDE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBorderPreview::HitSide(client, CPoint(c.x, c.y)), c.side) << c.x << "," << c.y;
}

// Draws one owner-drawn item into a bitmap and hands back the device context to read.
class CItemCanvas
{
public:
    CItemCanvas(int width, int height)
    {
        CClientDC screen(NULL);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, width, height);
        m_old = m_dc.SelectObject(&m_bitmap);
        CRect all(0, 0, width, height);
        m_dc.FillSolidRect(&all, RGB(1, 2, 3));
    }
    ~CItemCanvas() { m_dc.SelectObject(m_old); }

    DRAWITEMSTRUCT Item(UINT type, int id, const CRect& rect, UINT state)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = type;
        dis.itemID = UINT(id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hDC = m_dc.GetSafeHdc();
        dis.rcItem = rect;
        return dis;
    }
    COLORREF Pixel(int x, int y) { return m_dc.GetPixel(x, y) & 0xFFFFFF; }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

TEST_F(BorderPageTest, TheColourComboDrawsNamedSwatches)
{
    EXPECT_EQ(std::string(CColorCombo::GetColorName(0)), "Transparent");
    EXPECT_EQ(std::string(CColorCombo::GetColorName(1)), "White");
    EXPECT_EQ(std::string(CColorCombo::GetColorName(8)), "Red");
    EXPECT_EQ(std::string(CColorCombo::GetColorName(16)), "LightGreen");
    EXPECT_EQ(std::string(CColorCombo::GetColorName(17)), "");
    Run(
        [&](CBorderPage& page)
        {
            CColorCombo& combo = page.m_colorCombo;
            struct Case
            {
                int item;
                UINT state;
                COLORREF swatch;
                COLORREF ground;
            } cases[] = {
                {0, 0, RGB(255, 255, 255), ::GetSysColor(COLOR_WINDOW)},
                {7, 0, RGB(255, 0, 0), ::GetSysColor(COLOR_WINDOW)},
                {9, ODS_SELECTED, RGB(0, 0, 255), RGB(0, 0, 0)},
                {14, ODS_FOCUS, RGB(128, 0, 0), RGB(0, 0, 0)},
            };
            for (const Case& c : cases)
            {
                CItemCanvas canvas(120, 16);
                DRAWITEMSTRUCT dis = canvas.Item(ODT_COMBOBOX, c.item, CRect(0, 0, 120, 16), c.state);
                combo.DrawItem(&dis);
                // The swatch runs from x 2 to 30, the name starts at 33.
                EXPECT_EQ(canvas.Pixel(3, 8), c.swatch) << c.item;
                EXPECT_EQ(canvas.Pixel(29, 13), c.swatch) << c.item;
                EXPECT_EQ(canvas.Pixel(31, 8), c.ground) << c.item;
                EXPECT_EQ(canvas.Pixel(1, 1), c.ground) << c.item;
                EXPECT_EQ(canvas.Pixel(118, 14), c.ground) << c.item;
                // Something of the name is written after the swatch.
                bool written = false;
                for (int x = 33; x < 100 && !written; ++x)
                    for (int y = 2; y < 14 && !written; ++y)
                        written = canvas.Pixel(x, y) != c.ground;
                EXPECT_TRUE(written) << c.item;
            }
            // The shown selection is item 1, colour 2: the field on the screen has a black swatch.
            CRect field;
            combo.GetWindowRect(&field);
            EXPECT_EQ(HarnessScreenPixel(field.left + 8, field.top + field.Height() / 2) & 0xFFFFFF,
                      RGB(0, 0, 0));
        });
}

TEST_F(BorderPageTest, TheStyleListDrawsSampleLinesWithTheirWidths)
{
    const char* labels[] = {"\xBE pt",  "1\xBD pt", "2\xBC pt", "3 pt",   "4\xBD pt", "6 pt",
                            "\xBE pt", "1\xBD pt", "2\xBC pt", "\xBE pt", "\xBE pt"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(std::string(CBorderStyleList::GetStyleLabel(i)), labels[i]) << i;
    EXPECT_EQ(std::string(CBorderStyleList::GetStyleLabel(11)), "");

    Run(
        [&](CBorderPage& page)
        {
            CBorderStyleList& list = page.m_styleList;
            // Combo choice 1 + first colour 1: black samples.
            EXPECT_EQ(list.GetSampleColorIndex(), 2);
            page.m_colorCombo.SetCurSel(9);
            EXPECT_EQ(list.GetSampleColorIndex(), 10);
            for (UINT state : {0u, UINT(ODS_SELECTED)})
            {
                CItemCanvas canvas(150, 16);
                DRAWITEMSTRUCT dis = canvas.Item(ODT_LISTBOX, 5, CRect(0, 0, 150, 16), state);
                list.DrawItem(&dis);
                COLORREF ground = state ? RGB(0, 255, 255) : RGB(255, 255, 255);
                EXPECT_EQ(canvas.Pixel(148, 1), ground);
                EXPECT_EQ(canvas.Pixel(40, 8), ground);
                // The 6-point sample of style 5 runs through the middle in blue.
                EXPECT_EQ(canvas.Pixel(100, 8), RGB(0, 0, 255));
            }
            // An empty colour combo whose first colour is 0 draws in black.
            page.m_colorCombo.ResetContent();
            page.m_colorCombo.m_firstColor = 0;
            EXPECT_EQ(list.GetSampleColorIndex(), 2);
            page.m_colorCombo.m_firstColor = 1;
        });
}

TEST_F(BorderPageTest, TheHoverBeepWindowBeepsInsideAndLetsTheMouseGoOutside)
{
    CWnd frame;
    LPCTSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW));
    ASSERT_TRUE(frame.CreateEx(0, windowClass, "Host", WS_OVERLAPPED | WS_VISIBLE, 20, 20, 300,
                               200, NULL, NULL));
    CHoverBeepWnd beeper;
    ASSERT_TRUE(beeper.CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 60,
                                frame.GetSafeHwnd(), (HMENU)(UINT_PTR)77));
    HarnessPumpUntilIdle();
    EXPECT_TRUE(beeper.m_capturePending);
    std::size_t beeps = HarnessBeepLog().size();
    CPoint inside(30, 30);
    beeper.ClientToScreen(&inside);
    HarnessMouseMove(inside.x, inside.y);
    HarnessPumpUntilIdle();
    EXPECT_FALSE(beeper.m_capturePending);
    EXPECT_EQ(::GetCapture(), beeper.GetSafeHwnd());
    ASSERT_EQ(HarnessBeepLog().size(), beeps + 1);
    EXPECT_EQ(HarnessBeepLog().back(), UINT(MB_OK));

    CPoint outside(150, 30);
    beeper.ClientToScreen(&outside);
    HarnessMouseMove(outside.x, outside.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    beeper.DestroyWindow();
    frame.DestroyWindow();
}

} // namespace
