// The Levels dialog on a headless screen with the stand-in shells: opened on a window's
// entries, driven through its boxes, sliders, buttons, eyedroppers and file buttons, and closed
// with OK or Cancel, with what it asked of the application checked.
#include <gtest/gtest.h>

#include <win32.h>
#include <win32_harness.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color_pick_shell_stand_in.h"
#include "editor_dialog_shell_stand_in.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/dialogs/levels_dialog.h"
#include "kiln/dialogs/levels_model.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/files.h"
#include "kiln/testing/headless_screen.h"

using namespace w32;

namespace
{

class CPickerShell final : public kiln_test::CColorPickShellStandIn
{
public:
    std::vector<std::string> m_asked;

protected:
    void RecordFileAsked(int type, int save) override
    {
        m_asked.push_back(std::to_string(type) + (save ? " save" : " load"));
    }
};

void ThePickBefore(int, const CColor&, const CColor&, int) {}
void TheCursorBefore(int* cursor)
{
    *cursor = 1;
}

class LevelsDialogTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        m_shell.m_window = reinterpret_cast<CDocumentWindow*>(&m_windowStandIn);
        m_shell.m_cursorHook = TheCursorBefore;
        m_colors.m_pick = ThePickBefore;
        g_editorDialogShellService.Install(&m_shell);
        g_colorDialogShellService.Install(&m_colors);
        WriteSettingInt(IDS_KEY_LEVEL_BLACK_PT, 3);
        WriteSettingInt(IDS_KEY_LEVEL_WHITE_PT, 97);
    }
    void TearDown() override
    {
        if (HWND d = GetLevelsDialog())
        {
            SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
            HarnessPumpUntilIdle();
        }
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        g_editorDialogShellService.Remove();
        CDialogScreenTest::TearDown();
    }
    HWND Open()
    {
        EXPECT_EQ(ShowLevelsDialog(m_shell.m_window), 1);
        HarnessPumpUntilIdle();
        return GetLevelsDialog();
    }
    static void Type(HWND d, int id, const char* text)
    {
        HarnessTypeIntoItem(d, id, text);
        HarnessPumpUntilIdle();
    }
    static void Click(HWND d, int id)
    {
        HarnessClickItem(d, id);
        HarnessPumpUntilIdle();
    }
    static void ChooseEntry(HWND d, int entry)
    {
        SendDlgItemMessageA(d, LEVELS_CHANNEL, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(LEVELS_CHANNEL, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, LEVELS_CHANNEL)));
        HarnessPumpUntilIdle();
    }
    // A press at a client point of the dialog, moved to another and released there.
    static void Drag(HWND d, CIntPoint from, CIntPoint to)
    {
        POINT a{from.x, from.y};
        POINT b{to.x, to.y};
        ClientToScreen(d, &a);
        ClientToScreen(d, &b);
        HarnessMouseMove(a.x, a.y);
        HarnessMouseDown(a.x, a.y);
        HarnessMouseMove((a.x + b.x) / 2, b.y);
        HarnessMouseMove(b.x, b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }
    static void ClickAt(HWND d, CIntPoint p)
    {
        POINT a{p.x, p.y};
        ClientToScreen(d, &a);
        HarnessClick(a.x, a.y);
        HarnessPumpUntilIdle();
    }
    static const CLevelsEntry& Entry(int i) { return GetLevelsDialogModel()->GetEntry(i); }
    static int Table(int i, int v) { return GetLevelsDialogModel()->GetTables().GetTable(i)[v]; }
    static std::vector<int> Sliders()
    {
        int input[3] = {};
        int output[2] = {};
        GetLevelsDialogSliders(input, output);
        return {input[0], input[1], input[2], output[0], output[1]};
    }

    int m_windowStandIn = 0;
    kiln_test::CEditorDialogShellStandIn m_shell;
    CPickerShell m_colors;
    kiln_test::CScratchFolder m_folder{"levels-dialog"};
};

} // namespace

