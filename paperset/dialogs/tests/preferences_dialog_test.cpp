// The Preferences dialog on the headless screen: the stored units, snap grid and desktop colour
// shown in its controls, choices made through the controls reaching the section "Preference" on
// OK, Cancel writing nothing, a snap list left without a choice keeping its stored size, and the
// guideline distance coming back unchanged.
#include "paperset/dialogs/preferences_dialog.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/resources.h"

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

#include <win32_harness.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const char* const SECTION = "Preference";

struct Stored
{
    int units;
    int snapTo;
    int width;
    int height;
    int color;
    int guide;
};

class PreferencesDialogTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        m_app = std::make_unique<CWinApp>("preferences-dialog-test");
        RegisterPapersetResources(AfxGetInstanceHandle());
        Store({0, 0, 4, 4, 0x808000, 12500});
    }
    void TearDown() override
    {
        m_app.reset();
        w32test::CDialogScreenTest::TearDown();
    }

    void Store(const Stored& s)
    {
        m_app->WriteProfileInt(SECTION, "Units", s.units);
        m_app->WriteProfileInt(SECTION, "SnapTo", s.snapTo);
        m_app->WriteProfileInt(SECTION, "SnapWidth", s.width);
        m_app->WriteProfileInt(SECTION, "SnapHeight", s.height);
        m_app->WriteProfileInt(SECTION, "DesktopColor", s.color);
        m_app->WriteProfileInt(SECTION, "GuideSnap", s.guide);
        m_app->WriteProfileInt(SECTION, "AllowSound", 1);
        m_app->WriteProfileInt(SECTION, "WarnMissingClipart", 1);
    }

    Stored Read()
    {
        return {Int("Units"),      Int("SnapTo"),       Int("SnapWidth"),
                Int("SnapHeight"), Int("DesktopColor"), Int("GuideSnap")};
    }

    int Int(const char* key) { return int(m_app->GetProfileInt(SECTION, key, -99)); }

    static const w32::HarnessDialogItem* Item(const std::vector<w32::HarnessDialogItem>& items,
                                              int id)
    {
        for (const w32::HarnessDialogItem& item : items)
            if (item.m_id == id)
                return &item;
        return nullptr;
    }

    static int Selection(HWND dialog, int id)
    {
        return int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
    }

    std::unique_ptr<CWinApp> m_app;
};

void ExpectStored(const Stored& actual, const Stored& expected)
{
    EXPECT_EQ(actual.units, expected.units);
    EXPECT_EQ(actual.snapTo, expected.snapTo);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.color, expected.color);
    EXPECT_EQ(actual.guide, expected.guide);
}

TEST_F(PreferencesDialogTest, OpensWithTheStoredValuesAndOkStoresWhatItShows)
{
    const struct
    {
        Stored stored;
        const char* unitText;
        int entries;
        const char* widthText; // "" when nothing is selected
        const char* heightText;
        Stored afterOk;
    } cases[] = {
        {{0, 1, 4, 8, 0x123456, 12500},
         "Inches",
         16,
         "    1/4\"",
         "    1/2\"",
         {0, 1, 4, 8, 0x123456, 12500}},
        {{0, 0, 16, 1, 0x808000, 12500},
         "Inches",
         16,
         "   1\"",
         "    1/16\"",
         {0, 0, 16, 1, 0x808000, 12500}},
        // Centimetre items label list positions; a size matching one is stored by its position.
        {{1, 0, 8, 16, 0x808000, 12500},
         "Centimeters",
         15,
         " 0.500 cm",
         " 1.000 cm",
         {1, 0, 5, 10, 0x808000, 12500}},
        // No centimetre item matches a quarter inch: the lists open without a choice and OK keeps
        // the stored sizes.
        {{1, 0, 4, 4, 0x808000, 12500}, "Centimeters", 15, "", "", {1, 0, 4, 4, 0x808000, 12500}},
        // Units the dialog does not know open, and are stored, as centimetres.
        {{5, 0, 8, 4, 0x808000, 12500},
         "Centimeters",
         15,
         " 0.500 cm",
         "",
         {1, 0, 5, 4, 0x808000, 12500}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stored.units) + " " + std::to_string(c.stored.width));
        Store(c.stored);
        CPreferencesDlg dialog;
        EXPECT_EQ(dialog.m_units, -1);
        std::string caption, units, width, height;
        std::vector<std::string> entries;
        std::vector<w32::HarnessDialogItem> items;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                caption = d.m_caption;
                units = w32test::ComboTextOf(d.m_hwnd, IDC_PREFS_UNITS);
                width = w32test::ComboTextOf(d.m_hwnd, IDC_PREFS_SNAP_WIDTH);
                height = w32test::ComboTextOf(d.m_hwnd, IDC_PREFS_SNAP_HEIGHT);
                entries = w32test::ComboEntriesOf(d.m_hwnd, IDC_PREFS_SNAP_HEIGHT);
                items = w32::HarnessDialogItems(d.m_hwnd);
                w32::HarnessPressOk(d.m_hwnd);
            });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(caption, "Preferences");
        EXPECT_EQ(units, c.unitText);
        EXPECT_EQ(int(entries.size()), c.entries);
        EXPECT_EQ(width, c.widthText);
        EXPECT_EQ(height, c.heightText);
        ASSERT_NE(Item(items, IDC_PREFS_SNAP_ON), nullptr);
        EXPECT_EQ(Item(items, IDC_PREFS_SNAP_ON)->m_check, c.stored.snapTo);
        // The sound box is never shown; the colour swatch shows the colour but does not open a
        // choice.
        ASSERT_NE(Item(items, IDC_PREFS_ALLOW_SOUND), nullptr);
        EXPECT_FALSE(Item(items, IDC_PREFS_ALLOW_SOUND)->m_visible);
        EXPECT_FALSE(Item(items, IDC_PREFS_DESKTOP_COLOR)->m_enabled);
        EXPECT_TRUE(Item(items, IDC_PREFS_DEFAULT_COLOR)->m_enabled);
        EXPECT_EQ(dialog.m_desktopColor.GetColor(), COLORREF(c.stored.color));
        ExpectStored(Read(), c.afterOk);
    }
}

