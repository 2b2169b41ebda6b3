// The Color Fill, Shadow and Background pages on the headless screen, each alone in the Text
// Effects sheet over a circle: posted clicks on their controls change the edited object's
// attribute at once and repaint its preview; a colour from a swatch's pop-up goes in only when
// one was picked.
#include "paperset/dialogs/effect_pages.h"

#include "paperset/model/attributes.h"
#include "paperset/model/model_host.h"
#include "paperset/model/shapes.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace w32;

namespace
{

class CTableSource : public IPickerColorSource
{
public:
    COLORREF GetPickerColor(int index) override { return RGB(10 + index * 8, 200 - index * 5, 90); }
    void SetPickerColor(int, COLORREF) override {}
};

// The model's measures: 120 pixels per inch at 100%.
class CMeasuringHost : public CModelHost
{
public:
    CSize GetScreenResolution() override { return CSize(120, 120); }
    CSize GetDeviceResolution() override { return CSize(600, 600); }
    CDC* GetOutputDC() override { return nullptr; }
    void SetOutputDevice(CDC*, int, int) override {}
    double GetReduction() override { return 1.0; }
    CPoint GetPageOriginPixels() override { return CPoint(0, 0); }
    CString GetArtworkFolder() override { return CString(); }
    CString GetMissingPicturePath() override { return CString(); }
    void SetPrinterOrientation(int) override {}
    void SetPrinterPaperSize(int) override {}
    void RefreshView() override {}
};

class EffectPagesTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("effect-pages-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        SetModelHost(&m_host);
        CEditPage::SetColorSource(&m_source);
        m_object.SetBounds(CDoubleRect(0, 0, 2, 1.5));
    }
    void TearDown() override
    {
        CEditPage::SetColorSource(nullptr);
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // Runs the sheet with the page alone; `script` works on the open sheet, then Cancel.
    static void RunPage(CEditPage& page, const std::function<void(HWND)>& script)
    {
        CObjectSheet sheet("Text Effects");
        sheet.AddPage(&page);
        bool ran = false;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                HarnessPumpUntilIdle();
                script(page.GetSafeHwnd());
                ran = true;
                HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        sheet.DoModal();
        EXPECT_TRUE(ran);
    }

    // A posted click in the middle of a control, or at a point of its client area.
    static void ClickItem(HWND page, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(page, id), &r);
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void ClickAt(int x, int y)
    {
        HarnessMouseMove(x, y);
        HarnessClick(x, y);
        HarnessPumpUntilIdle();
    }

    // The preview's pixels as the screen shows them.
    static std::vector<COLORREF> PreviewPixels(HWND page)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(page, IDC_PREVIEW_BUTTON), &r);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(HarnessScreenPixel(x, y) & 0xFFFFFF);
        return pixels;
    }
    // A pixel of the preview, in its client coordinates.
    static COLORREF PreviewPixel(HWND page, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(GetDlgItem(page, IDC_PREVIEW_BUTTON), &p);
        return HarnessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
    static COLORREF PreviewCentre(HWND page)
    {
        RECT r{};
        GetClientRect(GetDlgItem(page, IDC_PREVIEW_BUTTON), &r);
        return PreviewPixel(page, r.right / 2, r.bottom / 2);
    }

    static bool Pushed(HWND page, int id)
    {
        return (SendMessageA(GetDlgItem(page, id), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }

    // The screen point of the pop-up's cell in row `row`, column `column`.
    static CPoint CellPoint(CEditPage& page, int row, int column)
    {
        CPoint cell(column * 17 + 8, row * 17 + 8);
        page.m_pPopup->ClientToScreen(&cell);
        return cell;
    }

    std::unique_ptr<CWinApp> m_app;
    CMeasuringHost m_host;
    CTableSource m_source;
    CCircle m_object;
};

// ---------------------------------------------------------------------------------------------
// Color Fill

TEST_F(EffectPagesTest, AFillOfKindNoneShowsF1PushedAndEachPresetSetsItsKindKeepingTheColours)
{
    CShading fill = m_object.GetFill();
    fill.m_kind = SHADING_NONE;
    fill.m_color1 = RGB(200, 0, 0);
    fill.m_color2 = RGB(0, 0, 200);
    m_object.SetFill(fill);
    CEffectPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                EXPECT_TRUE(Pushed(h, IDC_EFFECT_F1));
                EXPECT_FALSE(Pushed(h, IDC_EFFECT_F2));
                EXPECT_EQ(page.m_startSwatch.GetColor(), RGB(200, 0, 0));
                EXPECT_EQ(page.m_endSwatch.GetColor(), RGB(0, 0, 200));
                struct Case
                {
                    int id;
                    DWORD kind;
                } cases[] = {{IDC_EFFECT_F1, 1}, {IDC_EFFECT_F3, 3}, {IDC_EFFECT_F2, 2},
                             {IDC_EFFECT_F4, 4}, {IDC_EFFECT_F1, 1}};
                for (const Case& c : cases)
                {
                    std::vector<COLORREF> before = PreviewPixels(h);
                    ClickItem(h, c.id);
                    CShading now = m_object.GetFill();
                    EXPECT_EQ(now.m_kind, c.kind) << c.id;
                    EXPECT_EQ(now.m_color1, DWORD(RGB(200, 0, 0))) << c.id;
                    EXPECT_EQ(now.m_color2, DWORD(RGB(0, 0, 200))) << c.id;
                    for (int id : {IDC_EFFECT_F1, IDC_EFFECT_F2, IDC_EFFECT_F3, IDC_EFFECT_F4})
                        EXPECT_EQ(Pushed(h, id), id == c.id) << c.id << " shows " << id;
                    // The preview shows the new style (the first click only makes kind 0's
                    // look solid, which it already was).
                    if (c.kind != 1)
                    {
                        EXPECT_NE(PreviewPixels(h), before) << c.id;
                    }
                }
                // Solid: the circle's middle in the start colour.
                EXPECT_EQ(PreviewCentre(h), RGB(200, 0, 0));
            });
}

