// Palette group windows: tabs selected by click, reordered and restored from the saved places,
// the title bar's drag, close button and size box, and the palettes' controls receiving input.
#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/testing/palette_host.h"

using namespace w32;

namespace
{

constexpr int CLOSE_COMMAND = 777;

// A control that counts presses and notifies its palette.
class CPressCounter : public CControl
{
public:
    CPressCounter(CControlContainer* c, int id, const CIntRect& r) : CControl(c, id, r) {}
    void Draw() override { GetHostWindow()->FillRectColor(m_bounds, RGB(0, 128, 0)); }
    int OnButtonDown(CIntPoint) override
    {
        ++m_presses;
        Notify();
        return 1;
    }
    int m_presses = 0;
};

class CTestPalette : public CPaletteBase
{
public:
    CTestPalette(int captionId, int height) : CPaletteBase(CIntPoint(120, height), g_uiFaceColor)
    {
        new CPaletteTitleBar(m_container.get(), 1, CIntPoint(120, PALETTE_TITLE_HEIGHT),
                             CLOSE_COMMAND, true, true);
        new CPaletteTab(m_container.get(), 4, captionId, CIntPoint(0, PALETTE_TITLE_HEIGHT),
                        CIntPoint(40, PALETTE_TAB_HEIGHT), g_uiFaceColor, RGB(0, 0, 0));
        m_counter = new CPressCounter(m_container.get(), 10, CIntRect(10, 40, 50, 60));
        m_counter->SetHelpText("Counts");
    }
    void OnControlNotify(int id) override { m_notified.push_back(id); }
    void BeforeHostMove() override { ++m_beforeMoves; }
    CPaletteTitleBar* TitleBar() { return static_cast<CPaletteTitleBar*>(GetControl(1)); }
    CPressCounter* m_counter;
    std::vector<int> m_notified;
    int m_beforeMoves = 0;
};

class PaletteGroupWindowTest : public kiln_test::CPaletteHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        m_group = new CPaletteGroupWindow(CIntRect(100, 50, 220, 150), true);
        m_a = new CTestPalette(0, 100);
        m_b = new CTestPalette(0, 140);
        m_group->AddPalette(m_a);
        m_group->AddPalette(m_b);
    }
    void TearDown() override
    {
        delete m_group;
        CPaletteHostTest::TearDown();
    }
    CIntPoint Screen(CIntPoint client) { return m_group->ClientToScreenPoint(client); }
    void Click(CIntPoint client)
    {
        CIntPoint s = Screen(client);
        HarnessClick(s.x, s.y);
        HarnessPumpUntilIdle();
    }

    CPaletteGroupWindow* m_group = nullptr;
    CTestPalette* m_a = nullptr;
    CTestPalette* m_b = nullptr;
};

TEST_F(PaletteGroupWindowTest, StartsHiddenAsAPanelChildOfTheFrame)
{
    HWND hwnd = m_group->GetHandle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetParent(hwnd), m_shell.m_frame);
    EXPECT_FALSE(m_group->IsVisible());
    char cls[64];
    GetClassNameA(hwnd, cls, sizeof(cls));
    EXPECT_EQ(std::string(cls).substr(std::string(cls).size() - 6), ":Panel");
    EXPECT_TRUE(m_group->IsPaletteWindow());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 100));
    EXPECT_EQ(m_group->GetCurrentContainer(), m_a->GetContainer());
    // The tabs sit side by side under the title bar.
    EXPECT_EQ(m_a->GetControl(4)->GetPosition(), CIntPoint(0, PALETTE_TITLE_HEIGHT));
    EXPECT_EQ(m_b->GetControl(4)->GetPosition(), CIntPoint(40, PALETTE_TITLE_HEIGHT));
}

TEST_F(PaletteGroupWindowTest, ClickOnAnotherTabMakesItCurrentAndFitsTheWindow)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    EXPECT_TRUE(m_a->IsShown());
    Click(CIntPoint(50, PALETTE_TITLE_HEIGHT + 5));
    EXPECT_TRUE(m_b->IsFrontTab());
    EXPECT_TRUE(m_b->GetContainer()->IsFront());
    EXPECT_FALSE(m_a->GetContainer()->IsFront());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 140));
}

