// Modify > Work Mode on the running program: a photo of two objects moved into the Kiln mode
// over LRG files the user names and back, what the file dialogs propose and say, the window's
// title and the menu's check marks afterwards, and the undo record left alone by a conversion
// that never starts. Run in the sanitizer build, a leak at exit fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/modify_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_undo.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/messages.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"

#include "kiln/testing/program_session.h"

namespace
{

namespace fs = std::filesystem;

// The system error dialog, counted instead of shown.
class WorkModeCommandsTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override
    {
        m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
        WhenIdle(
            [this]
            {
                m_programErrors = g_systemErrorDialogService.Get();
                g_systemErrorDialogService.Install(&m_errors);
            });
    }

    // The photo opened, with a second object made of it by Duplicate.
    void OpenTwoObjects()
    {
        AnswerFileDialog(m_tiff);
        Command(ID_FILE_OPEN);
        Command(ID_EDIT_DUPLICATE);
    }
    // The active window's title, its work mode and the Work Mode items' check marks.
    void NoteWorkMode()
    {
        WhenIdle(
            [this]
            {
                CImageDocument* document = g_app->GetActiveDocument();
                char title[256] = "";
                GetWindowTextA(document->GetView()->GetHandle(), title, sizeof title);
                auto checked = [](int id)
                {
                    return (GetMenuState(Shell().m_menu, static_cast<UINT>(id), MF_BYCOMMAND) &
                            MF_CHECKED) != 0;
                };
                m_notes.push_back(std::string(title) +
                                  (document->IsKilnMode() ? " | kiln" : " | direct") +
                                  (checked(ID_MODIFY_DIRECT_MODE) ? " | Direct checked" : "") +
                                  (checked(ID_MODIFY_KILN_MODE) ? " | Kiln checked" : ""));
            });
    }
    // The program quits without asking to save the changes.
    int RunDiscarding()
    {
        WhenIdle(
            [this]
            {
                if (CImageDocument* document = g_app->GetActiveDocument())
                    document->GetComposition()->MarkObjectsModified(0);
                g_systemErrorDialogService.Install(m_programErrors);
            });
        return Run();
    }

    std::string m_tiff;
    kiln_test::CTestSystemErrorDialog m_errors;
    ISystemErrorDialog* m_programErrors = nullptr;
    std::vector<std::string> m_notes;
};

TEST_F(WorkModeCommandsTest, EachObjectIsNamedInItsOwnDialogAndTheWindowShowsTheKilnMode)
{
    const std::string first = m_files / "first.lrg";
    const std::string second = m_files / "second.lrg";
    OpenTwoObjects();
    NoteWorkMode();
    // The second object is first given the first one's file, which does not exist yet.
    AnswerFileDialog(first);
    AnswerFileDialog(first);
    AnswerFileDialog(second);
    Command(ID_MODIFY_KILN_MODE);
    NoteWorkMode();
    Command(ID_MODIFY_DIRECT_MODE);
    NoteWorkMode();
    // Back again under the same names: the files the last conversion's record held are free.
    AnswerFileDialog(first);
    AnswerFileDialog(second);
    // A name refused as in use would be asked again: cancelled then.
    AnswerFileDialog("");
    Command(ID_MODIFY_KILN_MODE);
    NoteWorkMode();
    ASSERT_EQ(RunDiscarding(), 0);

    ASSERT_EQ(m_titles.size(), 6u);
    m_titles.resize(4);
    EXPECT_EQ(m_titles, (std::vector<std::string>{"Open Image", "Save 'photo.tif' As:",
                                                  "Save 'photo.tif (2)' As:",
                                                  "Save 'photo.tif (2)' As:"}));
    // Beside the photo, under names of their own that say what the files hold.
    ASSERT_EQ(m_dialogFolders.size(), 6u);
    EXPECT_EQ(fs::path(m_dialogFolders[1]), fs::path(m_files.Path()));
    EXPECT_EQ(fs::path(m_dialogFolders[2]), fs::path(m_files.Path()));
    EXPECT_EQ(m_dialogNames[1], "photo.lrg");
    EXPECT_EQ(m_dialogNames[2], "photo (2).lrg");
    EXPECT_EQ(m_dialogNames[3], "first.lrg") << "the name put back";
    // The second time the files are there: the dialog asks before each is replaced, and no
    // file is in use.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "File 'first.lrg' is already chosen for another object.\nPlease select "
                           "another file.",
                           "first.lrg already exists.\nDo you want to replace it?",
                           "second.lrg already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(m_notes,
              (std::vector<std::string>{"photo.tif (RGB) @ 1:1 | direct | Direct checked",
                                        "photo.tif (RGB) (Kiln) @ 1:1 | kiln | Kiln checked",
                                        "photo.tif (RGB) @ 1:1 | direct | Direct checked",
                                        "photo.tif (RGB) (Kiln) @ 1:1 | kiln | Kiln checked"}));
    EXPECT_TRUE(kiln_test::FileExists(first));
    EXPECT_TRUE(kiln_test::FileExists(second));
    EXPECT_EQ(m_errors.m_runs, 0);
}

TEST_F(WorkModeCommandsTest, AConversionThatNeverStartsKeepsTheUndoRecord)
{
    std::vector<int> undoKinds;
    auto note = [&]
    { undoKinds.push_back(g_app->GetActiveDocument()->GetUndoRecord()->m_kind); };
    OpenTwoObjects();
    Command(ID_MODIFY_SEND_TO_BACK);
    WhenIdle(note);
    // Direct is the mode it is in already; the first name is cancelled.
    Command(ID_MODIFY_DIRECT_MODE);
    WhenIdle(note);
    AnswerFileDialog("");
    Command(ID_MODIFY_KILN_MODE);
    WhenIdle(note);
    NoteWorkMode();
    ASSERT_EQ(RunDiscarding(), 0);
    EXPECT_EQ(undoKinds, std::vector<int>(3, UNDO_STACKING));
    EXPECT_EQ(m_notes,
              std::vector<std::string>{"photo.tif (RGB) @ 1:1 | direct | Direct checked"});
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