TEST_F(EffectPagesTest, ASwatchPopupSetsItsColourOnlyWhenOneIsPicked)
{
    CShading fill = m_object.GetFill();
    fill.m_kind = SHADING_SOLID;
    fill.m_color1 = RGB(200, 0, 0);
    fill.m_color2 = RGB(0, 0, 200);
    m_object.SetFill(fill);
    CEffectPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                // The end colour from the cell in row 2, column 3 (entry 17).
                ClickItem(h, IDC_EFFECT_END_COLOR);

                ASSERT_NE(page.m_pPopup, nullptr);
                CPoint cell = CellPoint(page, 2, 3);
                ClickAt(cell.x, cell.y);
                EXPECT_EQ(page.m_pPopup, nullptr);
                EXPECT_EQ(m_object.GetFill().m_color2, DWORD(m_source.GetPickerColor(17)));
                EXPECT_EQ(m_object.GetFill().m_color1, DWORD(RGB(200, 0, 0)));
                EXPECT_EQ(m_object.GetFill().m_kind, DWORD(SHADING_SOLID));
                EXPECT_EQ(page.m_endSwatch.GetColor(), m_source.GetPickerColor(17));

                // The start colour: the pop-up closed by a key picks nothing.
                ClickItem(h, IDC_EFFECT_START_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                HarnessKeyPress(VK_ESCAPE);
                HarnessPumpUntilIdle();
                EXPECT_EQ(page.m_pPopup, nullptr);
                EXPECT_EQ(m_object.GetFill().m_color1, DWORD(RGB(200, 0, 0)));
                EXPECT_EQ(page.m_startSwatch.GetColor(), RGB(200, 0, 0));
                EXPECT_EQ(PreviewCentre(h), RGB(200, 0, 0));

                // Picked: the preview's circle takes it.
                ClickItem(h, IDC_EFFECT_START_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                cell = CellPoint(page, 0, 4);
                ClickAt(cell.x, cell.y);
                EXPECT_EQ(m_object.GetFill().m_color1, DWORD(m_source.GetPickerColor(4)));
                EXPECT_EQ(m_object.GetFill().m_color2, DWORD(m_source.GetPickerColor(17)));
                EXPECT_EQ(PreviewCentre(h), m_source.GetPickerColor(4));
            });
}

