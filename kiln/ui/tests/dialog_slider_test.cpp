// The dialog sliders on a real dialog: the texts they write, clamping, the stored start value,
// drags through the harness, the hit area, hiding, and the gamma slider's text.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/resources/string_ids.h"
#include "kiln/ui/dialog_slider.h"
#include "kiln/foundation/settings.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/dialog_items.h"

#include <string>

using namespace w32;

namespace
{

constexpr int ID_EDIT = 9;

const DialogItem ITEMS[] = {DlgEditText(ID_EDIT, 10, 10, 40, 12)};
const DialogTemplate TEMPLATE{"Slider", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, "MS Sans Serif", 8, ITEMS,
                              std::size(ITEMS)};

int g_changes = 0;
int g_valueCalls = 0;
void Changed() { ++g_changes; }
void ValueChanged(HWND) { ++g_valueCalls; }

INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogSliderTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        g_changes = g_valueCalls = 0;
        m_dialog = CreateDialogIndirectParamA(nullptr, &TEMPLATE, nullptr, Proc, 0);
        ShowWindow(m_dialog, SW_SHOW);
        HarnessPumpUntilIdle();
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        CDialogScreenTest::TearDown();
    }
    POINT ToScreen(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(m_dialog, &p);
        return p;
    }
    // Presses at (x, y) of the dialog, queues a move to toX and the release there, and lets
    // the slider's loop take them.
    int Drag(CDialogSlider& slider, int x, int y, int toX)
    {
        POINT from = ToScreen(x, y), to = ToScreen(toX, y);
        HarnessMouseMove(from.x, from.y);
        HarnessPumpUntilIdle();
        HarnessMouseDown(from.x, from.y);
        HarnessMouseMove(to.x, to.y);
        HarnessMouseUp(to.x, to.y);
        return slider.OnButtonDown(POINT{x, y});
    }
    std::string Text() { return HarnessItemText(m_dialog, ID_EDIT); }
    HWND m_dialog = nullptr;
};

} // namespace

TEST_F(DialogSliderTest, TextsAndClamping)
{
    struct Case
    {
        double minimum, maximum;
        int decimal;
        double start;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {1, 100, 0, 37.9, "37", 37.9},   {1, 100, 0, 150, "100", 100}, {1, 100, 0, -5, "1", 1},
        {-100, 100, 0, 25, "+25", 25},   {-100, 100, 0, -3, "-3", -3}, {-100, 100, 0, 0, "0", 0},
        {0, 5, 1, 1.46, "1.4", 1.46},    {0, 5, 1, 7, "5", 5},         {200, 400, 0, 0, "200", 200},
    };
    for (const Case& c : cases)
    {
        CDialogSlider slider(m_dialog, 20, 60, 100, c.minimum, c.maximum, -1, ID_EDIT, c.decimal, c.start);
        EXPECT_EQ(Text(), c.text) << c.start;
        EXPECT_DOUBLE_EQ(slider.GetValue(), c.value) << c.start;
        double v = c.maximum + 1;
        slider.ClampToRange(&v);
        EXPECT_EQ(v, c.maximum);
    }
}

TEST_F(DialogSliderTest, StartsFromTheStoredValueHeldToTheRange)
{
    WriteSettingDouble(IDS_KEY_RED_GAMMA, 250.0);
    CDialogSlider held(m_dialog, 20, 60, 100, 1, 100, IDS_KEY_RED_GAMMA, ID_EDIT, 0, 50);
    EXPECT_EQ(held.GetValue(), 100);
    held.SetValue(42, 0);
    held.SaveSetting();
    EXPECT_EQ(ReadSettingDouble(IDS_KEY_RED_GAMMA, 0), 42);
    EXPECT_EQ(Text(), "100") << "SetValue leaves the box";
}

TEST_F(DialogSliderTest, SetValueIgnoresTinyChangesUnlessForced)
{
    CDialogSlider slider(m_dialog, 20, 60, 100, 0, 10, -1, ID_EDIT, 1, 5);
    slider.SetValue(5.0005, 0);
    EXPECT_EQ(slider.GetValue(), 5.0);
    slider.SetValue(5.0005, 1);
    EXPECT_EQ(slider.GetValue(), 5.0005);
    slider.SetValue(-3, 0);
    EXPECT_EQ(slider.GetValue(), 0);
    EXPECT_EQ(slider.ThumbOffset(), 0);
    slider.SetValue(7.5, 0);
    EXPECT_EQ(slider.ThumbOffset(), 75);
}

