// A frame with a tool bar, a status bar and a dialog bar on the headless screen, and the
// resources they use: a strip of three button images, prompt strings and a bar template.
#pragma once

#include <gtest/gtest.h>
#include <mfc.h>
#include <win32_harness.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/testing/headless_screen.h"

namespace bars_test
{

enum : UINT
{
    kBitmapStrip = 300,
    kCmdSend = 1001,    // handled by the frame
    kCmdCheck = 1002,   // handled, its update handler checks it
    kCmdNothing = 1003, // no handler anywhere
    kIndicatorPage = 2001,
    kIndicatorCaps = 2002,
    kTemplateBar = 400,
    kBarGo = 501,    // push button handled by the frame
    kBarIdle = 502,  // push button without a handler
    kBarBox = 503,   // combo box without a handler
    kDialogBarId = 1100,
};

// The colours of the three button images, on the button face.
const COLORREF kImageColours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

inline void RegisterBarResources()
{
    HINSTANCE module = AfxGetResourceHandle();
    static const w32::StringResource strings[] = {
        {kCmdSend, "Send the letter\nSend"},
        {kCmdCheck, "Check the spelling\nCheck"},
        {kCmdNothing, "Does nothing\nNothing"},
        {kIndicatorPage, "Page 12"},
        {kIndicatorCaps, "CAP"},
    };
    w32::RegisterStrings(module, strings, sizeof strings / sizeof strings[0]);

    // A 48 x 15 strip: three 16 x 15 images, each a 10 x 9 square of its colour on the face.
    static std::vector<uint8_t> dib;
    if (dib.empty())
    {
        const int width = 48, height = 15;
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        dib.resize(sizeof header + (size_t)width * height * 4);
        std::memcpy(dib.data(), &header, sizeof header);
        uint8_t* pixels = dib.data() + sizeof header;
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                COLORREF c = face;
                int local = x % 16;
                if (local >= 3 && local < 13 && y >= 3 && y < 12)
                    c = kImageColours[x / 16];
                uint8_t* p = pixels + ((size_t)y * width + x) * 4;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
                p[3] = 0;
            }
    }
    w32::RegisterResource(module, RT_BITMAP, MAKEINTRESOURCEA(kBitmapStrip), dib.data(),
                          dib.size());

    static const w32::DialogItem items[] = {
        {"button", "Go", kBarGo, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 5, 5, 50, 14, 0},
        {"button", "Idle", kBarIdle, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 5, 25, 50, 14, 0},
        {"combobox", NULL, kBarBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, 5, 45, 50, 60,
         0},
    };
    static const w32::DialogTemplate bar = {
        NULL, WS_CHILD, 0, 0, 60, 80, "MS Sans Serif", 8, items, sizeof items / sizeof items[0]};
    w32::RegisterDialogTemplate(module, MAKEINTRESOURCEA(kTemplateBar), &bar);
}

// The frame: handlers for two of the three buttons and for the bar's "Go" button.
class CTestBarFrame : public CFrameWnd
{
public:
    int m_sends = 0;
    int m_goes = 0;
    int m_checkState = 1;
    LPCTSTR m_pageText = NULL; // what the page pane's update handler shows, if anything
    BOOL m_pageEnabled = TRUE;

    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CDialogBar m_dialogBar;
    CWnd m_view;

    afx_msg void OnSend() { ++m_sends; }
    afx_msg void OnCheck() {}
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_checkState); }
    afx_msg void OnGo() { ++m_goes; }
    afx_msg void OnUpdatePage(CCmdUI* pCmdUI)
    {
        if (m_pageText != NULL)
            pCmdUI->SetText(m_pageText);
        pCmdUI->Enable(m_pageEnabled);
    }
    DECLARE_MESSAGE_MAP()
};

inline const UINT kButtons[] = {kCmdSend, ID_SEPARATOR, kCmdCheck, kCmdNothing};
inline const UINT kIndicators[] = {ID_SEPARATOR, kIndicatorPage, kIndicatorCaps};

class CBarsScreenTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        if (AfxGetApp() == NULL)
            m_app = std::make_unique<CWinApp>("BarsTest");
        RegisterBarResources();
    }

    void TearDown() override
    {
        w32test::CDialogScreenTest::TearDown();
        m_app.reset();
    }

    std::unique_ptr<CWinApp> m_app;

    // A 600 x 420 frame at (10, 10) with the three bars (status bar first, as programs do) and
    // a plain pane window as its view.
    CTestBarFrame* MakeFrame(BOOL bDialogBar = TRUE)
    {
        CTestBarFrame* pFrame = new CTestBarFrame;
        EXPECT_TRUE(pFrame->Create(NULL, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(10, 10, 610, 430)));
        EXPECT_TRUE(pFrame->m_statusBar.Create(pFrame));
        EXPECT_TRUE(pFrame->m_statusBar.SetIndicators(kIndicators, 3));
        EXPECT_TRUE(pFrame->m_toolBar.Create(pFrame));
        EXPECT_TRUE(pFrame->m_toolBar.LoadBitmap(kBitmapStrip));
        EXPECT_TRUE(pFrame->m_toolBar.SetButtons(kButtons, 4));
        pFrame->m_toolBar.SetBarStyle(pFrame->m_toolBar.GetBarStyle() | CBRS_TOOLTIPS |
                                      CBRS_FLYBY);
        if (bDialogBar)
        {
            EXPECT_TRUE(pFrame->m_dialogBar.Create(pFrame, kTemplateBar, CBRS_RIGHT, kDialogBarId));
        }
        EXPECT_TRUE(pFrame->m_view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1),
                                          pFrame, AFX_IDW_PANE_FIRST));
        pFrame->RecalcLayout();
        w32::HarnessPumpUntilIdle();
        return pFrame;
    }

    static CRect ClientRectIn(CWnd* pWnd, CWnd* pParent)
    {
        CRect rect;
        ::GetWindowRect(pWnd->m_hWnd, &rect);
        ::MapWindowPoints(NULL, pParent->m_hWnd, (LPPOINT)&rect, 2);
        return rect;
    }

    static CPoint ScreenCentre(CToolBar& bar, int nIndex)
    {
        CRect rect;
        bar.GetItemRect(nIndex, &rect);
        CPoint p = rect.CenterPoint();
        ::ClientToScreen(bar.m_hWnd, &p);
        return p;
    }

    // The application's idle time with pFrame as its main window: the frame, its bars and
    // the floating frames it owns get their updates.
    static void IdleUpdate(CFrameWnd* pFrame)
    {
        CWinApp* pApp = AfxGetApp();
        ASSERT_NE(pApp, nullptr);
        pApp->m_pMainWnd = pFrame;
        pApp->OnIdle(0);
        pApp->m_pMainWnd = NULL;
        w32::HarnessPumpUntilIdle();
    }
};

} // namespace bars_test
