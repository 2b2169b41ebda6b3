// The palette controls drawn headless and driven by harness input: presses, drags in their
// polling loops, menus and child windows; and the dialog-drawn levels slider, triangle marker
// and one-bit picture.
#include <win32.h>
#include <win32_harness.h>

#include <string>
#include <vector>

#include "kiln/color/color_modes.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/controls.h"
#include "kiln/testing/palette_host.h"
#include "platform/win32/testing/message_box_script.h"

using namespace w32;

namespace
{

class CControlsPalette : public CPaletteBase
{
public:
    CControlsPalette() : CPaletteBase(CIntPoint(200, 200), g_uiFaceColor) {}
    CControlContainer* C() { return m_container.get(); }
    void OnControlNotify(int id) override { m_notified.push_back(id); }
    void OnMenuCommand(int command) override { m_commands.push_back(command); }
    std::vector<int> m_notified;
    std::vector<int> m_commands;
};

class ControlsTest : public kiln_test::CPaletteGroupHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        m_group = new CPaletteGroupWindow(CIntRect(50, 40, 250, 240), false);
        m_palette = new CControlsPalette;
        m_group->AddPalette(m_palette);
    }
    void TearDown() override
    {
        delete m_group;
        CPaletteHostTest::TearDown();
    }
    void ShowPalette()
    {
        m_palette->ShowAsFrontTab();
        HarnessPumpUntilIdle();
    }
    CControlContainer* C() { return m_palette->C(); }
    std::vector<int>& Notified() { return m_palette->m_notified; }

    CControlsPalette* m_palette = nullptr;
};

TEST_F(ControlsTest, CheckBoxIsEightPixelsWithItsMarkAndTogglesOnAPress)
{
    auto* box = new CCheckBox(C(), 5, CIntPoint(10, 40), 0, 0);
    ShowPalette();
    EXPECT_EQ(At(CIntPoint(10, 40)), RGB(0, 0, 0));        // frame
    EXPECT_EQ(At(CIntPoint(13, 43)), RGB(255, 255, 255));  // empty inside
    EXPECT_EQ(At(CIntPoint(18, 40)), g_uiFaceColor);       // 8 wide
    Click(CIntPoint(14, 44));
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_EQ(Notified(), std::vector<int>{5});
    EXPECT_EQ(At(CIntPoint(13, 43)), RGB(0, 0, 0)); // the cross
    box->SetValue(0, true);
    EXPECT_EQ(At(CIntPoint(13, 43)), RGB(255, 255, 255));
}

TEST_F(ControlsTest, OptionButtonsOfOneGroupTurnEachOtherOff)
{
    auto* a = new COptionButton(C(), 6, CIntPoint(10, 40), 0, 1);
    auto* b = new COptionButton(C(), 7, CIntPoint(10, 60), 0, 1);
    auto* loose = new COptionButton(C(), 8, CIntPoint(10, 80), "Off", "On", 0);
    ShowPalette();
    Click(CIntPoint(13, 43));
    EXPECT_EQ(a->GetValue(), 1);
    Click(CIntPoint(13, 63));
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(a->GetValue(), 0);
    Click(CIntPoint(13, 63)); // a second click toggles it off again
    EXPECT_EQ(b->GetValue(), 0);
    Click(CIntPoint(13, 83));
    EXPECT_EQ(loose->GetValue(), 1);
    // A press dragged away before the release changes nothing.
    Drag({CIntPoint(13, 83), CIntPoint(150, 150)});
    EXPECT_EQ(loose->GetValue(), 1);
    EXPECT_EQ(Notified(), (std::vector<int>{6, 7, 7, 8}));
}