TEST_F(LevelsDialogTest, OpensOnTheEntriesWithTheEyedropperAndAPreviewInTheDocument)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(HarnessWindowTree(d).m_text, "Levels");
    EXPECT_EQ(kiln_test::ComboEntriesOf(d, LEVELS_CHANNEL),
              (std::vector<std::string>{"RGB", "Red", "Green", "Blue"}));
    EXPECT_EQ(kiln_test::ComboTextOf(d, LEVELS_CHANNEL), "RGB");
    EXPECT_EQ(m_shell.m_histogramChannels, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(GetLevelsDialogModel()->GetEntryCount(), 4);
    EXPECT_EQ(HarnessItemText(d, LEVELS_GAMMA), "1.00");
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_BLACK), "0");
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "255");
    EXPECT_EQ(m_colors.m_tool, 12) << "the Eyedropper";
    EXPECT_NE(m_colors.m_pick, ThePickBefore);
    EXPECT_NE(m_shell.m_cursorHook, TheCursorBefore);
    EXPECT_EQ(m_shell.m_dialog, d) << "the modeless dialog the loop serves";
    EXPECT_EQ(m_shell.m_previewBegins, 1);
    EXPECT_EQ(m_shell.m_channelTableApplies, 1) << "the preview recorded the identity";
    int cursor = 0;
    m_shell.m_cursorHook(&cursor);
    EXPECT_EQ(cursor, 14);

    Click(d, IDCANCEL);
    EXPECT_EQ(GetLevelsDialog(), nullptr);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1}) << "the previewed step taken back";
    EXPECT_EQ(m_shell.m_adjustmentEdits, 0) << "a cancel keeps the undo";
    EXPECT_EQ(m_shell.m_dialog, nullptr);
    EXPECT_EQ(m_colors.m_tool, 4);
    EXPECT_EQ(m_colors.m_pick, ThePickBefore);
    EXPECT_EQ(m_shell.m_cursorHook, TheCursorBefore);
}

TEST_F(LevelsDialogTest, TypedBoxesSetTheEntryAndTheGammaPlacesTheMarker)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const int updates = m_shell.m_previewUpdates;
    Type(d, LEVELS_INPUT_WHITE, "200");
    EXPECT_EQ(Entry(0).m_inputWhite, 200);
    EXPECT_EQ(Table(0, 100), 127);
    EXPECT_EQ(Table(0, 200), 255);
    EXPECT_GT(m_shell.m_previewUpdates, updates);
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "200") << "the box keeps the text";

    ChooseEntry(d, 1);
    EXPECT_EQ(GetLevelsDialogEntry(), 1);
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "255") << "Red is shown";
    Type(d, LEVELS_GAMMA, "2.0");
    EXPECT_EQ(Entry(1).m_gamma, 2.0);
    EXPECT_EQ(Sliders()[1], 63);
    EXPECT_EQ(Table(1, 64), 128) << "the marker's gamma 2.024";

    // A gamma the marker cannot stand for: the floor, no division by zero.
    for (const char* typed : {"0", "0.05", "-1"})
    {
        Type(d, LEVELS_GAMMA, typed);
        EXPECT_EQ(Entry(1).m_gamma, 0.1) << typed;
        EXPECT_EQ(Sliders()[1], 254) << typed;
    }
    // Not a number: nothing changes.
    Type(d, LEVELS_INPUT_BLACK, "x");
    EXPECT_EQ(Entry(1).m_inputBlack, 0);
    // The input ends stay 2 apart; the output may cross.
    Type(d, LEVELS_INPUT_BLACK, "254");
    EXPECT_EQ(Entry(1).m_inputBlack, 253);
    Type(d, LEVELS_OUTPUT_BLACK, "255");
    Type(d, LEVELS_OUTPUT_WHITE, "0");
    EXPECT_EQ(Entry(1).m_outputBlack, 255);
    EXPECT_EQ(Entry(1).m_outputWhite, 0);
    EXPECT_EQ(Table(1, 0), 255) << "inverted";

    ChooseEntry(d, 0);
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "200") << "the composite again";
    const int applies = m_shell.m_channelTableApplies;
    Click(d, IDOK);
    EXPECT_EQ(GetLevelsDialog(), nullptr);
    // The previewed step is taken back and the tables recorded once the edit has begun.
    EXPECT_EQ(m_shell.m_previewEnds, std::vector<int>{1});
    EXPECT_EQ(m_shell.m_adjustmentEdits, 1);
    EXPECT_EQ(m_shell.m_channelTableApplies, applies + 1);
}

