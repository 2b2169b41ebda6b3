// The File menu on the running program in the headless harness: each kind of file opened
// through Open into a document window, Open As LRG on an LRG file and onto its own source,
// Import into a Kiln-mode document cancelled at its LRG question, and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_commdlg.h>
#include <win32_harness.h>

#include "kiln/app/application.h"
#include "kiln/app/composition_root.h"
#include "kiln/app/document_window.h"
#include "kiln/app/edit_menu.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/startup.h"
#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/paths.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/codec_test_support.h"
#include "kiln/testing/engine_services.h"
#include "kiln/testing/files.h"
#include "kiln/testing/level_pixels.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile_services.h"
#include "kiln/ui/window_helpers.h"

#include "kiln/testing/program_session.h"

namespace
{

namespace fs = std::filesystem;

using kiln_test::IsGrey;

class FileMenuDocumentsTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override
    {
        m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
        m_png = WriteImage("photo.png", FILE_FORMAT_PNG);
        m_lrg = m_files / "photo.lrg";
        m_pxd = m_files / "photo.pxd";
        // The LRG and PXD files are written once the program's tile memory runs.
        WhenIdle(
            [this]
            {
                int cancelled = 0;
                int reported = 0;
                CComposition* c = g_app->LoadComposition(m_tiff.c_str(), FILE_FORMAT_TIFF,
                                                         &reported);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(WritePxdFile(c, m_pxd.c_str(), &cancelled), 1);
                delete c;
                EXPECT_EQ(ConvertImageFileToLrg(m_tiff.c_str(), FILE_FORMAT_TIFF, 0,
                                                m_lrg.c_str(), 0, &cancelled),
                          FILE_OK);
            });
    }
    std::string m_tiff, m_png, m_lrg, m_pxd;
};

TEST_F(FileMenuDocumentsTest, EditUndoAndRedoTakeBackAndRedoAFilterOnTheOpenDocument)
{
    // Pixel (10, 10) of the document's object, channel 0, brought up to date first.
    auto pixel = []
    {
        CObjectLayer* object = g_app->GetActiveDocument()->GetComposition()->GetObject(0);
        EXPECT_TRUE(object->UpdateTile(CIntPoint(0, 0), 0, nullptr));
        return kiln_test::LevelPixel(object->GetLevel(0), 10, 10, 0);
    };
    std::vector<int> seen;
    std::vector<bool> undoGrey, redoGrey;
    auto note = [&]
    {
        seen.push_back(pixel());
        undoGrey.push_back(IsGrey(ID_EDIT_UNDO));
        redoGrey.push_back(IsGrey(ID_EDIT_REDO));
    };
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle(note);
    WhenIdle(
        [&]
        {
            CImageDocument* document = g_app->GetActiveDocument();
            CComposition* c = document->GetComposition();
            c->GetObject(0)->SetSelected(1);
            document->BeginObjectEdit();
            ASSERT_TRUE(c->CheckpointSelectedObjects(0));
            ASSERT_TRUE(c->ApplyToSelectedObjects(OP_INVERT, nullptr, 0));
            g_app->UpdateMenus();
        });
    WhenIdle(note);
    Command(ID_EDIT_UNDO);
    WhenIdle(note);
    Command(ID_EDIT_REDO);
    WhenIdle(note);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], 255 - seen[0]);
    EXPECT_EQ(seen[2], seen[0]) << "undone";
    EXPECT_EQ(seen[3], seen[1]) << "redone";
    EXPECT_EQ(undoGrey, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(redoGrey, (std::vector<bool>{true, true, false, true}));
}

TEST_F(FileMenuDocumentsTest, OpenShowsEachKindOfFileInADocumentWindow)
{
    for (const std::string& path : {m_tiff, m_png, m_lrg, m_pxd})
    {
        AnswerFileDialog(path);
        Command(ID_FILE_OPEN);
        NoteDocument();
        Command(ID_FILE_CLOSE);
        NoteDocument();
    }
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_documents, (std::vector<std::string>{"photo.tif 300x200 direct", "none",
                                                     "photo.png 300x200 direct", "none",
                                                     "photo.lrg 300x200 kiln", "none",
                                                     "photo.pxd 300x200 direct", "none"}));
    EXPECT_EQ(m_titles, std::vector<std::string>(4, "Open Image"));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, OpenAsLrgOpensAnLrgFileDirectlyAndNeverConvertsOntoTheSource)
{
    const std::string other = m_files / "other-name.tif";
    fs::create_hard_link(m_tiff, other);
    const auto before = kiln_test::ReadFileBytes(m_tiff);
    AnswerFileDialog(m_lrg);
    Command(ID_FILE_OPEN_AS_LRG);
    NoteDocument();
    Command(ID_FILE_CLOSE);
    // The TIFF converted onto itself by another name.
    AnswerFileDialog(m_tiff);
    AnswerFileDialog(other);
    Command(ID_FILE_OPEN_AS_LRG);
    NoteDocument();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_documents, (std::vector<std::string>{"photo.lrg 300x200 kiln", "none"}));
    EXPECT_EQ(m_titles, (std::vector<std::string>{"Open as LRG", "Open as LRG",
                                                  "Save 'photo.tif' As:"}));
    // The save dialog asks before replacing a file that exists; the answer does not matter.
    EXPECT_EQ(m_boxes,
              (std::vector<std::string>{
                  "other-name.tif already exists.\nDo you want to replace it?",
                  "File 'other-name.tif' is in use.\nPlease select another file."}));
    EXPECT_EQ(kiln_test::ReadFileBytes(m_tiff), before);
}

