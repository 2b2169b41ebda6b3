// The recent-file list: kept newest first, written to and read from the profile section
// "Recent File List", shown in the File menu in place of its placeholder, and opened from there.
#include "docview_test_support.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>
#include <win32_harness.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace w32;

namespace
{

class RecentFileTest : public CDocViewTest
{
protected:
    std::vector<std::string> MenuTexts(HMENU hMenu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(hMenu); i++)
        {
            char text[256] = {};
            GetMenuStringA(hMenu, i, text, sizeof(text), MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    w32test::CScratchFolder m_folder{"recent"};
};

TEST_F(RecentFileTest, TheListKeepsTheNewestFirstWithoutDuplicates)
{
    CRecentFileList list(0, "Recent File List", "File%d", 3);
    EXPECT_EQ(list.GetSize(), 3);
    list.Add("/a/one.note");
    list.Add("/a/two.note");
    list.Add("/a/three.note");
    list.Add("/a/two.note"); // moves to the front
    EXPECT_EQ(list[0], "/a/two.note");
    EXPECT_EQ(list[1], "/a/three.note");
    EXPECT_EQ(list[2], "/a/one.note");
    list.Add("/a/four.note"); // the oldest falls off
    EXPECT_EQ(list[0], "/a/four.note");
    EXPECT_EQ(list[2], "/a/three.note");
    list.Remove(0);
    EXPECT_EQ(list[0], "/a/two.note");
    EXPECT_EQ(list[1], "/a/three.note");
    EXPECT_TRUE(list[2].IsEmpty());
    list.Add("");
    EXPECT_EQ(list[0], "/a/two.note");
}

TEST_F(RecentFileTest, TheListIsReadFromAndWrittenToTheProfile)
{
    m_pApp->WriteProfileString("Recent File List", "File1", "/x/first.note");
    m_pApp->WriteProfileString("Recent File List", "File2", "/x/second.note");
    m_pApp->WriteProfileString("Recent File List", "File4", "/x/stray.note");
    m_pApp->WriteProfileInt("Settings", "PreviewPages", 2);
    m_pApp->LoadStdProfileSettings(4);
    ASSERT_NE(m_pApp->m_pRecentFileList, nullptr);
    CRecentFileList& list = *m_pApp->m_pRecentFileList;
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list[0], "/x/first.note");
    EXPECT_EQ(list[1], "/x/second.note");
    EXPECT_TRUE(list[2].IsEmpty());
    EXPECT_EQ(list[3], "/x/stray.note");
    EXPECT_EQ(m_pApp->m_nNumPreviewPages, 2u);

    m_pApp->AddToRecentFileList("/x/third.note");
    list.Remove(3);
    // Written at exit.
    m_pApp->ExitInstance();
    EXPECT_EQ(m_pApp->GetProfileString("Recent File List", "File1"), "/x/third.note");
    EXPECT_EQ(m_pApp->GetProfileString("Recent File List", "File2"), "/x/first.note");
    EXPECT_EQ(m_pApp->GetProfileString("Recent File List", "File3"), "/x/second.note");
    EXPECT_EQ(m_pApp->GetProfileString("Recent File List", "File4", "none"), "none");

    // Read again, as the program's list is after a reload.
    m_pApp->WriteProfileString("Recent File List", "File1", "/x/changed.note");
    list.ReadList();
    EXPECT_EQ(list[0], "/x/changed.note");
}

TEST_F(RecentFileTest, TheFileMenuShowsTheListInPlaceOfItsPlaceholder)
{
    m_pApp->LoadStdProfileSettings(4);
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    HMENU hFile = GetSubMenu(::GetMenu(pFrame->m_hWnd), 0);
    ASSERT_NE(hFile, nullptr);

    // Empty: the placeholder stays, greyed.
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, MAKELPARAM(0, FALSE));
    std::vector<std::string> texts = MenuTexts(hFile);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5], "Recent File");
    EXPECT_NE(GetMenuState(hFile, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);

    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    std::string local = std::string(cwd) + "/here & now.note";
    m_pApp->AddToRecentFileList("/far/away/old.note");
    m_pApp->AddToRecentFileList(local.c_str());
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, MAKELPARAM(0, FALSE));
    texts = MenuTexts(hFile);
    ASSERT_EQ(texts.size(), 9u);
    // A file of the current folder by its name; '&' doubled so that it shows.
    EXPECT_EQ(texts[5], "&1 here && now.note");
    EXPECT_EQ(texts[6], "&2 /far/away/old.note");
    EXPECT_EQ(GetMenuItemID(hFile, 5), (UINT)ID_FILE_MRU_FILE1);
    EXPECT_EQ(GetMenuItemID(hFile, 6), (UINT)ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(GetMenuState(hFile, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(hFile, ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // The items after the list are still updated (Exit is the application's).
    EXPECT_EQ(texts[8], "E&xit");
    EXPECT_EQ(GetMenuState(hFile, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Opening the menu again gives the same items, not more.
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, MAKELPARAM(0, FALSE));
    EXPECT_EQ(MenuTexts(hFile), texts);

    // A long path is shortened.
    CRecentFileList list(0, "Recent File List", "File%d", 1, 30);
    list.Add("/home/someone/documents/letters/2026/december/very-long-name.note");
    CString shown;
    ASSERT_TRUE(list.GetDisplayName(shown, 0, NULL, 0));
    EXPECT_EQ(shown, "/home/.../very-long-name.note");
}

TEST_F(RecentFileTest, ARecentFileCommandOpensItAndAMissingOneLeavesTheList)
{
    m_pApp->LoadStdProfileSettings(4);
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    std::string path = m_folder / "recent.note";
    {
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_text = "from the list";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    std::string gone = m_folder / "gone.note";
    m_pApp->AddToRecentFileList(gone.c_str());
    m_pApp->AddToRecentFileList(path.c_str());
    std::vector<std::string> texts;
    w32test::ScriptMessageBoxes(&texts);

    pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(Doc()->m_text, "from the list");
    EXPECT_EQ(Doc()->GetPathName(), path.c_str());
    EXPECT_TRUE(texts.empty());

    pFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(texts.size(), 1u); // the failure is reported
    CRecentFileList& list = *m_pApp->m_pRecentFileList;
    EXPECT_EQ(list[0], path.c_str());
    EXPECT_TRUE(list[1].IsEmpty());
    EXPECT_EQ(Doc()->m_text, "from the list");
}

} // namespace

namespace
{

// A whole run: start-up with the list, a file opened, File > Exit; the list is in the profile
// when the program's loop has ended.
class CExitApp : public CNoteApp
{
public:
    std::string m_path;
    BOOL InitInstance() override
    {
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc),
                                              RUNTIME_CLASS(CNoteFrame),
                                              RUNTIME_CLASS(CNoteView)));
        OnFileNew();
        if (m_pMainWnd == NULL || OpenDocumentFile(m_path.c_str()) == NULL)
            return FALSE;
        m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT);
        return TRUE;
    }
};

class RecentFileRunTest : public w32test::CDialogScreenTest
{
};

TEST_F(RecentFileRunTest, TheListIsWrittenWhenTheProgramEnds)
{
    RegisterNoteResources();
    w32test::CScratchFolder folder("run");
    CExitApp app;
    unlink(app.GetProfilePath());
    app.m_path = folder / "last.note";
    {
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnSaveDocument(app.m_path.c_str()));
    }
    app.WriteProfileString("Recent File List", "File1", "/earlier/one.note");
    EXPECT_EQ(AfxWinMain(NULL, NULL, NULL, SW_SHOWNORMAL), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), app.m_path.c_str());
    EXPECT_EQ(app.GetProfileString("Recent File List", "File2"), "/earlier/one.note");
    unlink(app.GetProfilePath());
}

} // namespace
