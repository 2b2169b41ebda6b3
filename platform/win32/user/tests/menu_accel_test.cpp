// TranslateAcceleratorA in a program's message loop: which keys become commands, the menu
// messages that come first, and greyed items refusing their accelerator.
#include "platform/win32/user/tests/menu_test_support.h"

using namespace menutest;

namespace
{

const w32::MenuTemplateItem MENU[] = {
    {0, "&File", 0, MF_POPUP},    {1, "&New\tCtrl+N", 101, 0}, {1, "&Open...\tCtrl+O", 102, 0},
    {1, "More", 0, MF_POPUP},     {2, "Deep\tCtrl+D", 103, 0}, {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo\tCtrl+Z", 201, 0},
};

const ACCEL ACCELS[] = {
    {FVIRTKEY | FCONTROL, 'N', 101}, {FVIRTKEY | FCONTROL | FSHIFT, 'N', 104},
    {FVIRTKEY | FCONTROL, 'O', 102}, {FVIRTKEY | FCONTROL, 'D', 103},
    {FVIRTKEY | FCONTROL, 'Z', 201}, {FVIRTKEY | FALT, 'X', 120},
    {FVIRTKEY, VK_F5, 500},          {0, '?', 600},
};

class AccelTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        w32::RegisterMenu(nullptr, "AccelMenu", MENU, std::size(MENU));
        w32::RegisterAccelerators(nullptr, "AccelKeys", ACCELS, std::size(ACCELS));
        m_menu = LoadMenuA(nullptr, "AccelMenu");
        m_accel = LoadAcceleratorsA(nullptr, "AccelKeys");
        m_frame = MakeFrame(m_menu);
    }
    void TearDown() override
    {
        DestroyAcceleratorTable(m_accel);
        MenuTest::TearDown();
    }

    // The program's loop: accelerators first, then translation and dispatch.
    Strings Press(std::initializer_list<UINT> modifiers, UINT vk)
    {
        if (modifiers.size())
            w32::HarnessKeyChord(modifiers, vk);
        else
            w32::HarnessKeyPress(vk);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        {
            if (TranslateAcceleratorA(m_frame, m_accel, &m))
                continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Strings out;
        for (const std::string& e : Take())
            if (e.rfind("WM_INIT", 0) == 0 || e.rfind("WM_COMMAND", 0) == 0 ||
                e.rfind("WM_SYSCOMMAND", 0) == 0)
                out.push_back(e);
        return out;
    }

    HMENU m_menu = nullptr;
    HACCEL m_accel = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(AccelTest, KeysBecomeCommandsAfterTheMenuMessages)
{
    struct
    {
        std::initializer_list<UINT> modifiers;
        UINT vk;
        Strings expected;
    } cases[] = {
        {{VK_CONTROL}, 'N', {"WM_INITMENU", "WM_INITMENUPOPUP 0", "WM_COMMAND 101 accel"}},
        {{VK_CONTROL, VK_SHIFT}, 'N', {"WM_COMMAND 104 accel"}}, // no menu item: no menu messages
        {{VK_CONTROL},
         'D',
         {"WM_INITMENU", "WM_INITMENUPOPUP 0", "WM_INITMENUPOPUP 2", "WM_COMMAND 103 accel"}},
        {{VK_CONTROL}, 'Z', {"WM_INITMENU", "WM_INITMENUPOPUP 1", "WM_COMMAND 201 accel"}},
        {{VK_MENU}, 'X', {"WM_COMMAND 120 accel"}},
        {{}, VK_F5, {"WM_COMMAND 500 accel"}},
        {{}, 'N', {}},           // no Ctrl: an ordinary key
        {{VK_MENU}, 'N', {}},    // Alt is not Ctrl
        {{VK_SHIFT}, VK_F5, {}}, // Shift is not asked for
    };
    for (const auto& c : cases)
        EXPECT_EQ(Press(c.modifiers, c.vk), c.expected) << c.vk;
}

TEST_F(AccelTest, CharacterEntriesMatchTheTypedCharacter)
{
    w32::HarnessTypeText("?");
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
        if (TranslateAcceleratorA(m_frame, m_accel, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 600 accel"});
}

TEST_F(AccelTest, AGreyedOrDisabledItemRefusesItsAccelerator)
{
    for (UINT state : {static_cast<UINT>(MF_GRAYED), static_cast<UINT>(MF_DISABLED)})
    {
        EnableMenuItem(m_menu, 102, MF_BYCOMMAND | state);
        EXPECT_EQ(Press({VK_CONTROL}, 'O'), (Strings{"WM_INITMENU", "WM_INITMENUPOPUP 0"}))
            << state;
        EnableMenuItem(m_menu, 102, MF_BYCOMMAND | MF_ENABLED);
        EXPECT_EQ(Press({VK_CONTROL}, 'O'),
                  (Strings{"WM_INITMENU", "WM_INITMENUPOPUP 0", "WM_COMMAND 102 accel"}));
    }
}

TEST_F(AccelTest, TheStateIsReadAfterTheProgramUpdatedItsMenu)
{
    // The program greys the item in WM_INITMENU, as kiln's menu update does.
    Reaction() = [this](HWND, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENU)
            EnableMenuItem(m_menu, 101, MF_BYCOMMAND | MF_GRAYED);
        return false;
    };
    EXPECT_EQ(Press({VK_CONTROL}, 'N'), (Strings{"WM_INITMENU", "WM_INITMENUPOPUP 0"}));
    // And enables an item that was grey before the key.
    EnableMenuItem(m_menu, 201, MF_BYCOMMAND | MF_GRAYED);
    Reaction() = [this](HWND, UINT message, WPARAM, LPARAM)
    {
        if (message == WM_INITMENUPOPUP)
            EnableMenuItem(m_menu, 201, MF_BYCOMMAND | MF_ENABLED);
        return false;
    };
    EXPECT_EQ(Press({VK_CONTROL}, 'Z'),
              (Strings{"WM_INITMENU", "WM_INITMENUPOPUP 1", "WM_COMMAND 201 accel"}));
}

TEST_F(AccelTest, AMinimizedOrDisabledWindowGetsNoMenuCommand)
{
    ShowWindow(m_frame, SW_MINIMIZE);
    w32::HarnessPumpUntilIdle();
    Take();
    EXPECT_EQ(Press({VK_CONTROL}, 'N'), Strings{});
    EXPECT_EQ(Press({}, VK_F5), Strings{"WM_COMMAND 500 accel"}); // not in the menu: it still goes
    ShowWindow(m_frame, SW_RESTORE);
    EnableWindow(m_frame, FALSE);
    w32::HarnessPumpUntilIdle();
    Take();
    EXPECT_EQ(Press({}, VK_F5), Strings{});
}

TEST_F(AccelTest, OnlyKeyDownsTranslate)
{
    MSG m{};
    m.hwnd = m_frame;
    m.message = WM_KEYUP;
    m.wParam = VK_F5;
    EXPECT_EQ(TranslateAcceleratorA(m_frame, m_accel, &m), 0);
    m.message = WM_KEYDOWN;
    EXPECT_EQ(TranslateAcceleratorA(m_frame, nullptr, &m), 0);
    EXPECT_EQ(TranslateAcceleratorA(m_frame, m_accel, nullptr), 0);
    EXPECT_NE(TranslateAcceleratorA(m_frame, m_accel, &m), 0);
    EXPECT_EQ(Only("WM_COMMAND"), Strings{"WM_COMMAND 500 accel"});
}

} // namespace