// ---------------------------------------------------------------------------------------------
// Shadow

TEST_F(EffectPagesTest, TheShadowPageOpensOnTheOffsetsCornerAndSpacing)
{
    struct Case
    {
        double x, y;
        int position;
        int spacing;
    } cases[] = {
        {-0.15, 0.15, 2, 3}, {0.05, 0.05, 3, 1}, {0.5, -0.5, 0, 10}, {-0.25, -0.25, 1, 5},
    };
    for (const Case& c : cases)
    {
        CShadow shadow;
        shadow.m_offset = CDoublePoint(c.x, c.y);
        shadow.m_on = 1;
        shadow.m_farColor = RGB(0, 128, 0);
        m_object.SetShadow(shadow);
        CShadowPage page(&m_object);
        RunPage(page,
                [&](HWND h)
                {
                    EXPECT_EQ(SendDlgItemMessageA(h, IDC_SHADOW_POSITION, CB_GETCURSEL, 0, 0),
                              c.position);
                    EXPECT_EQ(HarnessItemText(h, IDC_SHADOW_SPACING), std::to_string(c.spacing));
                    EXPECT_EQ(page.m_spacingBar.GetScrollPos(), c.spacing);
                    EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADOW_SHOW), 1u);
                    EXPECT_EQ(page.m_swatch.GetColor(), RGB(0, 128, 0));
                });
    }
    // The list's items in the template's order.
    CShadowPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                EXPECT_EQ(w32test::ComboEntriesOf(h, IDC_SHADOW_POSITION),
                          (std::vector<std::string>{"Top-Right", "Top-Left", "Bottom-Left",
                                                    "Bottom-Right"}));
            });
    // The page has no run-time class of its own.
    EXPECT_EQ(page.GetRuntimeClass(), RUNTIME_CLASS(CEditPage));
}

TEST_F(EffectPagesTest, EachArrowClickMovesTheShadowByAStepWithinOneToTen)
{
    CShadow shadow;
    shadow.m_on = 1;
    shadow.m_offset = CDoublePoint(-0.15, 0.15);
    m_object.SetShadow(shadow);
    CShadowPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                RECT bar{};
                GetWindowRect(GetDlgItem(h, IDC_SHADOW_SPACING_BAR), &bar);
                int x = (bar.left + bar.right) / 2;
                auto up = [&] { ClickAt(x, bar.top + 2); };
                auto down = [&] { ClickAt(x, bar.bottom - 3); };
                std::vector<COLORREF> before = PreviewPixels(h);
                up();
                EXPECT_NEAR(m_object.GetShadow().m_offset.x, -0.20, 1e-9);
                EXPECT_NEAR(m_object.GetShadow().m_offset.y, 0.20, 1e-9);
                EXPECT_EQ(HarnessItemText(h, IDC_SHADOW_SPACING), "4");
                EXPECT_NE(PreviewPixels(h), before);
                down();
                down();
                EXPECT_NEAR(m_object.GetShadow().m_offset.x, -0.10, 1e-9);
                EXPECT_EQ(page.m_spacingBar.GetScrollPos(), 2);
                for (int i = 0; i < 4; ++i)
                    down();
                EXPECT_EQ(page.m_spacingBar.GetScrollPos(), 1);
                EXPECT_NEAR(m_object.GetShadow().m_offset.y, 0.05, 1e-9);
                for (int i = 0; i < 12; ++i)
                    up();
                EXPECT_EQ(page.m_spacingBar.GetScrollPos(), 10);
                EXPECT_EQ(HarnessItemText(h, IDC_SHADOW_SPACING), "10");
                EXPECT_NEAR(m_object.GetShadow().m_offset.x, -0.5, 1e-9);
                EXPECT_NEAR(m_object.GetShadow().m_offset.y, 0.5, 1e-9);

                // The box only shows the spacing.
                HarnessTypeIntoItem(h, IDC_SHADOW_SPACING, "2");
                HarnessPumpUntilIdle();
                EXPECT_NEAR(m_object.GetShadow().m_offset.x, -0.5, 1e-9);
            });
}

