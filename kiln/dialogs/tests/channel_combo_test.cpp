// The channel list of the Levels and Curves dialogs from a document's channel selection.
#include <win32.h>
#include <win32_harness.h>

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/channel_combo.h"
#include "kiln/dialogs/color_dialog_shell.h"
#include "kiln/testing/headless_screen.h"

#include <string>
#include <vector>

using namespace w32;

namespace
{

constexpr int ID_COMBO = 10;
const DialogItem ITEMS[] = {DlgComboBox(ID_COMBO, 10, 10, 80, 60, CBS_DROPDOWNLIST)};
const DialogTemplate TEMPLATE{"Channels", WS_POPUP | WS_CAPTION, 0, 0, 120, 80, "MS Sans Serif", 8, ITEMS,
                              std::size(ITEMS)};

INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class CSelectionShell final : public IColorDialogShell
{
public:
    bool GetChannelSelection(CWindow*, CChannelSelection* selection) override
    {
        *selection = m_selection;
        return m_hasDocument;
    }
    CChannelSelection m_selection;
    bool m_hasDocument = true;
};

class ChannelComboTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        g_colorDialogShellService.Install(&m_shell);
        m_dialog = CreateDialogIndirectParamA(nullptr, &TEMPLATE, nullptr, Proc, 0);
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        g_colorDialogShellService.Install(&GetNoDocumentColorDialogShell());
        CDialogScreenTest::TearDown();
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> entries;
        int n = static_cast<int>(SendDlgItemMessageA(m_dialog, ID_COMBO, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            char text[64] = {};
            SendDlgItemMessageA(m_dialog, ID_COMBO, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    CSelectionShell m_shell;
    HWND m_dialog = nullptr;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(ChannelComboTest, ListsTheSelectedChannels)
{
    struct Case
    {
        const char* what;
        CChannelSelection selection;
        int result;
        Names names;
    };
    const Case cases[] = {
        {"grey, its channel selected", {COLOR_MODE_GRAY, 1, 1, 0x1}, 1, {"Gray"}},
        {"CMYK with a fifth channel", {COLOR_MODE_CMYK, 1, 5, 0x1f}, 1,
         {"CMYK", "Cyan", "Magenta", "Yellow", "Black", "# 5"}},
        {"RGB, green alone", {COLOR_MODE_RGB, 1, 3, 0x2}, 1, {"Green"}},
        {"nothing selected", {COLOR_MODE_RGB, 1, 3, 0x0}, 0, {}},
        {"no object selected", {COLOR_MODE_RGB, 0, 0, 0}, 1, {"RGB", "Red", "Green", "Blue"}},
        {"two objects, the top one's channels", {COLOR_MODE_CMYK, 2, 4, 0x5}, 1,
         {"CMYK", "Cyan", "Yellow"}},
    };
    for (const Case& c : cases)
    {
        SendDlgItemMessageA(m_dialog, ID_COMBO, CB_RESETCONTENT, 0, 0);
        m_shell.m_selection = c.selection;
        EXPECT_EQ(FillChannelCombo(m_dialog, ID_COMBO, nullptr), c.result) << c.what;
        EXPECT_EQ(Entries(), c.names) << c.what;
    }
}

TEST_F(ChannelComboTest, NoDocumentListsNothing)
{
    m_shell.m_hasDocument = false;
    EXPECT_EQ(FillChannelCombo(m_dialog, ID_COMBO, nullptr), 0);
    EXPECT_TRUE(Entries().empty());
}
