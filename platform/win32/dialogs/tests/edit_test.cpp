// The edit control: typing, the caret and the selection by keyboard and mouse, the EM_
// messages, limits, number-only, read-only and password fields, undo, the clipboard, multi-line
// text with its lines and scrolling, and the EN_ notifications.
#include "platform/win32/dialogs/tests/dialog_test_util.h"

#include <cstring>
#include <functional>

using namespace dlgtest;
using namespace w32;

namespace
{

constexpr int ID = 50;

class EditTest : public DialogTest
{
protected:
    HWND Edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", int width = 200, int height = 24)
    {
        m_host = MakeHost();
        HWND e = MakeControl(m_host, "edit", text, style | WS_BORDER, 10, 10, width, height, ID);
        SetFocus(e);
        HarnessPumpUntilIdle();
        Notes().clear();
        return e;
    }
    HWND m_host = nullptr;
};

struct CStep
{
    const char* m_type; // text typed, or null
    UINT m_key;         // a key pressed, 0 for none
    UINT m_modifier;    // held with the key
};

CStep T(const char* text)
{
    return CStep{text, 0, 0};
}
CStep K(UINT vk, UINT modifier = 0)
{
    return CStep{nullptr, vk, modifier};
}

TEST_F(EditTest, KeysMoveTheCaretAndEditTheSelection)
{
    struct Case
    {
        const char* name;
        const char* start;
        std::vector<CStep> steps;
        const char* text;
        DWORD from;
        DWORD to;
    };
    const Case cases[] = {
        {"typing", "", {T("hello")}, "hello", 5, 5},
        {"left twice", "", {T("hello"), K(VK_LEFT), K(VK_LEFT)}, "hello", 3, 3},
        {"shift home", "", {T("hello"), K(VK_LEFT), K(VK_HOME, VK_SHIFT)}, "hello", 0, 4},
        {"typing replaces the selection",
         "",
         {T("hello"), K(VK_LEFT), K(VK_LEFT), K(VK_HOME, VK_SHIFT), T("X")},
         "Xlo",
         1,
         1},
        {"backspace", "", {T("abc"), K(VK_BACK)}, "ab", 2, 2},
        {"delete", "", {T("abc"), K(VK_HOME), K(VK_DELETE)}, "bc", 0, 0},
        {"ctrl right jumps a word",
         "",
         {T("one two"), K(VK_HOME), K(VK_RIGHT, VK_CONTROL)},
         "one two",
         4,
         4},
        {"ctrl left jumps back", "", {T("one two"), K(VK_LEFT, VK_CONTROL)}, "one two", 4, 4},
        {"shift end", "", {T("abcd"), K(VK_HOME), K(VK_RIGHT), K(VK_END, VK_SHIFT)}, "abcd", 1, 4},
        {"left collapses a selection",
         "",
         {T("abcd"), K(VK_HOME, VK_SHIFT), K(VK_LEFT)},
         "abcd",
         0,
         0},
        {"undo selects what it brought back",
         "",
         {T("ab"), K(VK_HOME), K(VK_DELETE), K('Z', VK_CONTROL)},
         "ab",
         0,
         1},
        {"undo takes back a whole run of typing",
         "seed",
         {T("xyz"), K('Z', VK_CONTROL)},
         "seed",
         0,
         0},
        {"a second undo redoes",
         "",
         {T("ab"), K(VK_BACK), K('Z', VK_CONTROL), K('Z', VK_CONTROL)},
         "a",
         1,
         1},
        {"utf-8 character", "", {T("\xC3\xA9t\xC3\xA9")}, "\xC3\xA9t\xC3\xA9", 5, 5},
        {"backspace removes the whole character", "", {T("a\xC3\xA9"), K(VK_BACK)}, "a", 1, 1},
        {"left steps over the whole character", "", {T("\xC3\xA9"), K(VK_LEFT)}, "\xC3\xA9", 0, 0},
    };
    for (const Case& c : cases)
    {
        HWND e = Edit(ES_AUTOHSCROLL, c.start);
        for (const CStep& s : c.steps)
        {
            if (s.m_type)
                Type(s.m_type);
            else if (s.m_modifier)
                Chord({s.m_modifier}, s.m_key);
            else
                Press(s.m_key);
        }
        EXPECT_EQ(Text(e), c.text) << c.name;
        EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{c.from, c.to})) << c.name;
        DestroyWindow(m_host);
    }
}