TEST_F(LevelsDialogTest, SliderDragsMoveThePointsAndTheGamma)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const CIntPoint in = LEVELS_INPUT_SLIDER;
    Drag(d, CIntPoint(in.x + 255, in.y + 3), CIntPoint(in.x + 200, in.y + 3));
    EXPECT_EQ(Entry(0).m_inputWhite, 200);
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "200");
    EXPECT_EQ(Table(0, 200), 255);
    // The marker kept its ratio: 100 of 0..200, gamma 1.
    EXPECT_EQ(Sliders()[1], 100);
    Drag(d, CIntPoint(in.x + 100, in.y + 3), CIntPoint(in.x + 50, in.y + 3));
    EXPECT_EQ(Sliders()[1], 50);
    EXPECT_DOUBLE_EQ(Entry(0).m_gamma, 2.0) << "0.5 / (50 / 200)";
    EXPECT_EQ(HarnessItemText(d, LEVELS_GAMMA), "2.00");
    const CIntPoint out = LEVELS_OUTPUT_SLIDER;
    Drag(d, CIntPoint(out.x, out.y + 3), CIntPoint(out.x + 40, out.y + 3));
    EXPECT_EQ(Entry(0).m_outputBlack, 40);
    EXPECT_EQ(HarnessItemText(d, LEVELS_OUTPUT_BLACK), "40");
    EXPECT_EQ(Table(0, 0), 100) << "output black 40, then gamma 2: trunc(255 * (40/255)^0.5)";
    // A press elsewhere changes nothing.
    ClickAt(d, CIntPoint(100, 60));
    EXPECT_EQ(Entry(0), (CLevelsEntry{0, 200, 2.0, 40, 255}));
}

TEST_F(LevelsDialogTest, AutoUsesTheOptionsCutOffsOnEveryChannel)
{
    for (int c = 0; c < 3; ++c)
    {
        m_shell.m_channelHistograms[c][10] = 20;
        m_shell.m_channelHistograms[c][50 + c] = 500;
        m_shell.m_channelHistograms[c][200] = 460;
        m_shell.m_channelHistograms[c][250] = 20;
    }
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Type(d, LEVELS_GAMMA, "1.5");
    Click(d, LEVELS_AUTO);
    EXPECT_EQ(Entry(1), (CLevelsEntry{50, 200, 1.0, 0, 255}));
    EXPECT_EQ(Entry(3), (CLevelsEntry{52, 200, 1.0, 0, 255}));
    EXPECT_EQ(Entry(0), CLevelsEntry());
    EXPECT_EQ(HarnessItemText(d, LEVELS_GAMMA), "1.00");

    // Options: 1 and 99 percent, then Auto on Green alone.
    HarnessQueueDialogScript(
        [](const HarnessDialog& o)
        {
            EXPECT_EQ(o.m_caption, "Levels Options");
            EXPECT_EQ(HarnessItemText(o.m_hwnd, LEVELS_OPTIONS_BLACK), "3");
            SetDlgItemTextA(o.m_hwnd, LEVELS_OPTIONS_BLACK, "1");
            SetDlgItemTextA(o.m_hwnd, LEVELS_OPTIONS_WHITE, "99");
            HarnessPressOk(o.m_hwnd);
        });
    Click(d, LEVELS_OPTIONS);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_LEVEL_BLACK_PT, 0), 1);
    EXPECT_EQ(ReadSettingInt(IDS_KEY_LEVEL_WHITE_PT, 0), 99);
    ChooseEntry(d, 2);
    Click(d, LEVELS_AUTO);
    EXPECT_EQ(Entry(2), (CLevelsEntry{10, 250, 1.0, 0, 255}));
    EXPECT_EQ(Entry(1), (CLevelsEntry{50, 200, 1.0, 0, 255}));
}

