// The in-place text edit on the headless screen over a window of its own: the font it shows a
// text in, where it lies and its smallest size, what it writes back when hidden, Escape, Tab and
// the length limit typed through the keyboard.
#include "paperset/dialogs/in_place_edit.h"
#include "paperset/model/model_host.h"
#include "paperset/model/text_object.h"

#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

class CRecordingHost : public IInPlaceEditHost {
public:
    CPoint GetPageClientOrigin() override { return m_origin; }
    void UpdatePageOutput() override { ++m_outputUpdates; }
    void RedrawPageArea(const CRect& area) override
    {
        ++m_redraws;
        m_area = area;
    }
    void MarkChanged() override { ++m_changes; }

    CPoint m_origin{30, 40};
    int m_outputUpdates = 0;
    int m_redraws = 0;
    int m_changes = 0;
    CRect m_area;
};

// The model's measuring for the text's own layout: 120 pixels per inch at 100%.
class CMeasuringHost : public CModelHost {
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

class InPlaceEditTest : public w32test::CDialogScreenTest {
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("in-place-edit-test");
        SetModelHost(&m_measuring);
        ASSERT_TRUE(m_window.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      900, 700, NULL, 0));
        m_text.SetText("Hello");
        m_text.SetPointSize(12);
        m_text.SetBounds(CDoubleRect(1.0, 1.0, 2.0, 1.5));
        m_text.SetOutputRect(CDoubleRect(100.2, 50.5, 140.0, 70.0));
    }
    void TearDown() override
    {
        m_edit.reset();
        if (m_window.m_hWnd)
            m_window.DestroyWindow();
        SetModelHost(nullptr);
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    // As the view starts an edit: created hidden, the object's text, the object, shown, focused.
    void Begin()
    {
        m_edit = std::make_unique<CInPlaceEdit>(&m_host);
        ASSERT_TRUE(m_edit->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE, CRect(0, 0, 1, 1), &m_window, 101));
        m_edit->SetWindowText(m_text.GetText());
        m_edit->SetTextObject(&m_text);
        m_edit->ShowWindow(SW_SHOW);
        m_edit->SetFocus();
        m_edit->SetSel(5, 5);
        w32::HarnessPumpUntilIdle();
    }

    std::string EditText()
    {
        CString text;
        m_edit->GetWindowText(text);
        return std::string(text);
    }

    std::unique_ptr<CWinApp> m_app;
    CMeasuringHost m_measuring;
    CRecordingHost m_host;
    CWnd m_window;
    CText m_text;
    std::unique_ptr<CInPlaceEdit> m_edit;
};

TEST(InPlaceEditFont, CellHeightIsKeptWithin20And36PixelsWithoutItalic)
{
    struct Case {
        LONG height;
        LONG expected;
    };
    for (Case c : {Case{12, 20}, Case{48, 36}, Case{30, 30}, Case{-30, 30}, Case{-8, 20}, Case{20, 20}, Case{36, 36}})
    {
        LOGFONT font = {};
        font.lfHeight = c.height;
        font.lfItalic = 1;
        font.lfWeight = 700;
        LOGFONT made = CInPlaceEdit::MakeEditFont(font);
        EXPECT_EQ(made.lfHeight, c.expected) << c.height;
        EXPECT_EQ(made.lfItalic, 0);
        EXPECT_EQ(made.lfWeight, 700);
    }
}

TEST(InPlaceEditPlace, AtLeast200By120OverTheObject)
{
    EXPECT_EQ(CInPlaceEdit::PlaceOver(CRect(10, 20, 30, 40), CPoint(5, 6)), CRect(15, 26, 215, 146));
    EXPECT_EQ(CInPlaceEdit::PlaceOver(CRect(10, 20, 400, 300), CPoint(-5, 0)), CRect(5, 20, 395, 300));
}

TEST(InPlaceEditLimit, TheEditsOwnTextIsLimitedAndNegativeMeansNone)
{
    struct Case {
        int length, selected;
        LONG max;
        BOOL over;
    };
    for (Case c : {Case{3, 0, 4, FALSE}, Case{4, 0, 4, TRUE}, Case{6, 0, 4, TRUE}, Case{4, 1, 4, FALSE},
                   Case{4, 4, 4, FALSE}, Case{100000, 0, -1, FALSE}, Case{0, 0, 0, TRUE}})
        EXPECT_EQ(CInPlaceEdit::IsOverLimit(c.length, c.selected, c.max), c.over)
            << c.length << " " << c.selected << " " << c.max;
}