TEST_F(EditTest, SetSelAndGetSel)
{
    struct Case
    {
        int start;
        int end;
        DWORD from;
        DWORD to;
    };
    const Case cases[] = {
        {0, -1, 0, 10}, {2, 5, 2, 5}, {2, 100, 2, 10},
        {7, 3, 3, 7},   {4, 4, 4, 4}, {100, 100, 10, 10},
    };
    HWND e = Edit(ES_AUTOHSCROLL, "0123456789");
    for (const Case& c : cases)
    {
        SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{c.from, c.to})) << c.start << "," << c.end;
        EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELRESULT(c.from, c.to));
    }
    SendMessageA(e, EM_SETSEL, 2, 6);
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{6, 6})) << "-1 drops the selection";
    EXPECT_TRUE(Notes().empty()) << "selecting changes no text";
    // The caret stands at the selection's moving end.
    SendMessageA(e, EM_SETSEL, 8, 1);
    POINT caret;
    GetCaretPos(&caret);
    LRESULT at = SendMessageA(e, EM_POSFROMCHAR, 1, 0);
    EXPECT_EQ(caret.x, static_cast<short>(LOWORD(at)));
}

TEST_F(EditTest, ChangesNotifyUpdateThenChange)
{
    HWND e = Edit();
    Type("ab");
    EXPECT_EQ(CodesOf(ID), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    Notes().clear();
    SetWindowTextA(e, "new");
    EXPECT_EQ(CodesOf(ID), (std::vector<int>{EN_UPDATE, EN_CHANGE})) << "single-line WM_SETTEXT";
    EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    Notes().clear();
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, EM_REPLACESEL, TRUE, (LPARAM) "xy");
    EXPECT_EQ(Text(e), "xy");
    EXPECT_EQ(CodesOf(ID), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageA(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "new");
    SendMessageA(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageA(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(e, EM_UNDO, 0, 0));
}

TEST_F(EditTest, FocusNotificationsAndTheCaret)
{
    HWND e = Edit();
    HWND other = MakeControl(m_host, "button", "B", BS_PUSHBUTTON, 10, 60, 50, 20, 7);
    SetFocus(other);
    SetFocus(e);
    EXPECT_EQ(CodesOf(ID), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
    SetWindowTextA(e, "abc");
    SendMessageA(e, EM_SETSEL, 2, 2);
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    LRESULT at = SendMessageA(e, EM_POSFROMCHAR, 2, 0);
    EXPECT_EQ(caret.x, static_cast<short>(LOWORD(at)));
    EXPECT_EQ(caret.y, static_cast<short>(HIWORD(at)));
    EXPECT_GT(static_cast<short>(LOWORD(at)),
              static_cast<short>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 1, 0))));
}