TEST_F(FileMenuDocumentsTest, ImportIntoAKilnDocumentAsksForAnLrgFileAndCancelImportsNothing)
{
    int objects = -1;
    AnswerFileDialog(m_lrg);
    Command(ID_FILE_OPEN);
    AnswerFileDialog(m_png);
    AnswerFileDialog("");
    Command(ID_FILE_IMPORT);
    WhenIdle(
        [&objects]
        {
            if (CImageDocument* document = g_app->GetActiveDocument())
                objects = document->GetComposition()->GetObjectCount();
        });
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_titles, (std::vector<std::string>{"Open Image", "Import Image",
                                                  GetFileTypeSaveTitle(FILE_FORMAT_LRG)}));
    EXPECT_EQ(objects, 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, TheSwapGuardsCountTheOpenDocuments)
{
    // Per step: the documents' own sizes, the application's sum, and what the swap guards take
    // off the swap capacity for the open documents (the capacity itself follows the disk, which
    // other programs share, so it is not compared).
    std::vector<std::vector<long>> seen;
    auto note = [&]
    {
        long documents = 0;
        for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
            documents += static_cast<CDocumentWindow*>(w)->GetDocument()->GetMemorySize();
        seen.push_back({documents, g_app->GetDocumentsMemorySize(),
                        g_tileMemoryClientService.Get()->GetOpenDocumentTiles()});
    };
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    WhenIdle(note);
    AnswerFileDialog(m_png);
    Command(ID_FILE_OPEN);
    WhenIdle(note);
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[0][0], 0);
    EXPECT_GT(seen[1][0], seen[0][0]) << "two documents";
    for (const std::vector<long>& step : seen)
        EXPECT_EQ(step, std::vector<long>(3, step[0]));
}

// The print dialog with Print to File ticked, the job then asked for its file.
void PrintToFile()
{
    w32::HarnessQueueDialogScript(
        [](const w32::HarnessDialog& d)
        {
            w32::HarnessClickItem(d.m_hwnd, chx1);
            w32::HarnessPressOk(d.m_hwnd);
        });
}

TEST_F(FileMenuDocumentsTest, TheFileDialogsStartBesideTheSourceFileOrTheDocument)
{
    // Open As LRG offers the LRG file beside its source; Save As and Print to File start in
    // the document's folder. Each is cancelled.
    AnswerFileDialog(m_tiff);
    AnswerFileDialog("");
    Command(ID_FILE_OPEN_AS_LRG);
    AnswerFileDialog(m_tiff);
    Command(ID_FILE_OPEN);
    AnswerFileDialog("");
    Command(ID_FILE_SAVE_AS);
    WhenIdle(PrintToFile);
    AnswerFileDialog("");
    Command(ID_FILE_PRINT);
    NoteDocument();
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(m_titles, (std::vector<std::string>{"Open as LRG", "Save 'photo.tif' As:",
                                                  "Open Image", "Save Image", "Print to File"}));
    const fs::path folder = m_files.Path();
    for (std::size_t i : {1u, 3u, 4u})
        EXPECT_EQ(fs::path(m_dialogFolders[i]), folder) << m_titles[i];
    EXPECT_EQ(m_dialogNames[1], "photo.lrg");
    EXPECT_EQ(m_dialogNames[3], "photo.tif");
    EXPECT_EQ(m_documents, std::vector<std::string>{"photo.tif 300x200 direct"});
    EXPECT_TRUE(w32::PrintJobLog().empty()) << "nothing printed";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, DialogsWithoutAFolderOfTheirOwnStartInTheUsersDocuments)
{
    kiln_test::CScratchFolder documents{"documents"};
    const char* old = std::getenv("XDG_DOCUMENTS_DIR");
    const std::string kept = old ? old : "";
    setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
    // The Open dialog without a folder kept, then a document of no file: Save As and Print
    // to File. The working folder is never where they start.
    AnswerFileDialog("");
    Command(ID_FILE_OPEN);
    WhenIdle(
        [this]
        {
            auto* c = new CComposition(100, 80, 1, 72.0, 0, COLOR_MODE_RGB,
                                       MakeWhiteColor(COLOR_MODE_RGB), 0, nullptr);
            auto* object = new CObjectLayer(100, 80, COLOR_MODE_RGB,
                                            MakeWhiteColor(COLOR_MODE_RGB), 3, 3, 0);
            ASSERT_EQ(c->AddObject(object, CIntPoint(0, 0)), 1);
            object->SetSelected(1);
            OpenComposition(c, CIntPoint(300, 200));
        });
    AnswerFileDialog("");
    Command(ID_FILE_SAVE_AS);
    WhenIdle(PrintToFile);
    AnswerFileDialog("");
    Command(ID_FILE_PRINT);
    WhenIdle([] { g_app->GetActiveDocument()->GetComposition()->MarkObjectsModified(0); });
    ASSERT_EQ(Run(), 0);
    if (old)
        setenv("XDG_DOCUMENTS_DIR", kept.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    ASSERT_EQ(m_titles,
              (std::vector<std::string>{"Open Image", "Save Image", "Print to File"}));
    for (const std::string& folder : m_dialogFolders)
        EXPECT_EQ(fs::path(folder), fs::path(documents.Path()));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FileMenuDocumentsTest, TheCommandLineFileOpensAtTheStart)
{
    NoteDocument();
    ASSERT_EQ(Run(m_tiff.c_str()), 0);
    EXPECT_EQ(m_documents, std::vector<std::string>{"photo.tif 300x200 direct"});
}

} // namespace
