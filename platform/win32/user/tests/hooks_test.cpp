// The creation hook (WH_CBT) and deferred window positions.
#include "platform/win32/testing/wm_test_util.h"

#include <cstring>

using namespace wmtest;

namespace
{

using Strings = std::vector<std::string>;

struct HookRecord
{
    HWND m_window = nullptr;
    std::string m_class;
    int m_cx = 0;
    bool m_sawMessageBefore = false;
};
HookRecord g_record;
LRESULT g_answer = 0;
HHOOK g_hook = nullptr;
std::vector<std::string> g_order;

LRESULT CALLBACK RecordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
    {
        auto* info = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        g_record.m_window = reinterpret_cast<HWND>(wParam);
        g_record.m_class = info->lpcs->lpszClass;
        g_record.m_cx = info->lpcs->cx;
        g_record.m_sawMessageBefore = !Log().empty();
        g_order.push_back("newest");
        if (g_answer)
            return g_answer;
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

LRESULT CALLBACK OlderHook(int, WPARAM, LPARAM)
{
    g_order.push_back("older");
    return 0;
}

class HookTest : public WmTest
{
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        g_record = HookRecord{};
        g_answer = 0;
        g_order.clear();
        LogNoise() = true;
    }
    void TearDown() override
    {
        if (g_hook)
            UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        WmTest::TearDown();
    }
};

TEST_F(HookTest, TheCreationHookSeesTheNewWindowBeforeItsFirstMessage)
{
    g_hook = SetWindowsHookExA(WH_CBT, RecordingHook, nullptr, 0);
    ASSERT_TRUE(g_hook);
    HWND w = Make("top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    ASSERT_TRUE(w);
    EXPECT_EQ(g_record.m_window, w);
    EXPECT_EQ(g_record.m_class, LOG_CLASS);
    EXPECT_EQ(g_record.m_cx, 300);
    EXPECT_FALSE(g_record.m_sawMessageBefore);
    EXPECT_EQ(TakeFor("top").front(), "WM_GETMINMAXINFO");
}

TEST_F(HookTest, ANonZeroAnswerRefusesTheWindowWithoutAMessage)
{
    g_hook = SetWindowsHookExA(WH_CBT, RecordingHook, nullptr, 0);
    g_answer = 1;
    HWND w = Make("refused", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_FALSE(w);
    EXPECT_FALSE(IsWindow(g_record.m_window));
    EXPECT_TRUE(TakeFor("refused").empty());
}

TEST_F(HookTest, HooksRunNewestFirstAndPassOnThroughCallNextHookEx)
{
    HHOOK older = SetWindowsHookExA(WH_CBT, OlderHook, nullptr, 0);
    g_hook = SetWindowsHookExA(WH_CBT, RecordingHook, nullptr, 0);
    ASSERT_TRUE(Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100));
    EXPECT_EQ(g_order, (Strings{"newest", "older"}));
    EXPECT_TRUE(UnhookWindowsHookEx(older));
    EXPECT_FALSE(UnhookWindowsHookEx(older));
    g_order.clear();
    ASSERT_TRUE(Make("second", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100));
    EXPECT_EQ(g_order, (Strings{"newest"}));
}

TEST_F(HookTest, OnlyTheCreationHookKindIsKept)
{
    EXPECT_FALSE(SetWindowsHookExA(2 /* WH_KEYBOARD */, OlderHook, nullptr, 0));
    EXPECT_FALSE(SetWindowsHookExA(WH_CBT, nullptr, nullptr, 0));
}

TEST_F(HookTest, DeferredPositionsAreAppliedTogetherAtTheEnd)
{
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, 1);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, 2);
    HDWP set = BeginDeferWindowPos(2);
    ASSERT_TRUE(set);
    set = DeferWindowPos(set, a, nullptr, 5, 6, 50, 20, SWP_NOZORDER);
    ASSERT_TRUE(set);
    set = DeferWindowPos(set, b, nullptr, 5, 40, 60, 30, SWP_NOZORDER);
    ASSERT_TRUE(set);
    RECT r{};
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 10); // nothing moved yet
    EXPECT_TRUE(EndDeferWindowPos(set));
    POINT pa{0, 0}, pb{0, 0};
    MapWindowPoints(a, top, &pa, 1);
    MapWindowPoints(b, top, &pb, 1);
    GetWindowRect(b, &r);
    EXPECT_EQ(pa.x, 5);
    EXPECT_EQ(pa.y, 6);
    EXPECT_EQ(pb.y, 40);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_FALSE(EndDeferWindowPos(set)); // the set is gone
}

TEST_F(HookTest, ADeferredPositionOfNoWindowDropsTheSet)
{
    HDWP set = BeginDeferWindowPos(1);
    EXPECT_FALSE(DeferWindowPos(set, reinterpret_cast<HWND>(0x7fff1234), nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(EndDeferWindowPos(set));
    EXPECT_FALSE(DeferWindowPos(reinterpret_cast<HDWP>(0x55aa), nullptr, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(BeginDeferWindowPos(-1));
}

} // namespace
