// The Edit menu on the running program in the headless harness: copy, paste, duplicate and cut
// of objects through the application clipboard, pictures through the system clipboard, the
// enabling rules, and the commands' answers without a document.
#include "kiln/testing/program_session.h"

#include "kiln/app/edit_menu.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/document/system_clipboard.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/headless_screen.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/testing/plain_window.h"

#include <cstring>

namespace
{

using kiln_test::IsGrey;

CComposition* Active()
{
    CImageDocument* document = g_app->GetActiveDocument();
    return document ? document->GetComposition() : nullptr;
}

// Channel c of a level-0 pixel of object i, brought up to date first.
int Pixel(int i, int x, int y, int c = 0)
{
    CObjectLayer* object = Active()->GetObject(i);
    EXPECT_TRUE(object->UpdateLevel(0, 0, nullptr));
    return kiln_test::LevelPixel(object->GetLevel0(), x, y, c);
}

class EditMenuTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override { m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF); }
    std::string m_tiff;
};

TEST_F(EditMenuTest, CopyPasteDuplicateAndCutWorkOnTheOpenDocument)
{
    int original = -1;
    std::vector<int> counts;
    std::vector<int> pixels;
    std::vector<bool> pasteGrey, undoGrey;
    double width = 0;
    double height = 0;
    int ownPicture = -1;
    auto note = [&]
    {
        CComposition* c = Active();
        counts.push_back(c->GetObjectCount());
        pixels.push_back(Pixel(c->GetObjectCount() - 1, 10, 10));
        pasteGrey.push_back(IsGrey(ID_EDIT_PASTE));
        undoGrey.push_back(IsGrey(ID_EDIT_UNDO));
    };
    OpenSelected(m_tiff);
    WhenIdle([&] { original = Pixel(0, 10, 10); });
    WhenIdle(note);
    Command(ID_EDIT_COPY);
    WhenIdle(
        [&]
        {
            width = ReadSettingDouble(IDS_KEY_NEW_IMAGE_WIDTH, 0);
            height = ReadSettingDouble(IDS_KEY_NEW_IMAGE_HEIGHT, 0);
            ownPicture = ClipboardHasImage();
        });
    WhenIdle(note);
    Command(ID_EDIT_PASTE);
    WhenIdle(note);
    Command(ID_EDIT_DUPLICATE);
    WhenIdle(note);
    Command(ID_EDIT_CUT);
    WhenIdle(note);
    Command(ID_EDIT_PASTE);
    WhenIdle(note);
    ASSERT_EQ(RunDiscarding(), 0);
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 3, 2, 3}));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], original) << "step " << i << ": the top object shows the photo";
    EXPECT_EQ(pasteGrey, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(undoGrey, std::vector<bool>(6, true)) << "no step leaves an undo";
    EXPECT_EQ(width, 300.0) << "File > New proposes the copied size";
    EXPECT_EQ(height, 200.0);
    EXPECT_EQ(ownPicture, 0) << "kiln's own copy is not a foreign picture";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(EditMenuTest, ClearFillsTheSelectionAndIsUndoneAndRedone)
{
    std::vector<int> seen;
    std::vector<bool> undoGrey, redoGrey;
    auto note = [&]
    {
        seen.push_back(Pixel(0, 10, 10));
        undoGrey.push_back(IsGrey(ID_EDIT_UNDO));
        redoGrey.push_back(IsGrey(ID_EDIT_REDO));
    };
    OpenSelected(m_tiff);
    WhenIdle(note);
    Command(ID_EDIT_CLEAR);
    WhenIdle(note);
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    Command(ID_EDIT_REDO);
    WhenIdle(note);
    ASSERT_EQ(RunDiscarding(), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0], 255) << "the photo's pixel";
    EXPECT_EQ(seen[1], 255) << "cleared to white";
    EXPECT_EQ(seen[2], seen[0]) << "undone";
    EXPECT_EQ(seen[3], 255) << "redone";
    EXPECT_EQ(undoGrey, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(redoGrey, (std::vector<bool>{true, true, false, true}));
}

TEST_F(EditMenuTest, FillWithoutASelectionAndStrokeWithoutAPathBeep)
{
    std::size_t beeps = 0;
    int objects = -1;
    bool fillGrey = false;
    bool fillGreyWhenSelected = true;
    OpenSelected(m_tiff);
    WhenIdle([&] { fillGreyWhenSelected = IsGrey(ID_EDIT_FILL); });
    WhenIdle(
        [&]
        {
            Active()->GetObject(0)->SetSelected(0);
            g_app->RefreshMenus();
            beeps = w32::HarnessBeepLog().size();
            fillGrey = IsGrey(ID_EDIT_FILL);
        });
    std::size_t dialogs = 0;
    WhenIdle(
        [&]
        {
            dialogs = w32::HarnessDialogLog().size();
            g_app->ShowFill();
            dialogs = w32::HarnessDialogLog().size() - dialogs;
        });
    WhenIdle([&] { objects = Active()->GetObjectCount(); });
    WhenIdle([] { g_app->StrokePath(); });
    WhenIdle([&] { beeps = w32::HarnessBeepLog().size() - beeps; });
    ASSERT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(beeps, 2u);
    EXPECT_EQ(objects, 1);
    EXPECT_FALSE(fillGreyWhenSelected) << "the Fill dialog is there";
    EXPECT_TRUE(fillGrey) << "no selected object";
    EXPECT_EQ(dialogs, 0u) << "no dialog opened";
}

TEST_F(EditMenuTest, StrokePathStrokesTheCurrentPathWithTheCurrentBrushAndUndoes)
{
    std::vector<int> records, undoCounts;
    bool undoGrey = true;
    auto note = [&]
    {
        CObjectLayer* object = Active()->GetObject(0);
        records.push_back(object->GetJournal()->GetCount());
        undoCounts.push_back(object->GetUndoCount());
    };
    OpenSelected(m_tiff);
    WhenIdle(
        []
        {
            CComposition* c = Active();
            CPathCollection path;
            ASSERT_TRUE(path.AddAnchorToLastPath(CRealPoint(2, 2)));
            ASSERT_TRUE(path.AddAnchorToLastPath(CRealPoint(12, 2)));
            c->SetCurrentPathIndex(c->GetPathList()->FindOrAdd(path));
            g_app->UpdateMenus();
        });
    WhenIdle(note);
    Command(ID_EDIT_STROKE_PATH);
    WhenIdle(note);
    // The window's refresh queue brings the menus up to date once it drains.
    WhenIdle(
        [&]
        {
            g_app->UpdateMenus();
            undoGrey = IsGrey(ID_EDIT_UNDO);
        });
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    WhenIdle([] { g_app->UpdateMenus(); });
    Command(ID_EDIT_REDO);
    WhenIdle(note);
    ASSERT_EQ(RunDiscarding(), 0);
    ASSERT_EQ(records.size(), 4u);
    // A checkpoint, the set-up record, a dab every pixel along the 10 pixels (the start brush
    // is one pixel wide) and the closing record.
    EXPECT_EQ(records[1] - records[0], 13);
    EXPECT_EQ(undoCounts[1], undoCounts[0] + 1);
    EXPECT_FALSE(undoGrey);
    EXPECT_EQ(undoCounts[2], undoCounts[0]) << "undone";
    EXPECT_EQ(undoCounts[3], undoCounts[1]) << "redone";
}

TEST_F(EditMenuTest, APictureFromAnotherProgramIsPastedInsteadOfTheObjectClipboard)
{
    HWND other = kiln_test::MakePlainWindow("Other program");
    ASSERT_NE(other, nullptr);
    std::vector<int> original, pasted;
    int counts = -1;
    bool pasteGreyBefore = false;
    bool pasteGreyAfter = true;
    OpenSelected(m_tiff);
    WhenIdle(
        [&]
        {
            for (int c = 0; c < 3; ++c)
                original.push_back(Pixel(0, 17, 9, c));
        });
    WhenIdle([&] { pasteGreyBefore = IsGrey(ID_EDIT_PASTE); });
    Command(ID_EDIT_COPY);
    // The copied picture is taken by another program and offered back as its own.
    WhenIdle(
        [&]
        {
            ASSERT_TRUE(OpenClipboard(other));
            HANDLE block = GetClipboardData(CF_DIB);
            ASSERT_NE(block, nullptr);
            const SIZE_T size = GlobalSize(block);
            std::vector<std::uint8_t> bytes(size);
            std::memcpy(bytes.data(), GlobalLock(block), size);
            GlobalUnlock(block);
            EmptyClipboard();
            HGLOBAL mine = GlobalAlloc(GMEM_MOVEABLE, size);
            std::memcpy(GlobalLock(mine), bytes.data(), size);
            GlobalUnlock(mine);
            SetClipboardData(CF_DIB, mine);
            CloseClipboard();
            // The object clipboard is emptied: what Paste adds can only be the picture.
            g_app->GetClipboardObjects()->RemoveAll(true);
            g_app->UpdateMenus();
            pasteGreyAfter = IsGrey(ID_EDIT_PASTE);
        });
    Command(ID_EDIT_PASTE);
    WhenIdle(
        [&]
        {
            counts = Active()->GetObjectCount();
            for (int c = 0; c < 3; ++c)
                pasted.push_back(Pixel(counts - 1, 17, 9, c));
        });
    ASSERT_EQ(RunDiscarding(), 0);
    DestroyWindow(other);
    EXPECT_TRUE(pasteGreyBefore);
    EXPECT_FALSE(pasteGreyAfter) << "a foreign picture enables Paste";
    EXPECT_EQ(counts, 2);
    EXPECT_EQ(pasted, original);
}

TEST_F(EditMenuTest, AGreyCutDoesNothingAndTheClipboardKeepsItsContents)
{
    int kept = -1;
    int left = -1;
    std::size_t beeps = 0;
    OpenSelected(m_tiff);
    Command(ID_EDIT_COPY);
    WhenIdle(
        [&]
        {
            Active()->SetAllSelected(0);
            g_app->UpdateMenus();
            beeps = w32::HarnessBeepLog().size();
        });
    Command(ID_EDIT_CUT);
    WhenIdle(
        [&]
        {
            kept = g_app->GetClipboardObjects()->GetCount();
            left = Active()->GetObjectCount();
            beeps = w32::HarnessBeepLog().size() - beeps;
        });
    ASSERT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(beeps, 1u);
}

class EditMenuHandlerTest : public kiln_test::CHeadlessScreenTest
{
protected:
    CApplication m_app;
};

TEST_F(EditMenuHandlerTest, EveryEditIdIsTakenAndWithoutADocumentAllButDuplicateBeep)
{
    CEditMenuHandler* handler = GetEditMenuHandler();
    std::size_t count = 0;
    const CEditCommandRow* rows = GetEditMenuRows(&count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int id = rows[i].m_id;
        const std::size_t before = w32::HarnessBeepLog().size();
        EXPECT_EQ(handler->HandleCommand(&m_app, id), 1) << id;
        EXPECT_EQ(w32::HarnessBeepLog().size() - before, id == ID_EDIT_DUPLICATE ? 0u : 1u)
            << id;
    }
    for (int id : {10153, 10158, 10160, 10163})
        EXPECT_EQ(handler->HandleCommand(&m_app, id), 0) << id;
}

TEST_F(EditMenuHandlerTest, WithoutADocumentTheMenuIsGreyedAndLeftSo)
{
    CApplicationBase::ResetCommandStates();
    CEditMenuHandler* handler = GetEditMenuHandler();
    handler->DisableMenu(&m_app);
    std::size_t count = 0;
    const CEditCommandRow* rows = GetEditMenuRows(&count);
    ASSERT_EQ(count, 9u);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(rows[i].m_id));
    handler->UpdateMenu(&m_app);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(CApplicationBase::IsCommandGreyed(rows[i].m_id));
    CApplicationBase::ResetCommandStates();
}

} // namespace
