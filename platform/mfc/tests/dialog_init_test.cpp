// A dialog template's initialization data: the list and combo box entries it holds added in
// order before the data exchange shows the members, templates without data opening as before,
// and data that end inside a record ending the modal dialog with -1.
#include <mfc.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/testing/headless_screen.h"

using namespace w32;

namespace
{

enum
{
    IDD_INIT = 330,
    IDD_PLAIN = 331,
    IDD_DAMAGED = 332,
    IDC_KINDS = 1201,
    IDC_NAMES = 1202,
};

const DialogItem INIT_ITEMS[] = {
    DlgComboBox(IDC_KINDS, 10, 10, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    DlgListBox(IDC_NAMES, 10, 30, 80, 40, LBS_HASSTRINGS | WS_VSCROLL),
    DlgPushButton("Close", IDCANCEL, 100, 10, 40, 14),
};
const DialogTemplate INIT_TEMPLATE{
    "Init", WS_POPUP | WS_CAPTION, 0, 0,          150,
    80,     "MS Sans Serif",       8, INIT_ITEMS, sizeof(INIT_ITEMS) / sizeof(INIT_ITEMS[0])};

// The records as the resource compiler writes them: id, 16-bit add-string code, length with
// the text's zero, the text; a zero id at the end.
std::vector<uint8_t> DlgInitData(const std::vector<std::pair<WORD, std::string>>& entries,
                                 bool closed = true)
{
    std::vector<uint8_t> data;
    auto put = [&data](const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    };
    for (const auto& e : entries)
    {
        WORD code = e.first == IDC_KINDS ? 0x0403 : 0x0401;
        DWORD length = DWORD(e.second.size() + 1);
        put(&e.first, sizeof(WORD));
        put(&code, sizeof(code));
        put(&length, sizeof(length));
        put(e.second.c_str(), length);
    }
    if (closed)
    {
        WORD end = 0;
        put(&end, sizeof(end));
    }
    return data;
}

class CInitDialog : public CDialog
{
public:
    explicit CInitDialog(UINT id) : CDialog(id) {}
    int m_kind = 2;
    std::vector<std::string> m_kinds, m_names;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_CBIndex(pDX, IDC_KINDS, m_kind);
    }
    BOOL OnInitDialog() override
    {
        BOOL result = CDialog::OnInitDialog();
        char text[64];
        for (int i = 0; i < (int)SendDlgItemMessage(IDC_KINDS, CB_GETCOUNT); ++i)
        {
            SendDlgItemMessage(IDC_KINDS, CB_GETLBTEXT, i, (LPARAM)text);
            m_kinds.push_back(text);
        }
        for (int i = 0; i < (int)SendDlgItemMessage(IDC_NAMES, LB_GETCOUNT); ++i)
        {
            SendDlgItemMessage(IDC_NAMES, LB_GETTEXT, i, (LPARAM)text);
            m_names.push_back(text);
        }
        return result;
    }
};

class DialogInitTest : public w32test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        w32test::CDialogScreenTest::SetUp();
        HINSTANCE module = AfxGetResourceHandle();
        for (UINT id : {IDD_INIT, IDD_PLAIN, IDD_DAMAGED})
            RegisterDialogTemplate(module, MAKEINTRESOURCEA(id), &INIT_TEMPLATE);
        m_init = DlgInitData({{IDC_KINDS, "Paper"},
                              {IDC_KINDS, "Awards"},
                              {IDC_NAMES, "first"},
                              {IDC_KINDS, "Cards"},
                              {IDC_NAMES, "second"}});
        RegisterResource(module, RT_DLGINIT, MAKEINTRESOURCEA(IDD_INIT), m_init.data(),
                         m_init.size());
        m_damaged = DlgInitData({{IDC_KINDS, "Paper"}, {IDC_KINDS, "Awards"}}, false);
        // The second record's text is cut short.
        m_damaged.resize(m_damaged.size() - 3);
        RegisterResource(module, RT_DLGINIT, MAKEINTRESOURCEA(IDD_DAMAGED), m_damaged.data(),
                         m_damaged.size());
    }

    std::vector<uint8_t> m_init, m_damaged;
};

TEST_F(DialogInitTest, TheTemplatesEntriesAreAddedInOrderBeforeTheMembersAreShown)
{
    CInitDialog dialog(IDD_INIT);
    std::string shown;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            char text[64] = "";
            GetWindowTextA(GetDlgItem(d.m_hwnd, IDC_KINDS), text, sizeof(text));
            shown = text;
            HarnessPressCancel(d.m_hwnd);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_kinds, (std::vector<std::string>{"Paper", "Awards", "Cards"}));
    EXPECT_EQ(dialog.m_names, (std::vector<std::string>{"first", "second"}));
    // The exchange found the entries there: member 2 selects the third.
    EXPECT_EQ(shown, "Cards");
}

TEST_F(DialogInitTest, ATemplateWithoutDataOpensWithEmptyLists)
{
    CInitDialog dialog(IDD_PLAIN);
    HarnessQueueDialogScript([](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.m_kinds.empty());
    EXPECT_TRUE(dialog.m_names.empty());
}

TEST_F(DialogInitTest, DataThatEndInsideARecordEndTheDialogWithMinusOne)
{
    CInitDialog dialog(IDD_DAMAGED);
    EXPECT_EQ(dialog.DoModal(), -1);
    // Nothing past the data was read; the whole first record was taken.
    EXPECT_EQ(dialog.m_kinds, (std::vector<std::string>{"Paper"}));
}

TEST_F(DialogInitTest, DataGivenDirectlyRunUpToTheirZeroId)
{
    CInitDialog dialog(IDD_PLAIN);
    ASSERT_TRUE(dialog.Create(IDD_PLAIN));
    std::vector<uint8_t> data = DlgInitData({{IDC_NAMES, "one"}, {IDC_NAMES, "two"}});
    EXPECT_TRUE(dialog.ExecuteDlgInit(data.data()));
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_NAMES, LB_GETCOUNT), 2);
    EXPECT_TRUE(dialog.ExecuteDlgInit(LPCTSTR(NULL)));
    dialog.DestroyWindow();
}

} // namespace