TEST_F(LevelsDialogTest, TheEyedroppersPickBlackAndWhitePointsWithTheirCursors)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    const CColor sample(std::uint16_t{60}, std::uint16_t{70}, std::uint16_t{80},
                        std::uint16_t{0});
    const CColor older(std::uint16_t{160}, std::uint16_t{170}, std::uint16_t{180},
                       std::uint16_t{0});
    // Without a pressed button a pick does nothing.
    m_colors.m_pick(COLOR_MODE_RGB, sample, older, 1);
    EXPECT_EQ(Entry(1), CLevelsEntry());

    ClickAt(d, CIntPoint(LEVELS_BLACK_POINT_BUTTON.left + 8, LEVELS_BLACK_POINT_BUTTON.top + 8));
    int cursor = 0;
    m_shell.m_cursorHook(&cursor);
    EXPECT_EQ(cursor, 34);
    m_colors.m_pick(COLOR_MODE_RGB, sample, older, 0);
    EXPECT_EQ(Entry(1), CLevelsEntry()) << "hovering does not pick";
    m_colors.m_pick(COLOR_MODE_RGB, sample, older, 1);
    EXPECT_EQ(Entry(1).m_inputBlack, 60) << "nothing adjusted yet: the current colour";
    EXPECT_EQ(Entry(2).m_inputBlack, 70);
    EXPECT_EQ(Entry(3).m_inputBlack, 80);
    EXPECT_EQ(Entry(0), CLevelsEntry());

    ClickAt(d, CIntPoint(LEVELS_WHITE_POINT_BUTTON.left + 8, LEVELS_WHITE_POINT_BUTTON.top + 8));
    m_shell.m_cursorHook(&cursor);
    EXPECT_EQ(cursor, 36);
    // The document now shows the adjustment: the colour one step earlier counts.
    m_colors.m_pick(COLOR_MODE_RGB, sample, older, 1);
    EXPECT_EQ(Entry(1), (CLevelsEntry{60, 160, 1.0, 0, 255}));
    EXPECT_EQ(Entry(3), (CLevelsEntry{80, 180, 1.0, 0, 255}));
    ChooseEntry(d, 3);
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_WHITE), "180");

    ClickAt(d, CIntPoint(100, 60));
    m_shell.m_cursorHook(&cursor);
    EXPECT_EQ(cursor, 14) << "both released";
}

TEST_F(LevelsDialogTest, SaveAndLoadGoThroughTheLevelsFileDialogs)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Type(d, LEVELS_INPUT_BLACK, "12");
    ChooseEntry(d, 1);
    Type(d, LEVELS_GAMMA, "2");
    const std::string path = m_folder / "mine.lvl";
    m_colors.m_choice = path;
    Click(d, LEVELS_SAVE);
    EXPECT_EQ(std::filesystem::file_size(path), 80u);

    Type(d, LEVELS_GAMMA, "1");
    ChooseEntry(d, 0);
    Type(d, LEVELS_INPUT_BLACK, "0");
    m_colors.m_choice.clear();
    Click(d, LEVELS_LOAD);
    EXPECT_EQ(Entry(0).m_inputBlack, 0) << "the file dialog was cancelled";
    m_colors.m_choice = path;
    const int updates = m_shell.m_previewUpdates;
    Click(d, LEVELS_LOAD);
    EXPECT_EQ(Entry(0).m_inputBlack, 12);
    EXPECT_EQ(Entry(1).m_gamma, 2.0);
    EXPECT_EQ(Table(1, 64), 127) << "the loaded gamma itself";
    EXPECT_EQ(HarnessItemText(d, LEVELS_INPUT_BLACK), "12");
    EXPECT_GT(m_shell.m_previewUpdates, updates);
    EXPECT_EQ(m_colors.m_asked,
              (std::vector<std::string>{"15 save", "15 load", "15 load"}));

    // A damaged file changes nothing.
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("not levels", f);
        std::fclose(f);
    }
    Click(d, LEVELS_LOAD);
    EXPECT_EQ(Entry(0).m_inputBlack, 12);
    EXPECT_EQ(Entry(1).m_gamma, 2.0);
}

TEST_F(LevelsDialogTest, AGreyDocumentHasOneEntryAndAnIndexedOneOnlyBeeps)
{
    m_shell.m_channelSelection = CChannelSelection{COLOR_MODE_GRAY, 1, 1, 1};
    m_shell.m_composite = 0;
    m_shell.m_channelCount = 1;
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(kiln_test::ComboEntriesOf(d, LEVELS_CHANNEL), std::vector<std::string>{"Gray"});
    EXPECT_EQ(GetLevelsDialogModel()->GetEntryCount(), 1);
    const std::string path = m_folder / "grey.lvl";
    m_colors.m_choice = path;
    Click(d, LEVELS_SAVE);
    EXPECT_EQ(std::filesystem::file_size(path), 20u);
    Click(d, IDCANCEL);

    m_shell.m_channelSelection = CChannelSelection{COLOR_MODE_INDEXED, 1, 1, 1};
    const std::size_t beeps = HarnessBeepLog().size();
    EXPECT_EQ(ShowLevelsDialog(m_shell.m_window), 1);
    EXPECT_EQ(GetLevelsDialog(), nullptr);
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
}