TEST_F(ControlsTest, FrameBoxStylesCursorsAndPressedLook)
{
    auto* page = new CFrameBox(C(), 1, CIntPoint(10, 40), CIntPoint(16, 16), 0);
    auto* bin = new CFrameBox(C(), 2, CIntPoint(40, 40), CIntPoint(16, 16), 1);
    auto* inner = new CFrameBox(C(), 3, CIntPoint(70, 40), CIntPoint(16, 16), 3);
    EXPECT_EQ(bin->GetBounds(), CIntRect(38, 36, 58, 56)); // the bin is widened
    const struct
    {
        CFrameBox* box;
        bool enabled;
        int cursor; // 0: none asked for
    } cursors[] = {
        {page, true, CURSOR_POINTING_HAND}, {page, false, 0}, {bin, true, 0},
        {bin, false, CURSOR_NO},            {inner, false, 0},
    };
    for (const auto& c : cursors)
    {
        c.box->SetFocusable(c.enabled);
        CursorId cursor = 0;
        int asked = c.box->GetCursor(c.box->GetPosition(), &cursor);
        EXPECT_EQ(asked ? cursor : 0, c.cursor) << c.box->GetStyle() << " " << c.enabled;
    }
    page->SetFocusable(true);
    inner->SetFocusable(true);
    ShowPalette();
    EXPECT_EQ(At(CIntPoint(73, 43)), RGB(0, 0, 0));       // frame 3 inside
    EXPECT_EQ(At(CIntPoint(75, 45)), RGB(255, 255, 255)); // white inside it
    inner->SetValue(1, true);
    EXPECT_EQ(At(CIntPoint(75, 45)), RGB(0, 0, 0)); // pressed: inverted
    inner->SetFocusable(false);
    inner->SetValue(1, true);
    EXPECT_EQ(At(CIntPoint(73, 43)), RGB(115, 115, 115)); // grey while disabled
    Click(CIntPoint(12, 48));
    EXPECT_EQ(Notified(), std::vector<int>{1});
}

TEST_F(ControlsTest, SliderClampsAndNotifiesAtEveryChangeAndAtTheRelease)
{
    auto* slider = new CSliderControl(C(), 9, CIntPoint(10, 40), CIntPoint(107, 14), 0, 100, 50, -1);
    EXPECT_EQ(slider->GetHelpText(), "Pick a number between 0 and 100");
    slider->SetValue(500, false);
    EXPECT_EQ(slider->GetValue(), 100);
    slider->SetRange(10, 20);
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_EQ(slider->GetHelpText(), "Pick a number between 10 and 20");
    slider->SetRange(0, 100);
    slider->SetValue(0, false);
    ShowPalette();
    int x0 = slider->ThumbX(0);
    int x50 = slider->ThumbX(50);
    int x100 = slider->ThumbX(100);
    Drag({CIntPoint(x0, 44), CIntPoint(x50, 44), CIntPoint(x100 + 30, 44)});
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_FALSE(slider->IsTracking());
    // At least one change while dragging, then the release.
    EXPECT_GE(Notified().size(), 2u);
}

TEST_F(ControlsTest, RangeSliderKeepsItsThumbsInOrder)
{
    auto* range = new CRangeSlider(C(), 3, CIntPoint(10, 40), CIntPoint(107, 14), 0, 100, 20, 80);
    const struct
    {
        int left, right, wantLeft, wantRight;
    } cases[] = {{30, 70, 30, 70}, {90, 60, 60, 60}, {-5, 150, 0, 100}, {50, 40, 40, 40}};
    for (const auto& c : cases)
    {
        range->SetValues(c.left, c.right, false);
        int l = 0, r = 0;
        range->GetValues(&l, &r);
        EXPECT_EQ(l, c.wantLeft);
        EXPECT_EQ(r, c.wantRight);
    }
    range->SetValues(20, 80, false);
    ShowPalette();
    // A press near the right thumb drags it; it never passes the left one.
    Drag({CIntPoint(range->ThumbX(80), 44), CIntPoint(range->ThumbX(10), 44)});
    int l = 0, r = 0;
    range->GetValues(&l, &r);
    EXPECT_EQ(l, 20);
    EXPECT_EQ(r, 20);
    EXPECT_FALSE(Notified().empty());
}