TEST_F(EffectPagesTest, ThePositionListMirrorsTheOffsetAndTheBoxShowsOrHidesTheShadow)
{
    CShadow shadow;
    shadow.m_on = 1;
    shadow.m_offset = CDoublePoint(0.2, 0.2);
    m_object.SetShadow(shadow);
    CShadowPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                EXPECT_EQ(SendDlgItemMessageA(h, IDC_SHADOW_POSITION, CB_GETCURSEL, 0, 0), 3);
                struct Case
                {
                    int index;
                    double x, y;
                } cases[] = {{1, -0.2, -0.2}, {0, 0.2, -0.2}, {2, -0.2, 0.2}, {3, 0.2, 0.2}};
                for (const Case& c : cases)
                {
                    std::vector<COLORREF> before = PreviewPixels(h);
                    SendDlgItemMessageA(h, IDC_SHADOW_POSITION, CB_SETCURSEL, c.index, 0);
                    SendMessageA(h, WM_COMMAND,
                                 MAKEWPARAM(IDC_SHADOW_POSITION, CBN_SELCHANGE),
                                 (LPARAM)GetDlgItem(h, IDC_SHADOW_POSITION));
                    HarnessPumpUntilIdle();
                    EXPECT_NEAR(m_object.GetShadow().m_offset.x, c.x, 1e-9) << c.index;
                    EXPECT_NEAR(m_object.GetShadow().m_offset.y, c.y, 1e-9) << c.index;
                    EXPECT_NE(PreviewPixels(h), before) << c.index;
                }
                std::vector<COLORREF> shown = PreviewPixels(h);
                ClickItem(h, IDC_SHADOW_SHOW);
                EXPECT_EQ(m_object.GetShadow().m_on, 0u);
                EXPECT_NE(PreviewPixels(h), shown);
                ClickItem(h, IDC_SHADOW_SHOW);
                EXPECT_EQ(m_object.GetShadow().m_on, 1u);
                EXPECT_EQ(PreviewPixels(h), shown);
            });
}

TEST_F(EffectPagesTest, TheShadowColourComesFromAPopupThatSitsHigherNearThePageBottom)
{
    CShadow shadow;
    shadow.m_on = 1;
    shadow.m_farColor = RGB(0, 128, 0);
    m_object.SetShadow(shadow);
    CShadowPage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                ClickItem(h, IDC_SHADOW_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                CRect popup, bounds;
                page.m_pPopup->GetWindowRect(&popup);
                page.ScreenToClient(&popup);
                page.GetWindowRect(&bounds);
                page.ScreenToClient(&bounds);
                // Kept inside with the room of "More..." and 20 pixels more: that much higher
                // than the plain clamp would put it.
                EXPECT_EQ(popup.top, bounds.bottom - 5 - (74 + CColorPicker::MORE_BUTTON_HEIGHT + 20));
                EXPECT_EQ(popup.Height(), 74 + CColorPicker::MORE_BUTTON_HEIGHT);

                HarnessKeyPress(VK_ESCAPE);
                HarnessPumpUntilIdle();
                EXPECT_EQ(m_object.GetShadow().m_farColor, DWORD(RGB(0, 128, 0)));

                ClickItem(h, IDC_SHADOW_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                CPoint cell = CellPoint(page, 1, 1);
                ClickAt(cell.x, cell.y);
                EXPECT_EQ(m_object.GetShadow().m_farColor, DWORD(m_source.GetPickerColor(8)));
                EXPECT_EQ(page.m_swatch.GetColor(), m_source.GetPickerColor(8));
                EXPECT_EQ(m_object.GetShadow().m_on, 1u);
            });
}

