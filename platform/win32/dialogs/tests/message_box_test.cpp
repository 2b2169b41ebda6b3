// MessageBoxA: buttons and defaults of each type, answers from the harness, keys and clicks,
// the owner disabled while the box runs, timers still firing, and the harness read-back.
#include "platform/win32/testing/wm_test_util.h"

#include <algorithm>

using namespace wmtest;

namespace
{

TEST_F(WmTest, EachTypeShowsItsButtonsAndTheDefaultFlagPicksOne)
{
    struct Case
    {
        UINT type;
        std::vector<int> buttons;
        int defaultButton;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONHAND, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK},
    };
    for (const Case& c : cases)
    {
        w32::HarnessMessageBox seen;
        w32::HarnessSetMessageBoxHook(
            [&](const w32::HarnessMessageBox& box)
            {
                seen = box;
                return box.m_buttons.back();
            });
        int answer = MessageBoxA(nullptr, "Text", "Caption", c.type);
        EXPECT_EQ(seen.m_buttons, c.buttons) << std::hex << c.type;
        EXPECT_EQ(seen.m_defaultButton, c.defaultButton) << std::hex << c.type;
        EXPECT_EQ(answer, c.buttons.back());
        ASSERT_EQ(seen.m_buttonRects.size(), c.buttons.size());
        for (size_t i = 1; i < seen.m_buttonRects.size(); ++i)
            EXPECT_GT(seen.m_buttonRects[i].left, seen.m_buttonRects[i - 1].right)
                << "buttons left to right";
    }
    EXPECT_EQ(w32::HarnessMessageBoxLog().size(), std::size(cases));
}

TEST_F(WmTest, TheHookSeesTheBoxShownOverItsDisabledOwner)
{
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    w32::HarnessPumpUntilIdle();
    bool ownerWasDisabled = false;
    bool boxWasActive = false;
    std::string caption;
    w32::HarnessSetMessageBoxHook(
        [&](const w32::HarnessMessageBox& box)
        {
            ownerWasDisabled = !IsWindowEnabled(frame);
            boxWasActive = GetActiveWindow() == box.m_hwnd && IsWindowVisible(box.m_hwnd);
            char text[64];
            GetWindowTextA(box.m_hwnd, text, sizeof(text));
            caption = text;
            EXPECT_EQ(box.m_owner, frame);
            EXPECT_EQ(box.m_text, "Cannot read Contrast.tbl file.");
            return IDOK;
        });
    EXPECT_EQ(MessageBoxA(frame, "Cannot read Contrast.tbl file.", "Kiln Error",
                          MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(boxWasActive);
    EXPECT_EQ(caption, "Kiln Error");
    EXPECT_TRUE(IsWindowEnabled(frame)) << "the owner is enabled again";
    EXPECT_EQ(GetActiveWindow(), frame) << "and active again";
    ASSERT_EQ(w32::HarnessMessageBoxLog().size(), 1u);
    EXPECT_EQ(w32::HarnessMessageBoxLog()[0].m_answer, IDOK);
}

TEST_F(WmTest, KeysAndClicksAnswerAnOpenBox)
{
    struct Case
    {
        UINT type;
        std::function<void(const w32::HarnessMessageBox&)> input;
        int expected;
    };
    auto click = [](int index)
    {
        return [index](const w32::HarnessMessageBox& box)
        {
            const RECT& r = box.m_buttonRects[static_cast<size_t>(index)];
            w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
    };
    auto keys = [](std::vector<UINT> vks)
    {
        return [vks](const w32::HarnessMessageBox&)
        {
            for (UINT vk : vks)
                w32::HarnessKeyPress(vk);
        };
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, keys({VK_RETURN}), IDYES},
        {MB_YESNOCANCEL, keys({VK_ESCAPE}), IDCANCEL},
        {MB_YESNOCANCEL, keys({VK_TAB, VK_RETURN}), IDNO},
        {MB_YESNOCANCEL, keys({VK_TAB, VK_TAB, VK_TAB, VK_SPACE}), IDYES},
        {MB_YESNO, keys({VK_ESCAPE, 'N'}), IDNO}, // no Cancel: Escape does nothing
        {MB_OK, keys({VK_ESCAPE}), IDOK},
        {MB_ABORTRETRYIGNORE, keys({'I'}), IDIGNORE},
        {MB_OKCANCEL, click(1), IDCANCEL},
        {MB_RETRYCANCEL, click(0), IDRETRY},
    };
    for (const Case& c : cases)
    {
        w32::HarnessSetMessageBoxHook(
            [&](const w32::HarnessMessageBox& box)
            {
                c.input(box);
                return 0; // stay open for the input
            });
        EXPECT_EQ(MessageBoxA(nullptr, "Question?", "Close", c.type | MB_ICONQUESTION), c.expected)
            << std::hex << c.type;
    }
}

TEST_F(WmTest, TimersKeepFiringWhileTheBoxWaits)
{
    static int ticks;
    ticks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 16,
                              [](HWND, UINT, UINT_PTR, DWORD)
                              {
                                  if (++ticks == 5)
                                      w32::HarnessKeyPress(VK_RETURN);
                              });
    w32::HarnessSetMessageBoxHook([](const w32::HarnessMessageBox&) { return 0; });
    EXPECT_EQ(MessageBoxA(nullptr, "Busy", "Kiln", MB_OKCANCEL), IDOK);
    EXPECT_EQ(ticks, 5) << "the modal loop waited on the virtual clock and ran the timer";
    KillTimer(nullptr, timer);
}

TEST_F(WmTest, QueuedAnswersAndTheHeadlessDefaultNeverBlock)
{
    w32::HarnessQueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Close", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Close", MB_YESNOCANCEL | MB_DEFBUTTON3),
              IDCANCEL)
        << "with nothing queued the box takes its default button";
}