TEST_F(InPlaceEditTest, ShownOverASmallObjectItIs200By120InAReadableFont)
{
    Begin();
    CRect r;
    m_edit->GetWindowRect(&r);
    m_window.ScreenToClient(&r);
    // (100.2, 50.5) rounds half up to (100, 51); the page lies at (30, 40) in the window.
    EXPECT_EQ(r, CRect(130, 91, 330, 211));
    EXPECT_EQ(std::string(m_edit->GetSavedText()), "Hello");
    CFont* font = m_edit->GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONT shown = {};
    font->GetLogFont(&shown);
    EXPECT_EQ(shown.lfHeight, 20);
    EXPECT_EQ(m_text.m_font.lfHeight, 12) << "the object's font stays as it was";
}

TEST_F(InPlaceEditTest, EnterWritesTheTypedTextBackAndRedrawsTheObjectAndTheEdit)
{
    Begin();
    w32::HarnessTypeText(" you");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Hello you");
    EXPECT_EQ(std::string(m_text.GetText()), "Hello") << "nothing is written while typing";
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(m_edit->IsWindowVisible());
    EXPECT_EQ(std::string(m_text.GetText()), "Hello you");
    EXPECT_EQ(m_edit->GetTextObject(), nullptr);
    EXPECT_EQ(m_host.m_changes, 1);
    EXPECT_EQ(m_host.m_outputUpdates, 1);
    ASSERT_EQ(m_host.m_redraws, 1);
    // The edit covered (100, 51)-(300, 171) of the page.
    CRect covered(100, 51, 300, 171);
    CRect both;
    both.IntersectRect(&m_host.m_area, &covered);
    EXPECT_EQ(both, covered) << "the area holds the edit's";
}

TEST_F(InPlaceEditTest, EscapeGivesTheObjectItsOldTextBack)
{
    Begin();
    w32::HarnessTypeText("XYZ");
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(m_edit->IsWindowVisible());
    EXPECT_EQ(std::string(m_text.GetText()), "Hello");
    EXPECT_EQ(m_host.m_changes, 0);
    EXPECT_EQ(m_host.m_outputUpdates, 0) << "an unchanged text is not laid out again";
    EXPECT_EQ(m_host.m_redraws, 1);
}

TEST_F(InPlaceEditTest, TabInsertsNothing)
{
    Begin();
    w32::HarnessKeyPress(VK_TAB);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Hello");
    EXPECT_TRUE(m_edit->IsWindowVisible());
}

TEST_F(InPlaceEditTest, AtTheLimitTypingBeepsButBackspaceEnterAndEscapePass)
{
    m_text.m_maxLength = 5;
    Begin();
    size_t beeps = w32::HarnessBeepLog().size();
    w32::HarnessTypeText("!");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Hello");
    ASSERT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
    EXPECT_EQ(w32::HarnessBeepLog().back(), 0u);
    w32::HarnessKeyPress(VK_BACK);
    w32::HarnessTypeText("p");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Hellp");
    EXPECT_EQ(w32::HarnessBeepLog().size(), beeps + 1);
    w32::HarnessKeyPress(VK_RETURN);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(std::string(m_text.GetText()), "Hellp");
}

TEST_F(InPlaceEditTest, AStoredTextOverTheLimitCanStillBeShortenedAndLeft)
{
    m_text.m_maxLength = 3;
    Begin();
    w32::HarnessTypeText("x");
    w32::HarnessKeyPress(VK_BACK);
    w32::HarnessKeyPress(VK_BACK);
    w32::HarnessKeyPress(VK_BACK);
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "He");
    w32::HarnessTypeText("y");
    w32::HarnessPumpUntilIdle();
    EXPECT_EQ(EditText(), "Hey");
    w32::HarnessKeyPress(VK_ESCAPE);
    w32::HarnessPumpUntilIdle();
    EXPECT_FALSE(m_edit->IsWindowVisible());
    EXPECT_EQ(std::string(m_text.GetText()), "Hello");
}

} // namespace