TEST_F(EditTest, LimitsNumbersAndReadOnly)
{
    HWND e = Edit();
    SendMessageA(e, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 5);
    Type("abcdefg");
    EXPECT_EQ(Text(e), "abcde");
    EXPECT_TRUE(Saw(ID, EN_MAXTEXT));
    SendMessageA(e, EM_SETSEL, 1, 1);
    SendMessageA(e, EM_REPLACESEL, FALSE, (LPARAM) "XYZ");
    EXPECT_EQ(Text(e), "abcde") << "nothing fits";
    SetWindowTextA(e, "0123456789");
    EXPECT_EQ(Text(e), "0123456789") << "WM_SETTEXT is not limited";
    DestroyWindow(m_host);

    HWND n = Edit(ES_NUMBER);
    size_t beeps = HarnessBeepLog().size();
    Type("1a2");
    EXPECT_EQ(Text(n), "12");
    EXPECT_EQ(HarnessBeepLog().size(), beeps + 1);
    DestroyWindow(m_host);

    HWND r = Edit(ES_READONLY, "fixed");
    Type("zz");
    Press(VK_BACK);
    Press(VK_DELETE);
    EXPECT_EQ(Text(r), "fixed");
    SendMessageA(r, EM_SETREADONLY, FALSE, 0);
    Type("!");
    EXPECT_EQ(Text(r), "!fixed");
}

TEST_F(EditTest, CutCopyPasteAndClearGoThroughTheClipboard)
{
    HWND e = Edit(ES_AUTOHSCROLL, "hello world");
    SendMessageA(e, EM_SETSEL, 6, 11);
    SendMessageA(e, WM_COPY, 0, 0);
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "worldhello world");
    SendMessageA(e, EM_SETSEL, 0, 5);
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "hello world");
    SendMessageA(e, EM_SETSEL, 5, 5);
    Chord({VK_CONTROL}, 'V');
    EXPECT_EQ(Text(e), "helloworld world");
    SendMessageA(e, EM_SETSEL, 0, 5);
    SendMessageA(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(e), "world world");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "world");
    GlobalUnlock(data);
    CloseClipboard();
    // A single-line field takes a pasted text up to its first line break.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    std::strcpy(static_cast<char*>(GlobalLock(block)), "two\r\nlines");
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetWindowTextA(e, "");
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "two");
}

TEST_F(EditTest, PasswordFieldsHideTheirTextAndRefuseToCopyIt)
{
    HWND e = Edit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(Text(e), "secret");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_COPY, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // Every character is as wide as the password character.
    LRESULT one = SendMessageA(e, EM_POSFROMCHAR, 1, 0);
    LRESULT two = SendMessageA(e, EM_POSFROMCHAR, 2, 0);
    LRESULT zero = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
    EXPECT_EQ(static_cast<short>(LOWORD(two)) - static_cast<short>(LOWORD(one)),
              static_cast<short>(LOWORD(one)) - static_cast<short>(LOWORD(zero)));
}

TEST_F(EditTest, TheMouseSetsTheCaretDragsASelectionAndPicksWords)
{
    HWND e = Edit(ES_AUTOHSCROLL, "alpha beta gamma");
    auto charPoint = [&](int index)
    {
        LRESULT at = SendMessageA(e, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        return OnScreen(e, static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 4);
    };
    POINT p = charPoint(6);
    HarnessClick(p.x, p.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{6, 6}));
    HarnessAdvanceClock(1000);
    POINT from = charPoint(1);
    POINT to = charPoint(4);
    HarnessMouseDown(from.x, from.y);
    HarnessMouseMove(to.x, to.y);
    HarnessMouseUp(to.x, to.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{1, 4}));
    HarnessAdvanceClock(1000);
    POINT word = charPoint(13);
    HarnessDoubleClick(word.x, word.y);
    HarnessPumpUntilIdle();
    EXPECT_EQ(Selection(e), (std::pair<DWORD, DWORD>{11, 16}));
    LRESULT hit = SendMessageA(e, EM_CHARFROMPOS, 0, SendMessageA(e, EM_POSFROMCHAR, 8, 0));
    EXPECT_EQ(LOWORD(hit), 8);
}