TEST_F(LevelsDialogTest, AFailedOrCancelledHistogramOpensNothing)
{
    m_shell.m_histogramResult = 0;
    EXPECT_EQ(ShowLevelsDialog(m_shell.m_window), 1);
    EXPECT_EQ(GetLevelsDialog(), nullptr);
    m_shell.m_histogramResult = 1;
    m_shell.m_histogramCancelled = 1;
    EXPECT_EQ(ShowLevelsDialog(m_shell.m_window), 1);
    EXPECT_EQ(GetLevelsDialog(), nullptr);
    EXPECT_EQ(m_shell.m_dialogStateEnters, 0);
    EXPECT_EQ(m_shell.m_previewBegins, 0);
    EXPECT_EQ(m_colors.m_tool, 4);
}

TEST_F(LevelsDialogTest, SeveralObjectsNameEveryChannelOfTheMode)
{
    // The topmost object has Green deselected; the entries are every channel all the same.
    m_shell.m_channelSelection = CChannelSelection{COLOR_MODE_RGB, 2, 3, 5};
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(kiln_test::ComboEntriesOf(d, LEVELS_CHANNEL),
              (std::vector<std::string>{"RGB", "Red", "Green", "Blue"}));
    EXPECT_EQ(m_shell.m_histogramChannels, (std::vector<int>{0, 1, 2}));

    // One object with Green alone selected: its one entry is Green's.
    Click(d, IDCANCEL);
    m_shell.m_histogramChannels.clear();
    m_shell.m_channelSelection = CChannelSelection{COLOR_MODE_RGB, 1, 3, 2};
    m_shell.m_composite = 0;
    m_shell.m_channelCount = 1;
    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(kiln_test::ComboEntriesOf(d, LEVELS_CHANNEL), std::vector<std::string>{"Green"});
    EXPECT_EQ(m_shell.m_histogramChannels, std::vector<int>{1});
}

TEST_F(LevelsDialogTest, TheHistogramDrawsEachBinsShareUpToOneAndAHalfPercentAtFullHeight)
{
    // Red: 2 % of the pixels at 10, 0.75 % at 20 (half height), the rest spread thinly.
    m_shell.m_channelHistograms[0][10] = 200;
    m_shell.m_channelHistograms[0][20] = 75;
    for (int v = 100; v < 245; ++v)
        m_shell.m_channelHistograms[0][v] = 5;
    m_shell.m_channelHistograms[0][250] = 10000 - 200 - 75 - 145 * 5;
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    ChooseEntry(d, 1);
    HarnessPumpUntilIdle();
    auto pixel = [d](int x, int y) {
        POINT p{x, y};
        ClientToScreen(d, &p);
        return HarnessScreenPixel(p.x, p.y);
    };
    const int left = LEVELS_HISTOGRAM_LEFT;
    EXPECT_EQ(pixel(left + 10, LEVELS_HISTOGRAM_TOP), RGB(0, 0, 0)) << "full height";
    EXPECT_EQ(pixel(left + 20, LEVELS_HISTOGRAM_BOTTOM - 40), RGB(0, 0, 0));
    EXPECT_EQ(pixel(left + 20, LEVELS_HISTOGRAM_BOTTOM - 60), RGB(255, 255, 255)) << "half";
    EXPECT_EQ(pixel(left + 30, LEVELS_HISTOGRAM_BOTTOM - 1), RGB(255, 255, 255)) << "empty";
    EXPECT_EQ(pixel(left + 250, LEVELS_HISTOGRAM_TOP), RGB(0, 0, 0));
    // The grey ramp under the output slider.
    EXPECT_EQ(pixel(left + 128, LEVELS_OUTPUT_SLIDER.y - 8), RGB(128, 128, 128));
}