TEST_F(PreferencesDialogTest, TheListsHoldSixteenthsOrTenths)
{
    CPreferencesDlg dialog;
    std::vector<std::string> inches, centimetres;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({
                [h, &inches]
                {
                    inches = w32test::ComboEntriesOf(h, IDC_PREFS_SNAP_WIDTH);
                    w32::HarnessTypeIntoItem(h, IDC_PREFS_UNITS, "");
                },
                [] { w32::HarnessKeyPress(VK_DOWN); },
                [h, &centimetres]
                {
                    centimetres = w32test::ComboEntriesOf(h, IDC_PREFS_SNAP_WIDTH);
                    w32::HarnessPressCancel(h);
                },
            });
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(inches.size(), 16u);
    EXPECT_EQ(inches[0], "    1/16\"");
    EXPECT_EQ(inches[7], "    1/2\"");
    EXPECT_EQ(inches[11], "    3/4\"");
    EXPECT_EQ(inches[15], "   1\"");
    ASSERT_EQ(centimetres.size(), 15u);
    EXPECT_EQ(centimetres[0], " 0.100 cm");
    EXPECT_EQ(centimetres[14], " 1.500 cm");
}

TEST_F(PreferencesDialogTest, ChoicesMadeInTheControlsReachTheProfileOnOk)
{
    Store({0, 0, 4, 4, 0x123456, 12500});
    CPreferencesDlg dialog;
    std::string width, height, units;
    int widthIndex = -1, heightIndex = -1;
    COLORREF swatch = 0;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({
                [h] { w32::HarnessClickItem(h, IDC_PREFS_SNAP_ON); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_PREFS_SNAP_WIDTH, ""); },
                [] { w32::HarnessKeyPress(VK_DOWN, 4); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_PREFS_SNAP_HEIGHT, ""); },
                [] { w32::HarnessKeyPress(VK_UP, 2); },
                [h] { w32::HarnessClickItem(h, IDC_PREFS_DEFAULT_COLOR); },
                [h, &swatch]
                {
                    RECT r;
                    GetWindowRect(GetDlgItem(h, IDC_PREFS_DESKTOP_COLOR), &r);
                    CRect sample = CSwatchButton::GetSampleRect(
                        CRect(0, 0, r.right - r.left, r.bottom - r.top));
                    swatch = w32::HarnessScreenPixel(r.left + sample.CenterPoint().x,
                                                     r.top + sample.CenterPoint().y);
                    w32::HarnessTypeIntoItem(h, IDC_PREFS_UNITS, "");
                },
                [] { w32::HarnessKeyPress(VK_DOWN); },
                [h, &width, &height, &units, &widthIndex, &heightIndex]
                {
                    // The lists keep their positions across the change of units.
                    width = w32test::ComboTextOf(h, IDC_PREFS_SNAP_WIDTH);
                    height = w32test::ComboTextOf(h, IDC_PREFS_SNAP_HEIGHT);
                    units = w32test::ComboTextOf(h, IDC_PREFS_UNITS);
                    widthIndex = Selection(h, IDC_PREFS_SNAP_WIDTH);
                    heightIndex = Selection(h, IDC_PREFS_SNAP_HEIGHT);
                    w32::HarnessPressOk(h);
                },
            });
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(swatch, COLORREF(0x808000)) << "Default shows the default colour at once";
    EXPECT_EQ(units, "Centimeters");
    EXPECT_EQ(widthIndex, 7);
    EXPECT_EQ(heightIndex, 1);
    EXPECT_EQ(width, " 0.800 cm");
    EXPECT_EQ(height, " 0.200 cm");
    ExpectStored(Read(), {1, 1, 8, 2, 0x808000, 12500});
}