TEST_F(ControlsTest, ScrollBarChildClampsUserChangesAndNotifies)
{
    auto* bar = new CScrollBarControl(C(), 11, CIntPoint(150, 40), CIntPoint(0, 100), 0, 20, 5, true);
    bar->SetPage(8);
    ShowPalette();
    ASSERT_NE(bar->GetBar(), nullptr);
    EXPECT_TRUE(IsWindowVisible(bar->GetBar()));
    EXPECT_EQ(bar->GetBounds().right - bar->GetBounds().left, GetSystemMetrics(SM_CXVSCROLL));
    const struct
    {
        int code, thumb, want;
    } steps[] = {{SB_LINEDOWN, 0, 6}, {SB_PAGEDOWN, 0, 14}, {SB_PAGEDOWN, 0, 20},
                 {SB_LINEDOWN, 0, 20}, {SB_THUMBTRACK, 3, 3}, {SB_PAGEUP, 0, 0}};
    for (const auto& s : steps)
    {
        m_group->OnScroll(s.code, s.thumb, bar->GetBar());
        EXPECT_EQ(bar->GetValue(), s.want) << s.code;
    }
    EXPECT_EQ(Notified().size(), 5u); // the step that changed nothing is silent
    bar->SetValue(-4, false);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(GetScrollPos(bar->GetBar(), SB_CTL), 0);
    m_group->Hide();
    EXPECT_FALSE(IsWindowVisible(bar->GetBar()));
}

TEST_F(ControlsTest, NumberFieldNotifiesOnTheUsersEditOnly)
{
    auto* field = new CNumberField(C(), 12, CIntPoint(10, 40), CIntPoint(40, 16), 42, 4, 0, -1);
    EXPECT_EQ(field->GetHelpText(), "Enter a number");
    ShowPalette();
    ASSERT_NE(field->GetEdit(), nullptr);
    EXPECT_EQ(HarnessItemText(m_group->GetHandle(), 12), "42");
    field->SetValue(7, true);
    EXPECT_TRUE(Notified().empty());
    HarnessTypeIntoItem(m_group->GetHandle(), 12, "123");
    HarnessPumpUntilIdle();
    EXPECT_EQ(field->GetValue(), 123);
    ASSERT_FALSE(Notified().empty());
    EXPECT_EQ(Notified().back(), 12);
}