// A palette whose own control 4 is not its tab gives the tab another id.
class CTabSeventyPalette : public CPaletteBase
{
public:
    CTabSeventyPalette() : CPaletteBase(CIntPoint(120, 120), g_uiFaceColor)
    {
        new CPaletteTitleBar(m_container.get(), 1, CIntPoint(120, PALETTE_TITLE_HEIGHT), 0, false,
                             false);
        new CPressCounter(m_container.get(), 4, CIntRect(10, 60, 50, 80));
        new CPaletteTab(m_container.get(), 70, 0, CIntPoint(5, 14), CIntPoint(30, 14),
                        g_uiFaceColor, RGB(0, 0, 0));
    }
};

TEST_F(PaletteGroupWindowTest, ATabIsFoundWhateverItsId)
{
    auto* c = new CTabSeventyPalette;
    m_group->AddPalette(c);
    EXPECT_EQ(c->GetControl(70)->GetPosition(), CIntPoint(80, PALETTE_TITLE_HEIGHT));
    EXPECT_EQ(c->GetControl(4)->GetPosition(), CIntPoint(10, 60)) << "its own control stays";
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    Click(CIntPoint(90, PALETTE_TITLE_HEIGHT + 5));
    EXPECT_TRUE(c->IsFrontTab());
}

TEST_F(PaletteGroupWindowTest, ControlsOfTheFrontPaletteGetPressesAndNotify)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(100, 50));
    Click(CIntPoint(20, 45));
    EXPECT_EQ(m_a->m_counter->m_presses, 1);
    EXPECT_EQ(m_a->m_notified, std::vector<int>{10});
    EXPECT_EQ(m_b->m_counter->m_presses, 0);
    // Hidden controls take nothing.
    m_a->m_counter->Hide();
    Click(CIntPoint(20, 45));
    EXPECT_EQ(m_a->m_counter->m_presses, 1);
    m_a->m_counter->Show();
    CIntPoint s = Screen(CIntPoint(30, 50));
    const int overBefore = m_shell.m_pointerOverPalette;
    HarnessMouseMove(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_shell.m_help, "Counts");
    // The shell hears of every move over the group.
    EXPECT_GT(m_shell.m_pointerOverPalette, overBefore);
}

TEST_F(PaletteGroupWindowTest, ThePaletteIsPaintedWithItsControls)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    CIntPoint counter = Screen(CIntPoint(20, 45));
    EXPECT_EQ(HarnessScreenPixel(counter.x, counter.y), RGB(0, 128, 0));
    CIntPoint face = Screen(CIntPoint(100, 80));
    EXPECT_EQ(HarnessScreenPixel(face.x, face.y), g_uiFaceColor);
    CIntPoint close = Screen(m_a->TitleBar()->GetCloseButtonRect().TopLeft());
    EXPECT_EQ(HarnessScreenPixel(close.x, close.y), RGB(0, 0, 0));
    EXPECT_TRUE(HarnessSaveScreenshot("palette_group_window.png"));
}

TEST_F(PaletteGroupWindowTest, DraggingTheTitleBarMovesTheWindowOnRelease)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    CIntPoint s = Screen(CIntPoint(30, 5));
    HarnessMouseDown(s.x, s.y);
    HarnessMouseMove(s.x + 10, s.y + 5);
    HarnessMouseMove(s.x + 40, s.y + 30);
    HarnessMouseUp(s.x + 40, s.y + 30);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(140, 80));
    EXPECT_EQ(m_a->m_beforeMoves, 1);
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.top, 0); // confinement ended
}

TEST_F(PaletteGroupWindowTest, CloseButtonSendsItsCommandOnlyWhenReleasedOnIt)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    CIntRect close = m_a->TitleBar()->GetCloseButtonRect();
    Click(CIntPoint(close.left + 3, close.top + 3));
    EXPECT_EQ(m_shell.m_commands, std::vector<int>{CLOSE_COMMAND});
    CIntPoint s = Screen(CIntPoint(close.left + 3, close.top + 3));
    HarnessMouseDown(s.x, s.y);
    HarnessMouseMove(s.x - 40, s.y + 40);
    HarnessMouseUp(s.x - 40, s.y + 40);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_shell.m_commands.size(), 1u);
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(100, 50)); // and no move either
}

