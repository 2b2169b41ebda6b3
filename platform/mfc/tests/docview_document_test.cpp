// Documents: the template's strings, the save-changes question answered through the message
// boxes (Yes saves through the temporary file, No discards, Cancel keeps), Save and Save As
// writing a file read back, a failed save leaving the old file, damaged files refused.
#include "docview_test_support.h"
#include "platform/win32/testing/message_box_script.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>
#include <win32_harness.h>

#include <dirent.h>
#include <string>
#include <vector>

using namespace w32;

namespace
{

// The entries of a folder, "." and ".." left out.
std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

class DocumentTest : public CDocViewTest
{
protected:
    // Saves a document holding `text` at `path` through a fresh document object.
    static bool WriteNote(const std::string& path, const char* text)
    {
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_text = text;
        return doc.OnSaveDocument(path.c_str()) != FALSE;
    }
    static CString ReadNote(const std::string& path)
    {
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!doc.OnOpenDocument(path.c_str()))
            return "<failed>";
        return doc.m_text;
    }

    w32test::CScratchFolder m_folder{"docview"};
};

TEST_F(DocumentTest, TheTemplateStringGivesItsParts)
{
    CSingleDocTemplate tmpl(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteFrame),
                            RUNTIME_CLASS(CNoteView));
    struct Case
    {
        CDocTemplate::DocStringIndex index;
        const char* text;
    };
    const Case cases[] = {
        {CDocTemplate::windowTitle, "Notes"},
        {CDocTemplate::docName, "Note"},
        {CDocTemplate::fileNewName, "Note"},
        {CDocTemplate::filterName, "Note Files (*.note)"},
        {CDocTemplate::filterExt, ".note"},
        {CDocTemplate::regFileTypeId, "NoteTest.Note"},
        {CDocTemplate::regFileTypeName, "Note Document"},
    };
    for (const Case& c : cases)
    {
        CString part;
        EXPECT_TRUE(tmpl.GetDocString(part, c.index)) << c.text;
        EXPECT_EQ(part, c.text);
    }
    // Empty parts and a missing string give FALSE.
    CSingleDocTemplate marks(IDR_MARK, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteFrame),
                             RUNTIME_CLASS(CMarkView));
    CString part = "x";
    EXPECT_FALSE(marks.GetDocString(part, CDocTemplate::docName));
    EXPECT_TRUE(part.IsEmpty());
    EXPECT_FALSE(marks.GetDocString(part, CDocTemplate::regFileTypeName));
    CSingleDocTemplate none(4321, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteFrame),
                            RUNTIME_CLASS(CMarkView));
    EXPECT_FALSE(none.GetDocString(part, CDocTemplate::windowTitle));
}

TEST_F(DocumentTest, SaveModifiedAsksAndFollowsTheAnswer)
{
    ASSERT_NE(StartNote(), nullptr);
    std::string path = m_folder / "answer.note";
    ASSERT_TRUE(WriteNote(path, "old text"));
    CNoteDoc* pDoc = Doc();
    pDoc->SetPathName(path.c_str(), FALSE);
    std::vector<HarnessMessageBox> boxes;
    std::vector<int> answers;
    w32test::ScriptMessageBoxes(&boxes, &answers);

    // Not modified: no question.
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_TRUE(boxes.empty());

    // Cancel: the document stays as it is and nothing is written.
    pDoc->m_text = "new text";
    pDoc->SetModifiedFlag();
    answers = {IDCANCEL};
    EXPECT_FALSE(pDoc->SaveModified());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].m_text, "Save changes to answer.note?");
    EXPECT_EQ(boxes[0].m_type & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(ReadNote(path), "old text");

    // No: go on without saving.
    answers = {IDNO};
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_EQ(ReadNote(path), "old text");

    // Yes: saved, through a temporary file that does not stay behind.
    answers = {IDYES};
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(ReadNote(path), "new text");
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"answer.note"});
}