TEST_F(DialogSliderTest, DragRewritesTheBoxAndCallsBack)
{
    CDialogSlider slider(m_dialog, 20, 60, 100, 1, 101, -1, ID_EDIT, 0, 1);
    slider.SetChangedCallback(Changed);
    slider.SetValueCallback(ValueChanged);
    EXPECT_EQ(Drag(slider, 20, 61, 70), 1);
    EXPECT_EQ(slider.GetValue(), 51);
    EXPECT_EQ(Text(), "51");
    EXPECT_GE(g_changes, 1);
    EXPECT_EQ(g_changes, g_valueCalls);
    EXPECT_EQ(GetFocus(), nullptr) << "the focus is taken from every window";
    // Beyond the track's end the value stops at the maximum.
    EXPECT_EQ(Drag(slider, 70, 61, 400), 1);
    EXPECT_EQ(slider.GetValue(), 101);
    // The thumb is drawn where the value puts it.
    RECT thumb = slider.GetThumbRect();
    POINT inside = ToScreen((thumb.left + thumb.right) / 2, thumb.top + 1);
    EXPECT_NE(HarnessScreenPixel(inside.x, inside.y), HarnessScreenPixel(ToScreen(60, 56).x, ToScreen(60, 56).y));
}

TEST_F(DialogSliderTest, HitAreaAndHiding)
{
    CDialogSlider slider(m_dialog, 20, 60, 100, 0, 100, -1, ID_EDIT, 0, 30);
    struct Case
    {
        int x, y, taken;
    };
    const Case cases[] = {{15, 55, 1}, {14, 60, 0}, {124, 68, 1}, {125, 60, 0}, {60, 54, 0}, {60, 69, 0}};
    for (const Case& c : cases)
    {
        double before = slider.GetValue();
        EXPECT_EQ(slider.OnButtonDown(POINT{c.x, c.y}), c.taken) << c.x << "," << c.y;
        if (!c.taken)
        {
            EXPECT_EQ(slider.GetValue(), before);
        }
        slider.SetValue(30, 1);
    }
    slider.Hide();
    EXPECT_EQ(slider.OnButtonDown(POINT{60, 61}), 0) << "hidden";
    slider.Show();
    EXPECT_EQ(slider.OnButtonDown(POINT{60, 61}), 1);
}

TEST_F(DialogSliderTest, DecimalSliderGamma)
{
    CDecimalSlider slider(m_dialog, POINT{20, 60}, 100, ID_EDIT, 0);
    EXPECT_EQ(slider.m_minimum, 0);
    EXPECT_EQ(slider.m_maximum, 100);
    struct Case
    {
        int position;
        const char* text;
    };
    // 0.5 / (1 - p / w) + 0.005 as "%3.2f", held to 0.1 .. 3.0.
    const Case cases[] = {{0, "0.51"}, {50, "1.00"}, {75, "2.00"}, {90, "3.00"}};
    for (const Case& c : cases)
    {
        slider.SetPosition(c.position);
        slider.UpdateEditText();
        EXPECT_EQ(Text(), c.text) << c.position;
    }
    SetDlgItemTextA(m_dialog, ID_EDIT, "keep");
    slider.SetPosition(100);
    slider.UpdateEditText();
    EXPECT_EQ(Text(), "keep") << "nothing at the track's end";
    slider.SetPosition(250);
    EXPECT_EQ(slider.m_position, 100);
    slider.SetMiddle();
    EXPECT_EQ(slider.m_position, 50);

    const struct
    {
        const char* text;
        double value;
    } reads[] = {{"1.5", 1.5}, {"0.01", 0.1}, {"abc", 0.1}, {"9", 3.0}};
    for (const auto& r : reads)
    {
        SetDlgItemTextA(m_dialog, ID_EDIT, r.text);
        EXPECT_DOUBLE_EQ(slider.GetValue(), r.value) << r.text;
    }

    slider.SetChangedCallback(Changed);
    POINT from = ToScreen(30, 61), to = ToScreen(95, 61);
    HarnessMouseMove(from.x, from.y);
    HarnessPumpUntilIdle();
    HarnessMouseDown(from.x, from.y);
    HarnessMouseMove(to.x, to.y);
    HarnessMouseUp(to.x, to.y);
    EXPECT_EQ(slider.OnButtonDown(POINT{30, 61}), 1);
    EXPECT_EQ(slider.m_position, 75);
    EXPECT_EQ(Text(), "2.00");
    EXPECT_GE(g_changes, 1);
    EXPECT_EQ(slider.OnButtonDown(POINT{30, 66}), 0) << "10 px high";
}
