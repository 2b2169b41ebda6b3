// The checked number readers of dialog items and the number text trimming.
#include <win32.h>
#include <win32_harness.h>

#include <cstring>
#include <string>

#include "kiln/foundation/units.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/ui/dialog_items.h"

using namespace w32;

namespace
{

class DialogRangeTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        m_dialog = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        m_edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 16, m_dialog,
                                 reinterpret_cast<HMENU>(100), nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        CDialogScreenTest::TearDown();
    }
    void Set(const char* text) { SetDlgItemTextA(m_dialog, 100, text); }
    std::string Text()
    {
        char t[64];
        GetDlgItemTextA(m_dialog, 100, t, sizeof(t));
        return t;
    }
    HWND m_dialog = nullptr;
    HWND m_edit = nullptr;
};

TEST_F(DialogRangeTest, IntegerInRange)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},  {"+5", true, 5},   {"-3", true, -3},   {"", true, 0},
                 {"101", false, 0}, {"-11", false, 0}, {"1.5", false, 0},  {"-", false, 0},
                 {"12a", false, 0}, {"99999999999999999999", false, 0}};
    for (const Case& c : cases)
    {
        Set(c.text);
        int v = 777;
        EXPECT_EQ(GetDialogIntInRange(m_dialog, 100, &v, -10, 100), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(DialogRangeTest, DecimalInsideTheRangeNeedsNoMessage)
{
    Set("1,5");
    double v = 0;
    size_t boxes = HarnessMessageBoxLog().size();
    EXPECT_TRUE(GetDialogItemDoubleInRange(m_dialog, 100, &v, 0.5, 3.0));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_EQ(HarnessMessageBoxLog().size(), boxes);
}

TEST_F(DialogRangeTest, DecimalOutsideTheRangeWritesTheNearestBound)
{
    Set("7");
    double v = 0;
    EXPECT_FALSE(GetDialogItemDoubleInRange(m_dialog, 100, &v, 0.5, 3.0));
    ASSERT_FALSE(HarnessMessageBoxLog().empty());
    EXPECT_EQ(HarnessMessageBoxLog().back().m_text,
              "Number out of range, nearest value will be inserted.");
    EXPECT_EQ(Text(), "3");
    Set("0.1");
    EXPECT_FALSE(GetDialogItemDoubleInRange(m_dialog, 100, &v, 0.5, 3.0));
    EXPECT_EQ(Text(), "0.5");
}

TEST_F(DialogRangeTest, TextThatIsNoNumberNamesTheRange)
{
    for (const char* t : {"abc", "", "1.2.3", "nan"})
    {
        Set(t);
        double v = 0;
        EXPECT_FALSE(GetDialogItemDoubleInRange(m_dialog, 100, &v, 0.5, 3.0)) << t;
        ASSERT_FALSE(HarnessMessageBoxLog().empty());
        EXPECT_EQ(HarnessMessageBoxLog().back().m_text,
                  "A number between '0.5' and '3' must be entered.")
            << t;
        EXPECT_EQ(Text(), t);
    }
}

TEST_F(DialogRangeTest, EdgePointIsTheCentreOfTheTopOrBottom)
{
    int x = 0, y = 0;
    GetDialogItemEdgePoint(m_dialog, 100, true, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 20);
    GetDialogItemEdgePoint(m_dialog, 100, false, &x, &y);
    EXPECT_EQ(y, 36);
}

TEST(TrimNumberTextTest, DropsTrailingZerosAndALonelyPoint)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {{"1.500", "1.5"}, {"2.000", "2"}, {"100", "100"}, {"0.05", "0.05"},
                 {"10.", "10"},    {"", ""},       {"-3.10", "-3.1"}};
    for (const Case& c : cases)
    {
        char t[32];
        std::strcpy(t, c.in);
        TrimNumberText(t);
        EXPECT_STREQ(t, c.out) << c.in;
    }
    SetDecimalSeparatorOverride(',');
    char t[32] = "4.250";
    TrimNumberText(t);
    EXPECT_STREQ(t, "4,25");
    SetDecimalSeparatorOverride(0);
}

} // namespace
