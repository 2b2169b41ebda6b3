// Every way of opening a file that cannot be read ends with one message that names the file and
// says why, and with nothing opened: Open for each kind of file, Import, Open As LRG, the
// command line and files dropped on the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>
#include <win32_shell.h>

#include "kiln/app/application.h"
#include "kiln/app/document_window.h"
#include "kiln/app/shell_globals.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/resources/command_ids.h"
#include "kiln/testing/files.h"
#include "kiln/ui/window_helpers.h"

#include "kiln/testing/program_session.h"

namespace
{

namespace fs = std::filesystem;


const std::string DAMAGED = "The file is damaged and cannot be read.";

class OpenFailuresTest : public kiln_test::CProgramSessionTest
{
protected:
    void SetUpFiles() override
    {
        m_png = WriteImage("photo.png", FILE_FORMAT_PNG);
        m_tiff = WriteImage("photo.tif", FILE_FORMAT_TIFF);
        // Each kind of file cut short after its first bytes.
        for (const std::string& whole : {m_png, m_tiff})
        {
            const std::string cut = m_files / ("damaged" + fs::path(whole).extension().string());
            ASSERT_TRUE(kiln_test::WriteFileBytes(
                cut, kiln_test::Prefix(kiln_test::ReadFileBytes(whole), 40)));
        }
        m_damagedPng = m_files / "damaged.png";
        m_damagedTiff = m_files / "damaged.tif";
        m_damagedPxd = m_files / "damaged.pxd";
        m_damagedLrg = m_files / "damaged.lrg";
        // The PXD and LRG files are written once the program's tile memory runs.
        WhenIdle(
            [this]
            {
                int reported = 0;
                int cancelled = 0;
                CComposition* c = g_app->LoadComposition(m_png.c_str(), FILE_FORMAT_PNG, &reported);
                ASSERT_NE(c, nullptr);
                const std::string pxd = m_files / "whole.pxd";
                ASSERT_EQ(WritePxdFile(c, pxd.c_str(), &cancelled), 1);
                delete c;
                const std::string lrg = m_files / "whole.lrg";
                ASSERT_EQ(ConvertImageFileToLrg(m_png.c_str(), FILE_FORMAT_PNG, 0, lrg.c_str(), 0,
                                                &cancelled),
                          FILE_OK);
                for (const auto& [whole, cut] : {std::pair{pxd, m_damagedPxd}, {lrg, m_damagedLrg}})
                {
                    const kiln_test::Bytes bytes = kiln_test::ReadFileBytes(whole);
                    ASSERT_TRUE(
                        kiln_test::WriteFileBytes(cut, kiln_test::Prefix(bytes, bytes.size() / 2)));
                }
            });
    }
    // The documents open now, by name.
    void NoteDocuments()
    {
        WhenIdle(
            [this]
            {
                std::string names;
                for (CWindow* w = FirstDocumentWindow(); w; w = NextDocumentWindow(w))
                {
                    const std::string path =
                        static_cast<CDocumentWindow*>(w)->GetDocument()->GetFilePath();
                    names += fs::path(path).filename().string() + " ";
                }
                m_documents.push_back(names.empty() ? "none" : names);
            });
    }
    // One message per file, each naming it: "Cannot open '<name>'." and a reason.
    void ExpectOneMessageEach(const std::vector<std::string>& names)
    {
        ASSERT_EQ(m_boxes.size(), names.size()) << ::testing::PrintToString(m_boxes);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const std::string start = "Cannot open '" + names[i] + "'.\n";
            EXPECT_EQ(m_boxes[i].rfind(start, 0), 0u) << m_boxes[i];
            EXPECT_GT(m_boxes[i].size(), start.size()) << "a reason follows: " << m_boxes[i];
        }
    }

    std::string m_png, m_tiff;
    std::string m_damagedPng, m_damagedTiff, m_damagedPxd, m_damagedLrg;
};

TEST_F(OpenFailuresTest, OpenNamesEachKindOfDamagedFileAndOpensNothing)
{
    for (const std::string* path : {&m_damagedPxd, &m_damagedLrg, &m_damagedPng, &m_damagedTiff})
    {
        AnswerFileDialog(*path);
        Command(ID_FILE_OPEN);
    }
    // OpenDocument says nothing was opened.
    std::vector<int> results;
    WhenIdle(
        [&]
        {
            for (const std::string* path : {&m_damagedPxd, &m_damagedPng})
            {
                int format = 0;
                ASSERT_TRUE(FormatFromFileName(path->c_str(), &format));
                results.push_back(g_app->OpenDocument(path->c_str(), format));
            }
        });
    NoteDocuments();
    ASSERT_EQ(Run(), 0);
    ExpectOneMessageEach(
        {"damaged.pxd", "damaged.lrg", "damaged.png", "damaged.tif", "damaged.pxd", "damaged.png"});
    EXPECT_EQ(m_boxes[0], "Cannot open 'damaged.pxd'.\n" + DAMAGED);
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
    EXPECT_EQ(m_documents, std::vector<std::string>{"none"});
}

TEST_F(OpenFailuresTest, ImportAndOpenAsLrgNameTheFileTheyCouldNotRead)
{
    int objects = -1;
    AnswerFileDialog(m_png);
    Command(ID_FILE_OPEN);
    AnswerFileDialog(m_damagedPng);
    Command(ID_FILE_IMPORT);
    WhenIdle([&objects]
             { objects = g_app->GetActiveDocument()->GetComposition()->GetObjectCount(); });
    // Open As LRG of a damaged TIFF: the LRG file it was to become is not left behind.
    const std::string lrg = m_files / "converted.lrg";
    AnswerFileDialog(m_damagedTiff);
    AnswerFileDialog(lrg);
    Command(ID_FILE_OPEN_AS_LRG);
    NoteDocuments();
    ASSERT_EQ(Run(), 0);
    ExpectOneMessageEach({"damaged.png", "damaged.tif"});
    EXPECT_EQ(objects, 1) << "nothing was added to the document";
    EXPECT_EQ(m_documents, std::vector<std::string>{"photo.png "});
    EXPECT_FALSE(fs::exists(lrg));
}

TEST_F(OpenFailuresTest, TheCommandLineFileAndDroppedFilesAreNamedWhenTheyCannotBeOpened)
{
    const std::string unknown = m_files / "notes.xyz";
    ASSERT_TRUE(kiln_test::WriteFileText(unknown, "not a picture"));
    WhenIdle(
        [this, unknown]
        {
            EXPECT_TRUE(w32::HarnessDropFiles(500, 400, {m_damagedPxd, unknown, m_png}));
            w32::HarnessPumpUntilIdle();
        });
    NoteDocuments();
    ASSERT_EQ(Run(m_damagedPng.c_str()), 0);
    ExpectOneMessageEach({"damaged.png", "damaged.pxd", "notes.xyz"});
    EXPECT_EQ(m_boxes[2],
              "Cannot open 'notes.xyz'.\nThe file is not in a format Kiln can read or write.");
    EXPECT_EQ(m_documents, std::vector<std::string>{"photo.png "}) << "the good file opens";
}

} // namespace