TEST_F(PaletteGroupWindowTest, SizeBoxFoldsAndUnfolds)
{
    m_a->TitleBar()->SetFoldedRect(CIntRect(0, 0, 120, 27));
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    CIntRect box = m_a->TitleBar()->GetSizeBoxRect();
    Click(CIntPoint(box.left + 3, box.top + 3));
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 27));
    EXPECT_EQ(m_a->GetSize(), CIntPoint(120, 100)); // the natural size is kept
    Click(CIntPoint(box.left + 3, box.top + 3));
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 100));
}

TEST_F(PaletteGroupWindowTest, UnfoldingNearTheBottomMovesTheWindowUp)
{
    // Frame client 480 high, status bar 20: the usable bottom is 460.
    m_a->TitleBar()->SetFoldedRect(CIntRect(0, 0, 120, 27));
    // Shown first: showing a palette fits its group to the palette's size.
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    m_group->SetPosition(CIntPoint(100, 433));
    m_group->FitToSize(CIntPoint(120, 27));
    m_a->TitleBar()->ToggleFold();
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 100));
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(100, 360)); // stayed on the bottom edge
    m_a->TitleBar()->ToggleFold();
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(100, 433));
}

TEST_F(PaletteGroupWindowTest, OrderTabsFromSettingsSortsStablyAndRestoresTheFront)
{
    auto* c = new CTestPalette(0, 80);
    m_group->AddPalette(c);
    m_a->SetSavedPlace(CIntPoint(10, 10), 2, false, false);
    m_b->SetSavedPlace(CIntPoint(20, 20), 1, true, true);
    c->SetSavedPlace(CIntPoint(30, 40), 1, true, true);
    m_group->OrderTabsFromSettings();
    EXPECT_EQ(m_group->GetPalette(0), m_b);
    EXPECT_EQ(m_group->GetPalette(1), c);
    EXPECT_EQ(m_group->GetPalette(2), m_a);
    EXPECT_EQ(m_group->GetCurrentPalette(), c); // the last saved front
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 80));
    EXPECT_EQ(m_group->GetPosition(), CIntPoint(30, 40));
    EXPECT_TRUE(m_group->IsVisible());
    EXPECT_EQ(m_b->GetControl(4)->GetPosition().x, 0);
    EXPECT_EQ(c->GetControl(4)->GetPosition().x, 40);
    EXPECT_EQ(m_a->GetControl(4)->GetPosition().x, 80);
}

TEST_F(PaletteGroupWindowTest, WithNoSavedFrontTheFirstBecomesCurrent)
{
    m_a->SetSavedPlace(CIntPoint(5, 5), 3, false, false);
    m_b->SetSavedPlace(CIntPoint(6, 6), 0, false, false);
    m_group->OrderTabsFromSettings();
    EXPECT_EQ(m_group->GetCurrentPalette(), m_b);
    EXPECT_FALSE(m_group->IsVisible());
}

TEST_F(PaletteGroupWindowTest, MovingATabKeepsTheCurrentPalette)
{
    m_group->SelectTab(1);
    m_group->MoveTab(1, 0);
    EXPECT_EQ(m_group->GetPalette(0), m_b);
    EXPECT_EQ(m_group->GetCurrentPalette(), m_b);
    EXPECT_EQ(m_b->GetTabIndex(), 0);
}

TEST_F(PaletteGroupWindowTest, DropFrameIsTwoPixelsFromY29AndErasesItself)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    CIntPoint in = Screen(CIntPoint(60, 29)), inside = Screen(CIntPoint(60, 31)),
              above = Screen(CIntPoint(60, 28)), left = Screen(CIntPoint(1, 70));
    COLORREF before = HarnessScreenPixel(in.x, in.y);
    COLORREF beforeLeft = HarnessScreenPixel(left.x, left.y);
    COLORREF beforeInside = HarnessScreenPixel(inside.x, inside.y);
    COLORREF beforeAbove = HarnessScreenPixel(above.x, above.y);
    m_group->InvertDropFrame();
    EXPECT_EQ(HarnessScreenPixel(in.x, in.y), before ^ 0xFFFFFF);
    EXPECT_EQ(HarnessScreenPixel(left.x, left.y), beforeLeft ^ 0xFFFFFF);
    EXPECT_EQ(HarnessScreenPixel(inside.x, inside.y), beforeInside);
    EXPECT_EQ(HarnessScreenPixel(above.x, above.y), beforeAbove);
    m_group->InvertDropFrame();
    EXPECT_EQ(HarnessScreenPixel(in.x, in.y), before);
}