TEST_F(WmTest, ALongTextWrapsAndWidensTheBoxWithinTheScreen)
{
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "word ";
    RECT small{}, large{};
    w32::HarnessSetMessageBoxHook(
        [&](const w32::HarnessMessageBox& box)
        {
            GetWindowRect(box.m_hwnd, longText.size() > 10 && large.right == 0 && small.right != 0
                                          ? &large
                                          : &small);
            return IDOK;
        });
    MessageBoxA(nullptr, "Hi", "Kiln", MB_OK);
    MessageBoxA(nullptr, longText.c_str(), "Kiln", MB_OK | MB_ICONASTERISK);
    EXPECT_GT(large.right - large.left, small.right - small.left);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top) << "several lines";
    EXPECT_LE(large.right - large.left, 640);
    EXPECT_GE(large.left, 0);
}

TEST_F(WmTest, TheBoxDrawsItsIconTextAndButtonsOnTheScreen)
{
    w32::HarnessSetMessageBoxHook(
        [&](const w32::HarnessMessageBox& box)
        {
            POINT origin{0, 0};
            ClientToScreen(box.m_hwnd, &origin);
            // Button face colour inside the first button, the red of the stop sign in the icon.
            const RECT& b = box.m_buttonRects[0];
            EXPECT_EQ(w32::HarnessScreenPixel(b.left + 3, b.top + 3), GetSysColor(COLOR_BTNFACE));
            bool red = false;
            for (int y = 0; y < 32 && !red; ++y)
                for (int x = 0; x < 32 && !red; ++x)
                    red = w32::HarnessScreenPixel(origin.x + 12 + x, origin.y + 12 + y) ==
                          RGB(255, 0, 0);
            EXPECT_TRUE(red);
            std::string tree = w32::HarnessDescribeWindowTree();
            EXPECT_NE(tree.find("\"Stop\""), std::string::npos) << tree;
            return IDCANCEL;
        });
    EXPECT_EQ(MessageBoxA(nullptr, "It failed.", "Stop", MB_RETRYCANCEL | MB_ICONHAND), IDCANCEL);
}

TEST_F(WmTest, MessageBeepIsRecorded)
{
    MessageBeep(0);
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(w32::HarnessBeepLog(), (std::vector<UINT>{0, MB_ICONEXCLAMATION}));
}

} // namespace

namespace
{

TEST_F(WmTest, ATaskModalBoxWithoutOwnerDisablesEveryTopLevelWindowWhileItRuns)
{
    HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND hidden = Make("hidden", WS_POPUP, 0, 0, 10, 10);
    w32::HarnessPumpUntilIdle();
    bool aOff = false, bOff = false, hiddenOn = false;
    w32::HarnessSetMessageBoxHook(
        [&](const w32::HarnessMessageBox&)
        {
            aOff = !IsWindowEnabled(a);
            bOff = !IsWindowEnabled(b);
            hiddenOn = IsWindowEnabled(hidden);
            return IDOK;
        });
    MessageBoxA(nullptr, "Wait", "Kiln", MB_OK | MB_TASKMODAL);
    EXPECT_TRUE(aOff);
    EXPECT_TRUE(bOff);
    EXPECT_TRUE(hiddenOn) << "hidden windows are left alone";
    EXPECT_TRUE(IsWindowEnabled(a));
    EXPECT_TRUE(IsWindowEnabled(b));
}

TEST_F(WmTest, ASystemModalBoxStaysOnTop)
{
    bool topMost = false;
    w32::HarnessSetMessageBoxHook(
        [&](const w32::HarnessMessageBox& box)
        {
            topMost = (GetWindowLongA(box.m_hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            return IDOK;
        });
    MessageBoxA(nullptr, "Alert", "Kiln", MB_OK | MB_SYSTEMMODAL);
    EXPECT_TRUE(topMost);
}

} // namespace