// Palette fields are 9 to 13 pixels high: the edit's type fits inside its border.
TEST_F(ControlsTest, ANumberFieldsDigitsFitItsHeight)
{
    const int heights[] = {11, 13, 16};
    std::vector<CNumberField*> fields;
    for (int height : heights)
        fields.push_back(new CNumberField(C(), 20 + height, CIntPoint(10, 40 + 2 * height),
                                          CIntPoint(30, height), 100, 3, 0, -1));
    ShowPalette();
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        ASSERT_NE(fields[i]->GetEdit(), nullptr) << heights[i];
        auto font = reinterpret_cast<HFONT>(SendMessageA(fields[i]->GetEdit(), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << heights[i];
        LOGFONTA lf{};
        ASSERT_NE(GetObjectA(font, sizeof(lf), &lf), 0) << heights[i];
        EXPECT_EQ(-lf.lfHeight, heights[i] - 2) << heights[i];
    }
}

TEST_F(ControlsTest, PopupMenuButtonSelectsItemsInRangeOnly)
{
    auto* button = new CPopupMenuButton(C(), 13, CIntPoint(10, 40), CIntPoint(80, 14), nullptr, 0);
    button->AddItem(501, "First");
    button->AddItem(502, "Second");
    button->AddItem(503, "Third");
    EXPECT_EQ(button->GetValue(), 1);
    for (int n : {0, 4, 1})
        button->SelectItem(n);
    EXPECT_TRUE(Notified().empty());
    button->SelectItem(3);
    EXPECT_EQ(button->GetValue(), 3);
    EXPECT_EQ(Notified(), std::vector<int>{13});
    EXPECT_EQ(button->GetItemCommand(2), 502);
    button->RemoveAllItems();
    EXPECT_EQ(button->GetItemCount(), 0);
    EXPECT_EQ(button->GetValue(), 0);
}

TEST_F(ControlsTest, PopupMenuTracksAndSendsTheChosenCommandToItsOwner)
{
    CPopupMenu menu(CIntPoint(20, 50));
    EXPECT_EQ(menu.AppendItem(601, "Alpha"), 1);
    EXPECT_EQ(menu.AppendItem(602, "Beta"), 1);
    menu.AppendSeparator();
    EXPECT_EQ(menu.GetItemCount(), 3);
    menu.EnableItem(1, false);
    EXPECT_TRUE(GetMenuState(menu.GetHandle(), 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(menu.AppendMenuString(99999), 0); // no such string
    menu.SetOwner(m_palette);
    ShowPalette();
    // Down twice past the greyed item, then Enter.
    HarnessKeyPress(VK_DOWN);
    HarnessKeyPress(VK_DOWN);
    HarnessKeyPress(VK_RETURN);
    int chosen = menu.Track(m_group);
    EXPECT_EQ(chosen, 602);
    EXPECT_EQ(m_palette->m_commands, std::vector<int>{602});
}

TEST_F(ControlsTest, ColorSwatchKinds)
{
    auto* swatch = new CColorSwatch(C(), 14, CIntPoint(10, 40), CIntPoint(20, 20));
    swatch->SetColor(COLOR_MODE_RGB, CColor(255, 0, 0, 0));
    ShowPalette();
    EXPECT_EQ(At(CIntPoint(20, 50)), RGB(255, 0, 0));
    EXPECT_EQ(At(CIntPoint(10, 40)), g_uiShadowColor); // bevel

    m_shell.m_picker = CColor(0, 0, 255, 0);
    swatch->SetKind(2);
    Click(CIntPoint(20, 50));
    EXPECT_TRUE(Notified().empty()); // the edit hook declines
    swatch->SetKind(1);
    Click(CIntPoint(20, 50));
    EXPECT_EQ(m_shell.m_pickerMode, COLOR_MODE_RGB);
    EXPECT_EQ(At(CIntPoint(20, 50)), RGB(0, 0, 255));
    EXPECT_EQ(Notified(), std::vector<int>{14});
    swatch->SetKind(3);
    CIntPoint s = Screen(CIntPoint(20, 50));
    HarnessDoubleClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_shell.m_pickerShown, 1);

    swatch->SetWhite();
    EXPECT_EQ(At(CIntPoint(20, 50)), RGB(255, 255, 255));
    swatch->SetExcludeRect(CIntRect(12, 42, 16, 46));
    swatch->SetBlack();
    EXPECT_EQ(At(CIntPoint(13, 43)), RGB(255, 255, 255)); // left unpainted
    EXPECT_EQ(At(CIntPoint(20, 50)), RGB(0, 0, 0));
}

TEST_F(ControlsTest, ColorPlaneRendersItsFieldAndFollowsTheMouse)
{
    auto* plane = new CColorPlane(C(), 15, CIntPoint(10, 40), 64, 64, true);
    ShowPalette();
    int values[4] = {0, 0, 255, 0}; // blue held at 255
    ASSERT_EQ(plane->Render(COLOR_MODE_RGB, 2, values), 1);
    // Red runs across, green down.
    EXPECT_EQ(At(CIntPoint(10 + 63, 40 + 40)) & 0xFF, 255u);
    EXPECT_EQ(At(CIntPoint(10, 40 + 40)) & 0xFF, 0u);
    EXPECT_EQ((At(CIntPoint(10 + 40, 40 + 63)) >> 8) & 0xFF, 255u);
    EXPECT_EQ(At(CIntPoint(10 + 40, 40 + 63)) >> 16, 255u);
    Drag({CIntPoint(20, 50), CIntPoint(10 + 63, 40 + 31), CIntPoint(400, 20)});
    EXPECT_EQ(plane->GetMarker(), CIntPoint(63, 0)); // clamped to the field
    int out[4] = {0, 0, 0, 0};
    plane->GetPoint(COLOR_MODE_RGB, 2, out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_GE(Notified().size(), 2u); // the press and the moves while held
}

// A press moves the marker outside any paint: the plane draws it there itself, with no
// drawing state left open and no box about one.
TEST_F(ControlsTest, APressOnTheColorPlaneDrawsItsMarkerWhereItLands)
{
    std::vector<std::string> boxes;
    w32test::ScriptMessageBoxes(&boxes);
    auto* plane = new CColorPlane(C(), 15, CIntPoint(10, 40), 64, 64, true);
    ShowPalette();
    int values[4] = {0, 0, 255, 0};
    ASSERT_EQ(plane->Render(COLOR_MODE_RGB, 2, values), 1);
    const CIntPoint ring(10 + 30 + 4, 40 + 30); // the right of the ring about (30, 30)
    const COLORREF field = At(ring);
    Drag({CIntPoint(10 + 30, 40 + 30)});
    EXPECT_EQ(plane->GetMarker(), CIntPoint(30, 30));
    EXPECT_NE(At(ring), field);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(ControlsTest, ColorPlaneSpansTheFullChannelsOfSixteenBitModes)
{
    auto* plane = new CColorPlane(C(), 15, CIntPoint(10, 40), 64, 32, true);
    ShowPalette();
    // HSB with the hue held at 0: saturation runs 0..65535 across, brightness down.
    int values[4] = {0, 65535, 65535, 0};
    ASSERT_EQ(plane->Render(COLOR_MODE_HSB, 0, values), 1);
    EXPECT_EQ(plane->GetMarker(), CIntPoint(63, 31));
    EXPECT_EQ(At(CIntPoint(10 + 63, 40 + 31)), RGB(255, 0, 0)); // full saturation, brightness
    EXPECT_EQ(At(CIntPoint(10, 40 + 31)), RGB(255, 255, 255));  // no saturation
    EXPECT_EQ(At(CIntPoint(10 + 63, 40)), RGB(0, 0, 0));        // no brightness
    // The marker placed by values gives them back exactly, not rounded to its pixel.
    int out[4] = {0, 0, 0, 0};
    values[1] = 40000;
    values[2] = 1000;
    plane->MoveMarker(COLOR_MODE_HSB, 0, values);
    EXPECT_EQ(plane->GetMarker(), CIntPoint(40000 * 63 / 65535, 1000 * 31 / 65535));
    plane->GetPoint(COLOR_MODE_HSB, 0, out);
    EXPECT_EQ(out[1], 40000);
    EXPECT_EQ(out[2], 1000);
    // Moved by the user, the marker's pixel tells: the right edge is 65535.
    Drag({CIntPoint(10 + 63, 40 + 15), CIntPoint(10 + 63, 40 + 31)});
    plane->GetPoint(COLOR_MODE_HSB, 0, out);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 65535);
}

TEST_F(ControlsTest, GreyPlaneMarkerSitsOnTheDiagonal)
{
    auto* plane = new CColorPlane(C(), 15, CIntPoint(10, 40), 52, 18, true);
    ShowPalette();
    int values[4] = {255, 0, 0, 0};
    ASSERT_EQ(plane->Render(COLOR_MODE_GRAY, 0, values), 1);
    EXPECT_EQ(plane->GetMarker(), CIntPoint(51, 17));
    // A press at (26, 9) of the field: (26 x 255 / 51 + 9 x 255 / 17) / 2 = (130 + 135) / 2.
    Click(CIntPoint(10 + 26, 40 + 9));
    int out[4] = {0, 0, 0, 0};
    plane->GetPoint(COLOR_MODE_GRAY, 0, out);
    EXPECT_EQ(out[0], 132);
}

TEST_F(ControlsTest, ColorRampPaintsThePenBetweenItsStops)
{
    CColorRamp ramp(nullptr, 16, CIntPoint(0, 0), CIntPoint(255, 10), COLOR_MODE_RGB, -1);
    EXPECT_EQ(ramp.GetColor(7), CColor(7, 7, 7, 7));
    CColorRamp grey(nullptr, 17, CIntPoint(0, 0), CIntPoint(255, 10), COLOR_MODE_GRAY, -1);
    EXPECT_EQ(grey.GetColor(7), CColor(255, 255, 255, 255));

    // Weight 255: the pen at the middle, straight lines to the stops' colours.
    ramp.SetStops(0, 255);
    ramp.PaintAt(100, CColor(200, 0, 0, 0), 255);
    EXPECT_EQ(ramp.GetMiddleStop(), 100);
    EXPECT_EQ(ramp.GetColor(100).GetChannel(0), 200);
    EXPECT_EQ(ramp.GetColor(50).GetChannel(0), 100); // 0 + 200 * 50 / 100
    EXPECT_EQ(ramp.GetColor(255).GetChannel(0), 255);
    EXPECT_EQ(ramp.GetColor(50).GetChannel(1), 0);

    // Weight 64 blends: old * 191 / 255 + new * 64 / 255, each product truncated.
    CColorRamp soft(nullptr, 18, CIntPoint(0, 0), CIntPoint(255, 10), COLOR_MODE_RGB, -1);
    soft.PaintAt(128, CColor(0, 0, 0, 0), 64);
    EXPECT_EQ(soft.GetColor(128).GetChannel(0), 128 * 191 / 255);
    // The middle stop never leaves the stops.
    soft.SetStops(10, 20);
    soft.PaintAt(200, CColor(0, 0, 0, 0), 64);
    EXPECT_EQ(soft.GetMiddleStop(), 20);
}

TEST_F(ControlsTest, ColorRampTakesThePickersColourOnAPress)
{
    auto* ramp = new CColorRamp(C(), 19, CIntPoint(0, 40), CIntPoint(200, 10), COLOR_MODE_RGB, -1);
    m_shell.m_picker = CColor(0, 255, 0, 0);
    ShowPalette();
    Click(CIntPoint(100, 45));
    EXPECT_EQ(ramp->GetColor(ramp->GetMiddleStop()), CColor(0, 255, 0, 0));
    COLORREF shown = At(CIntPoint(100, 45)); // the picture's column nearest the stop
    EXPECT_EQ(GetGValue(shown), 255);
    EXPECT_LE(GetRValue(shown), 4);
    EXPECT_EQ(Notified(), std::vector<int>{19});
}

TEST_F(ControlsTest, ToolButtonsFormOneGroupAndKnowTheirTools)
{
    const int table[][2] = {{4120, 1}, {4125, 2}, {4127, 3}, {4121, 4}, {4131, 5}, {4122, 6},
                            {4135, 7}, {4123, 8}, {4124, 9}, {4126, 10}, {4140, 11}, {4129, 12},
                            {4132, 13}, {4133, 14}, {4134, 15}, {4136, 16}, {4137, 17},
                            {4138, 18}, {4139, 19}, {4143, 20}, {4142, 21}, {4130, 0}, {1, 0}};
    for (const auto& t : table)
        EXPECT_EQ(CToolButton::ToolForPicture(t[0]), t[1]) << t[0];
    auto* lasso = new CToolButton(C(), 20, CIntPoint(10, 40), 4127, nullptr, 0, 1);
    auto* zoom = new CToolButton(C(), 21, CIntPoint(40, 40), 4132, nullptr, 0, 0);
    ShowPalette();
    Click(CIntPoint(45, 45));
    EXPECT_EQ(zoom->GetValue(), 1);
    EXPECT_EQ(lasso->GetValue(), 0);
    EXPECT_EQ(zoom->GetToolNumber(), 13);
    CIntPoint s = Screen(CIntPoint(45, 45));
    HarnessDoubleClick(s.x, s.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(m_shell.m_toolPalettesShown, 1);
}

TEST_F(ControlsTest, ToggleImageButtonWithoutAGroupTogglesOnRelease)
{
    CRgbaBitmap up(16, 16), down(16, 16);
    up.Fill(255, 255, 0);
    down.Fill(0, 0, 128);
    auto* alone = new CToggleImageButton(C(), 22, CIntPoint(10, 40), &up, &down, 0, 0);
    auto* a = new CToggleImageButton(C(), 23, CIntPoint(40, 40), &up, &down, 1, 5);
    auto* b = new CToggleImageButton(C(), 24, CIntPoint(60, 40), &up, &down, 0, 5);
    ShowPalette();
    EXPECT_EQ(At(CIntPoint(15, 45)), RGB(255, 255, 0));
    Click(CIntPoint(15, 45));
    EXPECT_TRUE(alone->IsPressed());
    EXPECT_EQ(At(CIntPoint(15, 45)), RGB(0, 0, 128));
    Click(CIntPoint(65, 45));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_FALSE(a->IsPressed());
    EXPECT_EQ(Notified(), (std::vector<int>{22, 24}));
}

TEST_F(ControlsTest, PictureControlShowsItsPictureAndAnimatesZoom)
{
    auto* picture = new CPictureControl(C(), 25, CIntPoint(10, 40), CIntPoint(40, 40));
    picture->GetBitmap()->Fill(0, 128, 0);
    ShowPalette();
    EXPECT_EQ(At(CIntPoint(30, 60)), RGB(0, 128, 0));
    EXPECT_EQ(picture->AnimateZoom(false, true), 0);
    // Shrinking from 36 wide by 4 a step to at most 10: 7 steps; growing from 20 to 36: 4.
    EXPECT_EQ(picture->AnimateZoom(true, true), 7);
    EXPECT_EQ(picture->AnimateZoom(true, false), 4);
    EXPECT_EQ(At(CIntPoint(30, 60)), RGB(0, 128, 0)); // the outlines are gone
}

TEST_F(ControlsTest, ShowsEveryKindInAPaletteGroupWindow)
{
    new CLabel(C(), 30, CIntPoint(10, 4), CIntPoint(150, 12), 0);
    static_cast<CLabel*>(m_palette->GetControl(30))->SetText("Controls");
    new CCheckBox(C(), 31, CIntPoint(10, 22), 0, 1);
    new COptionButton(C(), 32, CIntPoint(30, 22), 0, 0);
    new COptionButton(C(), 33, CIntPoint(60, 20), "Fast", "Slow", 0);
    new CFrameBox(C(), 34, CIntPoint(120, 20), CIntPoint(14, 14), 0);
    new CFrameBox(C(), 35, CIntPoint(145, 24), CIntPoint(14, 14), 1);
    new CFrameBox(C(), 36, CIntPoint(170, 20), CIntPoint(14, 14), 3);
    new CSliderControl(C(), 37, CIntPoint(10, 44), CIntPoint(120, 14), 0, 10, 4, -1);
    new CRangeSlider(C(), 38, CIntPoint(10, 64), CIntPoint(120, 14), 0, 100, 25, 70);
    auto* swatch = new CColorSwatch(C(), 39, CIntPoint(140, 44), CIntPoint(34, 34));
    swatch->SetColor(COLOR_MODE_RGB, CColor(0, 128, 255, 0));
    auto* menuButton = new CPopupMenuButton(C(), 40, CIntPoint(10, 84), CIntPoint(90, 14), nullptr, 0);
    menuButton->AddItem(1, "Normal");
    CPopupMenu menu(CIntPoint(0, 0));
    new CMenuArrowButton(C(), 41, CIntPoint(110, 84), CIntPoint(12, 14), &menu);
    auto* plane = new CColorPlane(C(), 42, CIntPoint(10, 104), 80, 80, true);
    auto* ramp = new CColorRamp(C(), 43, CIntPoint(100, 104), CIntPoint(90, 16), COLOR_MODE_RGB, -1);
    ShowPalette();
    int values[4] = {0, 0, 160, 0};
    plane->Render(COLOR_MODE_RGB, 2, values);
    ramp->Rebuild();
    EXPECT_EQ(At(CIntPoint(157, 61)), RGB(0, 128, 255));
    EXPECT_TRUE(HarnessSaveScreenshot("palette_controls.png"));
}

TEST(DialogControls, LevelsSliderKeepsItsEndsApartAndTheGammaRatio)
{
    CLevelsSlider slider(nullptr, CIntPoint(0, 0), 1, 2, 3, true);
    slider.SetGammaMarker(128);
    slider.SetBlack(100);
    // r = (128 - 0) / 255; marker = trunc(100 + r * 155).
    EXPECT_EQ(slider.GetGammaMarker(), static_cast<int>(100 + 128.0 / 255 * 155));
    slider.SetBlack(254);
    EXPECT_EQ(slider.GetBlack(), 253); // two below white
    EXPECT_EQ(slider.GetGammaMarker(), 254);
    slider.SetWhite(0);
    EXPECT_EQ(slider.GetWhite(), 255);
    CLevelsSlider plain(nullptr, CIntPoint(0, 0), 1, 2, 3, false);
    plain.SetBlack(255);
    plain.SetWhite(255);
    EXPECT_EQ(plain.GetBlack(), 255); // without a gamma marker the ends may meet
}

class DialogControlsTest : public kiln_test::CHeadlessScreenTest
{
protected:
    void SetUp() override
    {
        CHeadlessScreenTest::SetUp();
        LoadUiColorScheme();
        m_window = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 100, 100, 320, 120,
                                   nullptr, nullptr, nullptr, nullptr);
        for (int id : {1, 2, 3})
            CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 280, id * 20, 30, 16, m_window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        CHeadlessScreenTest::TearDown();
    }
    void Drag(CIntPoint from, CIntPoint to)
    {
        HarnessMouseDown(100 + from.x, 100 + from.y);
        HarnessMouseMove(100 + to.x, 100 + to.y);
        HarnessMouseUp(100 + to.x, 100 + to.y);
    }
    std::string Box(int id) { return HarnessItemText(m_window, id); }
    HWND m_window = nullptr;
};

TEST_F(DialogControlsTest, LevelsSliderDragsTheNearestMarkerAndWritesTheBoxes)
{
    CLevelsSlider slider(m_window, CIntPoint(10, 50), 1, 2, 3, true);
    EXPECT_EQ(Box(1), "0");
    EXPECT_EQ(Box(3), "255");
    EXPECT_EQ(slider.TrackMouse(CIntPoint(10 + 100, 50 + 30)), 0); // too far below
    Drag(CIntPoint(10 + 250, 52), CIntPoint(10 + 200, 52));
    EXPECT_EQ(slider.TrackMouse(CIntPoint(10 + 250, 52)), 1);
    EXPECT_EQ(slider.GetWhite(), 200);
    EXPECT_EQ(Box(3), "200");
    // Black and gamma at the same distance: black wins.
    slider.SetBlack(100);
    slider.SetGammaMarker(110);
    Drag(CIntPoint(10 + 105, 52), CIntPoint(10 + 60, 52));
    EXPECT_EQ(slider.TrackMouse(CIntPoint(10 + 105, 52)), 1);
    EXPECT_EQ(slider.GetBlack(), 60);
    EXPECT_EQ(Box(1), "60");
}

int RefuseEveryStep(int)
{
    return 0;
}

TEST_F(DialogControlsTest, TriangleMarkerStepsItsBoxWhileHeld)
{
    SetDlgItemTextA(m_window, 1, "10");
    CTriangleMarker up(m_window, CIntPoint(40, 20), 2, 1, 0);
    CIntRect r = up.GetRect();
    EXPECT_EQ(up.TrackMouse(CIntPoint(r.left - 10, r.top)), 0);
    HarnessMouseDown(100 + r.left + 2, 100 + r.top + 2);
    HarnessMouseUp(100 + r.left + 2, 100 + r.top + 2);
    EXPECT_EQ(up.TrackMouse(CIntPoint(r.left + 2, r.top + 2)), 1);
    int stepped = std::stoi(Box(1));
    EXPECT_GT(stepped, 10);
    EXPECT_EQ(up.GetValue(), stepped);

    CTriangleMarker down(m_window, CIntPoint(60, 20), 3, 1, 0);
    CIntRect d = down.GetRect();
    HarnessMouseDown(100 + d.left + 2, 100 + d.top + 2);
    HarnessMouseUp(100 + d.left + 2, 100 + d.top + 2);
    down.TrackMouse(CIntPoint(d.left + 2, d.top + 2));
    int lowered = std::stoi(Box(1));
    EXPECT_LT(lowered, stepped);
    // A callback that refuses leaves the box alone.
    down.SetCallback(RefuseEveryStep);
    HarnessMouseDown(100 + d.left + 2, 100 + d.top + 2);
    HarnessMouseUp(100 + d.left + 2, 100 + d.top + 2);
    down.TrackMouse(CIntPoint(d.left + 2, d.top + 2));
    EXPECT_EQ(std::stoi(Box(1)), lowered);
}

TEST_F(DialogControlsTest, MonoGraphBitmapExpandsBitsAndInvertsWhilePressed)
{
    // 4 x 2 pixels from one byte: 1001 0110.
    const std::uint8_t bits[] = {0x96};
    CMonoGraphBitmap graph(m_window, bits, CIntRect(20, 20, 24, 22));
    ASSERT_TRUE(graph.IsValid());
    const char* expect = "BWWBWBBW";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(graph.PixelAt(i % 4, i / 4), expect[i] == 'B' ? RGB(0, 0, 0) : RGB(255, 255, 255)) << i;
    HDC dc = GetDC(m_window);
    graph.Draw(dc);
    ReleaseDC(m_window, dc);
    EXPECT_EQ(HarnessScreenPixel(100 + 20, 100 + 20), RGB(0, 0, 0));
    EXPECT_EQ(HarnessScreenPixel(100 + 19, 100 + 19), RGB(0, 0, 0)); // the frame
    graph.Press();
    graph.Press(); // once only
    EXPECT_TRUE(graph.IsPressed());
    EXPECT_EQ(graph.PixelAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(HarnessScreenPixel(100 + 20, 100 + 20), RGB(255, 255, 255));
    graph.Release();
    EXPECT_EQ(graph.PixelAt(0, 0), RGB(0, 0, 0));
    EXPECT_TRUE(graph.HitTest(CIntPoint(23, 21)));
    EXPECT_FALSE(graph.HitTest(CIntPoint(24, 21)));
}

} // namespace