TEST_F(PaletteGroupWindowTest, OrdinalCountsGroupWindowsTopmostFirst)
{
    CPaletteGroupWindow second(CIntRect(0, 0, 50, 50), false);
    second.BringToTop();
    EXPECT_EQ(second.GetOrdinal(), 0);
    EXPECT_EQ(m_group->GetOrdinal(), 1);
}

TEST_F(PaletteGroupWindowTest, ClosingHidesTheGroupAndKeepsItsPalettes)
{
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    m_group->Close();
    EXPECT_TRUE(IsWindow(m_group->GetHandle()));
    EXPECT_FALSE(m_group->IsVisible());
    EXPECT_EQ(m_group->GetPaneCount(), 2);
}

// A palette without a tab may give id 4 to a control of its own: the group neither moves nor
// hides it.
TEST_F(PaletteGroupWindowTest, AControlFourThatIsNoTabStaysWhereItIs)
{
    auto* plain = new CPaletteBase(CIntPoint(120, 40), g_uiFaceColor);
    auto* control = new CPressCounter(plain->GetContainer(), 4, CIntRect(70, 6, 90, 26));
    CPaletteGroupWindow bare(CIntRect(0, 300, 120, 340), false);
    bare.AddPalette(plain);
    bare.LayoutTabs();
    plain->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    EXPECT_EQ(control->GetPosition(), CIntPoint(70, 6));
    EXPECT_TRUE(control->IsVisible());
    CIntPoint s = bare.ClientToScreenPoint(CIntPoint(75, 10));
    HarnessClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(control->m_presses, 1);
}

// A control with a child window of its own: it hears when its palette's window shows it.
class CShownRecorder : public CControl
{
public:
    CShownRecorder(CControlContainer* c, int id) : CControl(c, id, CIntRect(5, 40, 15, 50)) {}
    void OnHostShown(bool shown) override { m_shown.push_back(shown); }
    std::vector<bool> m_shown;
};

// A palette whose size box zooms back to a natural size other than its present one.
class CZoomingPalette : public CTestPalette
{
public:
    CZoomingPalette() : CTestPalette(0, 90) {}
    CIntPoint GetSize() const override { return CIntPoint(120, 200); }
};

TEST_F(PaletteGroupWindowTest, ShowAsFrontTabFitsTheGroupAndHidesTheFormerFrontsChildWindows)
{
    auto* recorder = new CShownRecorder(m_a->GetContainer(), 20);
    m_a->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 100));
    recorder->m_shown.clear();
    m_b->ShowAsFrontTab();
    HarnessPumpUntilIdle();
    EXPECT_TRUE(m_b->IsShown());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 140));
    EXPECT_EQ(recorder->m_shown, std::vector<bool>{false});
    m_a->ShowAsFrontTab();
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 100));
    EXPECT_EQ(recorder->m_shown, (std::vector<bool>{false, true}));
}

TEST_F(PaletteGroupWindowTest, TheGroupTakesAPalettesPresentSizeNotItsNaturalOne)
{
    auto* zooming = new CZoomingPalette;
    m_group->AddPalette(zooming);
    zooming->ShowAsFrontTab();
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 90));
    m_a->ShowAsFrontTab();
    zooming->SetSavedPlace(CIntPoint(0, 0), 0, true, true);
    m_a->SetSavedPlace(CIntPoint(0, 0), 1, true, false);
    m_b->SetSavedPlace(CIntPoint(0, 0), 2, true, false);
    m_group->OrderTabsFromSettings();
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 90));
    Click(CIntPoint(50, PALETTE_TITLE_HEIGHT + 5));
    Click(CIntPoint(5, PALETTE_TITLE_HEIGHT + 5));
    EXPECT_TRUE(zooming->IsFrontTab());
    EXPECT_EQ(m_group->GetSize(), CIntPoint(120, 90));
}

} // namespace