TEST_F(DocumentTest, SaveAndSaveAsWriteWhatOpenReadsBack)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    CNoteDoc* pDoc = Doc();
    pDoc->m_text = "Dear Sir";
    pDoc->SetModifiedFlag();

    // Save of a new document asks for a name: the template's extension is offered.
    std::string path = m_folder / "letter.note";
    std::vector<std::string> offered;
    HarnessQueueDialogScript(
        [&](const HarnessDialog& d)
        {
            offered.push_back(HarnessItemText(d.m_hwnd, edt1)); // the file name box
            HarnessFileDialogChoose(d.m_hwnd, path.c_str());
        });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], "Note.note");
    EXPECT_EQ(pDoc->GetPathName(), path.c_str());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(ReadNote(path), "Dear Sir");

    // Save with a name writes there without asking.
    pDoc->m_text = "Dear Madam";
    pDoc->SetModifiedFlag();
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(ReadNote(path), "Dear Madam");

    // Save As asks even so, and the document takes the new name.
    std::string copy = m_folder / "copy.note";
    HarnessQueueDialogScript([&](const HarnessDialog& d)
                             { HarnessFileDialogChoose(d.m_hwnd, copy.c_str()); });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(pDoc->GetPathName(), copy.c_str());
    EXPECT_EQ(ReadNote(copy), "Dear Madam");

    // Cancelling the dialog saves nothing.
    pDoc->m_text = "unsaved";
    HarnessQueueDialogScript([&](const HarnessDialog& d) { HarnessPressCancel(d.m_hwnd); });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(ReadNote(copy), "Dear Madam");

    // Open through the template reads it back into the one document.
    pDoc->SetModifiedFlag(FALSE);
    CDocument* pOpened = m_pApp->OpenDocumentFile(path.c_str());
    EXPECT_EQ(pOpened, pDoc);
    EXPECT_EQ(pDoc->m_text, "Dear Madam");
    EXPECT_EQ(pDoc->GetPathName(), path.c_str());
    EXPECT_EQ(pDoc->GetTitle(), "letter.note");
}

TEST_F(DocumentTest, AFailedSaveLeavesTheOldFileAndReportsIt)
{
    ASSERT_NE(StartNote(), nullptr);
    std::string path = m_folder / "keep.note";
    ASSERT_TRUE(WriteNote(path, "the good copy"));
    std::vector<std::string> texts;
    w32test::ScriptMessageBoxes(&texts);

    CNoteDoc* pDoc = Doc();
    pDoc->m_text = "half written";
    pDoc->SetModifiedFlag();
    pDoc->m_bFailStore = TRUE;
    EXPECT_FALSE(pDoc->DoSave(path.c_str()));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("keep.note"), std::string::npos) << texts[0];
    EXPECT_TRUE(pDoc->IsModified()); // still unsaved
    EXPECT_EQ(ReadNote(path), "the good copy");
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"keep.note"});

    // A folder that does not exist: reported, nothing made.
    texts.clear();
    EXPECT_FALSE(pDoc->DoSave((m_folder / "missing/x.note").c_str()));
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(DocumentTest, DamagedOrMissingFilesAreRefusedAndLeaveANewDocument)
{
    ASSERT_NE(StartNote(), nullptr);
    std::string good = m_folder / "good.note";
    ASSERT_TRUE(WriteNote(good, "good"));
    ASSERT_EQ(m_pApp->OpenDocumentFile(good.c_str()), Doc());
    std::vector<std::string> texts;
    w32test::ScriptMessageBoxes(&texts);

    // Cut short, a length past the end, and an empty file: each refused with a message.
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"short.note", std::string("\x05" "ab", 3)},
        {"long.note", std::string("\xff\xff\xff\xff\xff\xff\x7f", 7)},
        {"empty.note", std::string()},
    };
    for (const Case& c : cases)
    {
        m_folder.WriteFile(c.name, c.bytes);
        texts.clear();
        EXPECT_EQ(m_pApp->OpenDocumentFile((m_folder / c.name).c_str()), nullptr) << c.name;
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_NE(texts[0].find(c.name), std::string::npos) << texts[0];
        // What was loaded before is gone, so the document is a new one, not the old file.
        ASSERT_NE(Doc(), nullptr);
        EXPECT_TRUE(Doc()->m_text.IsEmpty()) << c.name;
        EXPECT_TRUE(Doc()->GetPathName().IsEmpty()) << c.name;
        EXPECT_EQ(Doc()->GetTitle(), "Note") << c.name;
        EXPECT_FALSE(Doc()->IsModified()) << c.name;
    }

    // A missing file: the document is untouched.
    ASSERT_EQ(m_pApp->OpenDocumentFile(good.c_str()), Doc());
    texts.clear();
    EXPECT_EQ(m_pApp->OpenDocumentFile((m_folder / "nothing.note").c_str()), nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("nothing.note"), std::string::npos) << texts[0];
    EXPECT_EQ(Doc()->m_text, "good");
    EXPECT_EQ(Doc()->GetPathName(), good.c_str());
}

TEST_F(DocumentTest, ViewsAreUpdatedAndTheDocumentGoesWithItsLastView)
{
    CNoteFrame* pFrame = StartNote();
    ASSERT_NE(pFrame, nullptr);
    CNoteView* pView = (CNoteView*)pFrame->GetActiveView();
    HarnessPumpUntilIdle();
    int draws = pView->m_nDraws;
    Doc()->UpdateAllViews(NULL);
    HarnessPumpUntilIdle();
    EXPECT_GT(pView->m_nDraws, draws); // OnUpdate invalidated it
    draws = pView->m_nDraws;
    Doc()->UpdateAllViews(pView); // the sender is left out
    HarnessPumpUntilIdle();
    EXPECT_EQ(pView->m_nDraws, draws);

    pFrame->DestroyWindow();
    EXPECT_EQ(Doc(), nullptr);
}

} // namespace