TEST_F(PreferencesDialogTest, CancelWritesNothing)
{
    const Stored before = {0, 0, 4, 4, 0x123456, 12500};
    Store(before);
    CPreferencesDlg dialog;
    w32::HarnessQueueDialogScript(
        [&](const w32::HarnessDialog& d)
        {
            HWND h = d.m_hwnd;
            w32test::RunSteps({
                [h] { w32::HarnessClickItem(h, IDC_PREFS_SNAP_ON); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_PREFS_SNAP_WIDTH, ""); },
                [] { w32::HarnessKeyPress(VK_DOWN, 3); },
                [h] { w32::HarnessClickItem(h, IDC_PREFS_DEFAULT_COLOR); },
                [h] { w32::HarnessTypeIntoItem(h, IDC_PREFS_UNITS, ""); },
                [] { w32::HarnessKeyPress(VK_DOWN); },
                [h] { w32::HarnessPressCancel(h); },
            });
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    ExpectStored(Read(), before);
}

TEST_F(PreferencesDialogTest, TheGuidelineDistanceComesBackUnchanged)
{
    // Distances whose product with a hundred-thousandth, printed and read back, lies just below
    // the whole number.
    for (int guide : {12500, 7, 13, 30, 52, 99999})
    {
        Store({0, 0, 4, 4, 0x808000, guide});
        CPreferencesDlg dialog;
        w32::HarnessQueueDialogScript([](const w32::HarnessDialog& d)
                                      { w32::HarnessPressOk(d.m_hwnd); });
        ASSERT_EQ(dialog.DoModal(), IDOK) << guide;
        EXPECT_EQ(Int("GuideSnap"), guide);
    }
}

} // namespace

namespace
{

// The picker's colours: entry i is a colour of its own.
class CNumberedColors : public IPickerColorSource {
public:
    COLORREF GetPickerColor(int index) override { return RGB(index * 9, 200 - index * 5, 17); }
    void SetPickerColor(int, COLORREF) override {}
};

TEST_F(PreferencesDialogTest, TheDesktopSwatchOpensThePickerAndTheChosenColourIsStoredOnOk)
{
    const struct
    {
        const char* name;
        int cell; // -1: a right click closes the picker
        bool ok;
        COLORREF stored;
    } cases[] = {
        {"cell 9 then OK", 9, true, RGB(81, 155, 17)},
        {"cell 27 then OK", 27, true, RGB(243, 65, 17)},
        {"closed without a choice", -1, true, COLORREF(0x123456)},
        {"cell 3 then Cancel", 3, false, COLORREF(0x123456)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store({0, 0, 4, 4, 0x123456, 12500});
        CNumberedColors colors;
        CPreferencesDlg dialog(NULL, &colors);
        bool enabled = false;
        bool opened = false;
        bool closed = false;
        CRect popup, dialogRect;
        w32::HarnessQueueDialogScript(
            [&](const w32::HarnessDialog& d)
            {
                HWND h = d.m_hwnd;
                w32test::RunSteps({
                    [&, h]
                    {
                        enabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_PREFS_DESKTOP_COLOR)) != FALSE;
                        w32::HarnessClickItem(h, IDC_PREFS_DESKTOP_COLOR);
                    },
                    [&, h]
                    {
                        HWND p = ::GetDlgItem(h, IDC_COLOR_POPUP);
                        opened = p != nullptr && ::IsWindowVisible(p);
                        if (!p)
                            return;
                        RECT r;
                        ::GetWindowRect(p, &r);
                        popup = r;
                        ::GetWindowRect(h, &dialogRect);
                        if (c.cell < 0)
                        {
                            w32::HarnessClick(popup.left + 4, popup.bottom - 30, 1);
                            return;
                        }
                        HWND cell = ::GetDlgItem(p, CColorPicker::FIRST_CELL_ID + c.cell);
                        ::GetWindowRect(cell, &r);
                        w32::HarnessMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                        w32::HarnessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    },
                    [&, h]
                    {
                        closed = ::GetDlgItem(h, IDC_COLOR_POPUP) == nullptr;
                        c.ok ? w32::HarnessPressOk(h) : w32::HarnessPressCancel(h);
                    },
                });
            });
        dialog.DoModal();
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closed);
        // The picker lies inside the dialog's window.
        EXPECT_GE(popup.left, dialogRect.left);
        EXPECT_LE(popup.bottom, dialogRect.bottom);
        EXPECT_EQ(Int("DesktopColor"), int(c.stored));
        EXPECT_EQ(CPreferencesDlg::s_pPicker, nullptr);
    }
}

} // namespace