// ---------------------------------------------------------------------------------------------
// Background

TEST_F(EffectPagesTest, TheBackgroundPageSwitchesBetweenNoneAndCustom)
{
    CShading background(TRUE);
    background.m_kind = SHADING_NONE;
    background.m_color1 = RGB(0, 0, 160);
    m_object.SetBackground(background);
    CShadePage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                // None shows white, whatever colour the shading keeps.
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_NONE), 1u);
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_CUSTOM), 0u);
                EXPECT_EQ(page.m_swatch.GetColor(), RGB(255, 255, 255));
                EXPECT_EQ(PreviewPixel(h, 5, 5), RGB(255, 255, 255));

                ClickItem(h, IDC_SHADE_CUSTOM);
                EXPECT_EQ(m_object.GetBackground().m_kind, DWORD(SHADING_SOLID));
                EXPECT_EQ(page.m_swatch.GetColor(), RGB(0, 0, 160));
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_NONE), 0u);
                // The circle's corner shows the background.
                EXPECT_EQ(PreviewPixel(h, 5, 5), RGB(0, 0, 160));

                ClickItem(h, IDC_SHADE_NONE);
                EXPECT_EQ(m_object.GetBackground().m_kind, DWORD(SHADING_NONE));
                EXPECT_EQ(m_object.GetBackground().m_color1, DWORD(RGB(0, 0, 160)));
                EXPECT_EQ(page.m_swatch.GetColor(), RGB(255, 255, 255));
                EXPECT_EQ(PreviewPixel(h, 5, 5), RGB(255, 255, 255));
            });
}

TEST_F(EffectPagesTest, ABackgroundColourPickedSwitchesToCustom)
{
    CShading background(TRUE);
    m_object.SetBackground(background);
    CShadePage page(&m_object);
    RunPage(page,
            [&](HWND h)
            {
                ClickItem(h, IDC_SHADE_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                HarnessKeyPress(VK_ESCAPE);
                HarnessPumpUntilIdle();
                EXPECT_EQ(m_object.GetBackground().m_kind, DWORD(SHADING_NONE));
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_NONE), 1u);

                ClickItem(h, IDC_SHADE_COLOR);
                ASSERT_NE(page.m_pPopup, nullptr);
                CPoint cell = CellPoint(page, 3, 6);
                ClickAt(cell.x, cell.y);
                EXPECT_EQ(m_object.GetBackground().m_kind, DWORD(SHADING_SOLID));
                EXPECT_EQ(m_object.GetBackground().m_color1, DWORD(m_source.GetPickerColor(27)));
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_NONE), 0u);
                EXPECT_EQ(IsDlgButtonChecked(h, IDC_SHADE_CUSTOM), 1u);
                EXPECT_EQ(page.m_swatch.GetColor(), m_source.GetPickerColor(27));
                EXPECT_EQ(PreviewPixel(h, 5, 5), m_source.GetPickerColor(27));
            });
}

TEST_F(EffectPagesTest, ThePagesThatTheFrameworkMakesHaveRunTimeClasses)
{
    for (CRuntimeClass* type : {RUNTIME_CLASS(CEffectPage), RUNTIME_CLASS(CShadePage)})
    {
        std::unique_ptr<CObject> made(type->CreateObject());
        ASSERT_NE(made, nullptr) << type->m_lpszClassName;
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CEditPage)));
        EXPECT_EQ(static_cast<CEditPage*>(made.get())->m_preview.m_object, nullptr);
    }
}

} // namespace
