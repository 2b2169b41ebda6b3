// A dialog's initial data (RT_DLGINIT, named as its template) filling its combo and list boxes
// before OnInitDialog's own work, in the 32-bit and the 16-bit message numbers; damaged data
// stops at the damage and the dialog still opens.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/testing/dialog_steps.h"
#include "platform/win32/testing/headless_screen.h"

using namespace w32;

namespace
{

enum
{
    IDD_INIT = 320,
    IDD_NO_INIT = 321,
    IDC_INIT_COMBO = 1201,
    IDC_INIT_LIST = 1202,
};

const DialogItem INIT_ITEMS[] = {
    DlgComboBox(IDC_INIT_COMBO, 10, 10, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgListBox(IDC_INIT_LIST, 10, 30, 80, 40, LBS_HASSTRINGS),
    DlgPushButton("Close", IDCANCEL, 100, 10, 40, 14),
};
const DialogTemplate INIT_TEMPLATE{"Init", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 150, 80,
                                   "MS Sans Serif", 8, INIT_ITEMS, 3};

// One entry of initial data.
void AddEntry(std::vector<uint8_t>& out, WORD id, WORD message, const std::string& text,
              DWORD length)
{
    for (int i = 0; i < 2; ++i)
        out.push_back(uint8_t(id >> (8 * i)));
    for (int i = 0; i < 2; ++i)
        out.push_back(uint8_t(message >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

class CInitDialog : public CDialog
{
public:
    explicit CInitDialog(UINT id) : CDialog(id) {}
    std::vector<std::string> m_comboAtInit;
    int m_selection = -1;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The items are there when the dialog's own initialisation runs.
        m_comboAtInit = w32test::ComboEntriesOf(m_hWnd, IDC_INIT_COMBO);
        SendDlgItemMessage(IDC_INIT_COMBO, CB_SETCURSEL, 1, 0);
        m_selection = int(SendDlgItemMessage(IDC_INIT_COMBO, CB_GETCURSEL, 0, 0));
        return TRUE;
    }
};

class DialogInitTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        HINSTANCE module = AfxGetResourceHandle();
        RegisterDialogTemplate(module, MAKEINTRESOURCEA(IDD_INIT), &INIT_TEMPLATE);
        RegisterDialogTemplate(module, MAKEINTRESOURCEA(IDD_NO_INIT), &INIT_TEMPLATE);
    }
    void RegisterInit(const std::vector<uint8_t>& data)
    {
        m_data = data;
        RegisterResource(AfxGetResourceHandle(), RT_DLGINIT, MAKEINTRESOURCEA(IDD_INIT),
                         m_data.data(), m_data.size());
    }
    // The combo's and the list's items while the dialog is open.
    void Run(UINT id, CInitDialog& dialog, std::vector<std::string>& combo,
             std::vector<std::string>& list)
    {
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                combo = w32test::ComboEntriesOf(d.m_hwnd, IDC_INIT_COMBO);
                int n = int(SendDlgItemMessageA(d.m_hwnd, IDC_INIT_LIST, LB_GETCOUNT, 0, 0));
                for (int i = 0; i < n; ++i)
                {
                    char text[64] = "";
                    SendDlgItemMessageA(d.m_hwnd, IDC_INIT_LIST, LB_GETTEXT, i, (LPARAM)text);
                    list.push_back(text);
                }
                HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        (void)id;
    }

    std::vector<uint8_t> m_data;
};

TEST_F(DialogInitTest, TheInitialDataFillsTheBoxesBeforeTheDialogsOwnInitialisation)
{
    std::vector<uint8_t> data;
    AddEntry(data, IDC_INIT_COMBO, 0x0403, "Top-Right", 10);
    AddEntry(data, IDC_INIT_COMBO, CB_ADDSTRING, "Top-Left", 9);
    AddEntry(data, IDC_INIT_LIST, 0x0401, "First", 6);
    AddEntry(data, IDC_INIT_LIST, LB_ADDSTRING, "Second", 7);
    data.push_back(0);
    data.push_back(0);
    RegisterInit(data);

    CInitDialog dialog(IDD_INIT);
    std::vector<std::string> combo, list;
    Run(IDD_INIT, dialog, combo, list);
    EXPECT_EQ(dialog.m_comboAtInit, (std::vector<std::string>{"Top-Right", "Top-Left"}));
    EXPECT_EQ(dialog.m_selection, 1);
    EXPECT_EQ(combo, (std::vector<std::string>{"Top-Right", "Top-Left"}));
    EXPECT_EQ(list, (std::vector<std::string>{"First", "Second"}));

    // A template without initial data opens with empty boxes.
    CInitDialog plain(IDD_NO_INIT);
    std::vector<std::string> plainCombo, plainList;
    Run(IDD_NO_INIT, plain, plainCombo, plainList);
    EXPECT_TRUE(plainCombo.empty());
    EXPECT_TRUE(plainList.empty());
}

TEST_F(DialogInitTest, DamagedInitialDataStopsAtTheDamage)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tail;
        bool result;
    } cases[] = {
        // An entry longer than what is left of the data.
        {"overlong", {0xB1, 0x04, 0x03, 0x04, 0xFF, 0x00, 0x00, 0x00, 'X', 0}, false},
        // A header cut short.
        {"short header", {0xB1, 0x04, 0x03}, false},
        // A message that adds no string.
        {"other message", {0xB1, 0x04, 0x10, 0x00, 0x02, 0x00, 0x00, 0x00, 'X', 0}, false},
        // No closing id: the data simply ends.
        {"unterminated", {}, true},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data;
        AddEntry(data, IDC_INIT_COMBO, CB_ADDSTRING, "Kept", 5);
        data.insert(data.end(), c.tail.begin(), c.tail.end());
        RegisterInit(data);
        CInitDialog dialog(IDD_INIT);
        BOOL result = -1;
        HarnessQueueDialogScript(
            [&](const HarnessDialog& d)
            {
                // Run again on the open dialog: the same answer, one more "Kept".
                result = dialog.ExecuteDlgInit(MAKEINTRESOURCEA(IDD_INIT));
                EXPECT_EQ(w32test::ComboEntriesOf(d.m_hwnd, IDC_INIT_COMBO),
                          (std::vector<std::string>{"Kept", "Kept"}))
                    << c.name;
                HarnessClickItem(d.m_hwnd, IDCANCEL);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(dialog.m_comboAtInit, (std::vector<std::string>{"Kept"})) << c.name;
        EXPECT_EQ(result, c.result ? TRUE : FALSE) << c.name;
    }
}

} // namespace