TEST_F(EditTest, SingleLineScrollingAndTheWidthLimitWithoutAutoScroll)
{
    HWND e = Edit(ES_AUTOHSCROLL, "", 60);
    Type("a fairly long line of text");
    RECT client;
    GetClientRect(e, &client);
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_GE(caret.x, 0);
    EXPECT_LT(caret.x, client.right) << "the text scrolled to keep the caret in view";
    EXPECT_LT(static_cast<short>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 0, 0))), 0);
    EXPECT_EQ(Text(e), "a fairly long line of text");
    DestroyWindow(m_host);

    HWND fixed = Edit(0, "", 60);
    Type("a fairly long line of text");
    std::string text = Text(fixed);
    EXPECT_LT(text.size(), 26u) << "a field without ES_AUTOHSCROLL stops at its width";
    EXPECT_GT(text.size(), 3u);
    EXPECT_TRUE(Saw(ID, EN_MAXTEXT));
}

TEST_F(EditTest, MultiLineTextHasLinesAndArrowKeysMoveBetweenThem)
{
    HWND e = Edit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL,
                  "aaa\r\nbbb\r\nccccc", 150, 80);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    struct Case
    {
        WPARAM line;
        LRESULT index;
        LRESULT length;
    };
    const Case cases[] = {{0, 0, 3}, {1, 5, 3}, {2, 10, 5}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, c.line, 0), c.index);
        EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), c.length);
        EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index + 1), 0),
                  static_cast<LRESULT>(c.line));
    }
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
    char line[16];
    *reinterpret_cast<WORD*>(line) = sizeof(line);
    LRESULT n = SendMessageA(e, EM_GETLINE, 2, (LPARAM)line);
    EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "ccccc");

    SendMessageA(e, EM_SETSEL, 2, 2);
    Press(VK_DOWN);
    EXPECT_EQ(Selection(e).first, 7u) << "same column on the next line";
    Press(VK_DOWN);
    EXPECT_EQ(Selection(e).first, 12u);
    Press(VK_END);
    EXPECT_EQ(Selection(e).first, 15u);
    Press(VK_UP);
    EXPECT_EQ(Selection(e).first, 8u) << "a shorter line takes its end";
    Chord({VK_CONTROL}, VK_HOME);
    EXPECT_EQ(Selection(e).first, 0u);
    Chord({VK_CONTROL}, VK_END);
    Press(VK_RETURN);
    Type("four");
    EXPECT_EQ(Text(e), "aaa\r\nbbb\r\nccccc\r\nfour");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 4);
    Notes().clear();
    SetWindowTextA(e, "x");
    EXPECT_TRUE(CodesOf(ID).empty()) << "multi-line WM_SETTEXT sends no EN_CHANGE";
}

TEST_F(EditTest, MultiLineWrapsWordsAndScrollsToTheCaret)
{
    HWND e = Edit(ES_MULTILINE | WS_VSCROLL, "", 160, 40);
    SetWindowTextA(e, "many words that will not fit on one narrow line at all");
    LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2);
    for (LRESULT i = 1; i < lines; ++i)
    {
        LRESULT start = SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        char before[2] = {0, 0};
        std::string text = Text(e);
        before[0] = text[static_cast<size_t>(start - 1)];
        EXPECT_STREQ(before, " ") << "lines break after a blank: line " << i << " at " << start;
    }
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(Text(e).size()),
                 static_cast<LPARAM>(Text(e).size()));
    SendMessageA(e, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nMax, lines - 1);
    EXPECT_EQ(si.nPos, SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, DialogCodesSayWhichKeysTheEditWants)
{
    HWND single = Edit();
    MSG enter{single, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    DestroyWindow(m_host);
    HWND multi = Edit(ES_MULTILINE);
    enter.hwnd = multi;
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter) & DLGC_WANTALLKEYS, 0)
        << "without ES_WANTRETURN Enter goes to the default button";
    DestroyWindow(m_host);
    HWND wants = Edit(ES_MULTILINE | ES_WANTRETURN);
    enter.hwnd = wants;
    EXPECT_EQ(SendMessageA(wants, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter) & DLGC_WANTALLKEYS,
              DLGC_WANTALLKEYS);
}

} // namespace
