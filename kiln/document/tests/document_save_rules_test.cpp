// The decisions of the document's saves that need no document: the way a flattened document is
// written, the way Save writes the chosen file, the crop choice, the in-use rule, and replacing
// a file so that the previous one can come back.
#include "kiln/document/document_save.h"

#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/testing/crop_question.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int TIFF = 1;
constexpr int LRG = FILE_FORMAT_LRG;
constexpr int PXD = FILE_FORMAT_PXD;

TEST(DocumentWriteRouteTest, WorkModeAndFormatChooseTheWay)
{
    using R = DocumentWriteRoute;
    struct Case
    {
        int kiln, format, rendered;
        R route;
    } cases[] = {
        {1, LRG, 0, R::KILN_LRG},
        {1, TIFF, 1, R::KILN_RENDERED},
        {0, LRG, 0, R::DIRECT_LRG},
        {0, TIFF, 1, R::DIRECT_RENDERED},
        // Neither LRG nor a rendered-save format: nothing may be reported as written.
        {1, PXD, 0, R::NOT_WRITTEN},
        {0, 30, 0, R::NOT_WRITTEN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDocumentWriteRoute(c.kiln, c.format, c.rendered), c.route)
            << c.kiln << " " << c.format;
}

TEST(DocumentSaveRouteTest, ObjectCountFormatAndCropChooseTheWay)
{
    using R = DocumentSaveRoute;
    struct Case
    {
        int kiln, objects, format, cropped;
        R route;
    } cases[] = {
        {0, 1, LRG, 0, R::CONVERT_TO_KILN},
        {0, 1, LRG, 1, R::CONVERT_TO_KILN},
        {1, 1, LRG, 1, R::OBJECT_LRG_CROPPED},
        {1, 1, LRG, 0, R::OBJECT_LRG},
        {0, 1, TIFF, 1, R::OBJECT_RASTER_CROPPED},
        {1, 1, TIFF, 0, R::OBJECT_RASTER},
        {0, 1, PXD, 0, R::PXD},
        {1, 2, PXD, 0, R::PXD},
        // A file named as another format is that format: the flattened document.
        {1, 2, LRG, 0, R::FLATTENED_COPY},
        {0, 2, TIFF, 0, R::FLATTENED_COPY},
        {0, 0, TIFF, 1, R::FLATTENED_COPY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDocumentSaveRoute(c.kiln, c.objects, c.format, c.cropped), c.route)
            << c.kiln << " " << c.objects << " " << c.format << " " << c.cropped;
}

TEST(DecideWriteCroppedTest, OnlyALargerObjectWithAlphaAsks)
{
    CCountingCropQuestion question;
    g_cropOptionsService.Install(&question);
    struct Case
    {
        int objects;
        CIntPoint object, canvas;
        int channels, modeChannels, answer;
        int expected, asked;
    } cases[] = {
        {2, {900, 900}, {100, 100}, 4, 3, 0, 1, 0},  // a document, not an object
        {0, {0, 0}, {100, 100}, 3, 3, 0, 1, 0},
        {1, {100, 100}, {100, 100}, 4, 3, 0, 0, 0},  // fits: written as it is
        {1, {50, 80}, {100, 100}, 3, 3, 1, 0, 0},
        {1, {101, 100}, {100, 100}, 3, 3, 0, 1, 0},  // larger without alpha: cropped
        {1, {100, 101}, {100, 100}, 4, 3, 1, 1, 1},  // larger with alpha: the user's default
        {1, {200, 200}, {100, 100}, 5, 3, 0, 0, 1},  // keeps the alpha channels
    };
    for (const Case& c : cases)
    {
        question.m_asked = 0;
        question.m_answer = c.answer;
        EXPECT_EQ(DecideWriteCropped(c.objects, c.object, c.canvas, c.channels, c.modeChannels),
                  c.expected)
            << c.object.x << "x" << c.object.y << " " << c.channels;
        EXPECT_EQ(question.m_asked, c.asked);
    }
    g_cropOptionsService.Remove();
}

class FileReplacementTest : public ::testing::Test
{
protected:
    std::string Target() const { return m_scratch.File("picture.tif"); }
    // Every file of the folder but the target is gone.
    int OtherFiles() const
    {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
            n += entry.path().filename() != "picture.tif";
        return n;
    }
    kiln_test::CScratchFolder m_scratch;
};

TEST_F(FileReplacementTest, CommitKeepsTheNewFileAndRestoreBringsBackTheOld)
{
    for (int commit = 0; commit < 2; ++commit)
    {
        ASSERT_TRUE(kiln_test::WriteFileText(Target(), "previous"));
        // A reader of the previous file, as a Kiln-mode object holds it.
        int reader = ::open(Target().c_str(), O_RDONLY);
        ASSERT_GE(reader, 0);
        {
            CFileReplacement replacement;
            ASSERT_TRUE(replacement.Begin(Target().c_str()));
            ASSERT_TRUE(kiln_test::WriteFileText(replacement.GetTemporaryPath(), "new"));
            ASSERT_TRUE(replacement.Replace());
            EXPECT_EQ(kiln_test::ReadFileText(Target()), "new");
            char bytes[8] = {};
            ASSERT_EQ(::pread(reader, bytes, 8, 0), 8);
            EXPECT_EQ(std::string(bytes, 8), "previous");
            if (commit)
                replacement.Commit();
            else
                EXPECT_TRUE(replacement.Restore());
        }
        ::close(reader);
        EXPECT_EQ(kiln_test::ReadFileText(Target()), commit ? "new" : "previous");
        EXPECT_EQ(OtherFiles(), 0);
    }
}

TEST_F(FileReplacementTest, AnAbandonedReplacementLeavesTheFolderAsItWas)
{
    // Abandoned before the replace, and after it without a commit; with and without a
    // previous file.
    for (int replaced = 0; replaced < 2; ++replaced)
    {
        for (int previous = 0; previous < 2; ++previous)
        {
            std::filesystem::remove(Target());
            if (previous)
            {
                ASSERT_TRUE(kiln_test::WriteFileText(Target(), "previous"));
            }
            {
                CFileReplacement replacement;
                ASSERT_TRUE(replacement.Begin(Target().c_str()));
                ASSERT_TRUE(kiln_test::WriteFileText(replacement.GetTemporaryPath(), "new"));
                if (replaced)
                {
                    ASSERT_TRUE(replacement.Replace());
                }
            }
            EXPECT_EQ(kiln_test::FileExists(Target()), previous == 1);
            if (previous)
            {
                EXPECT_EQ(kiln_test::ReadFileText(Target()), "previous");
            }
            EXPECT_EQ(OtherFiles(), 0) << replaced << previous;
        }
    }
}

TEST_F(FileReplacementTest, TheNewFileKeepsThePermissionsOfTheOldOrOrdinaryOnes)
{
    const mode_t mask = ::umask(022);
    for (mode_t before : {mode_t(0), mode_t(0640), mode_t(0755)})
    {
        std::filesystem::remove(Target());
        if (before)
        {
            ASSERT_TRUE(kiln_test::WriteFileText(Target(), "previous"));
            ASSERT_EQ(::chmod(Target().c_str(), before), 0);
        }
        CFileReplacement replacement;
        ASSERT_TRUE(replacement.Begin(Target().c_str()));
        ASSERT_TRUE(replacement.Replace());
        replacement.Commit();
        struct stat st = {};
        ASSERT_EQ(::stat(Target().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, before ? before : mode_t(0644)) << before;
    }
    ::umask(mask);
}

TEST_F(FileReplacementTest, AMissingTemporaryFileReplacesNothing)
{
    ASSERT_TRUE(kiln_test::WriteFileText(Target(), "previous"));
    {
        CFileReplacement replacement;
        ASSERT_TRUE(replacement.Begin(Target().c_str()));
        ASSERT_TRUE(FileDelete(replacement.GetTemporaryPath()));
        EXPECT_FALSE(replacement.Replace());
    }
    EXPECT_EQ(kiln_test::ReadFileText(Target()), "previous");
    EXPECT_EQ(OtherFiles(), 0);
    CFileReplacement nowhere;
    EXPECT_FALSE(nowhere.Begin(m_scratch.File("missing/folder/x.tif").c_str()));
}

TEST_F(FileReplacementTest, APathIsInUseWhileAnyReaderHoldsIt)
{
    ASSERT_TRUE(kiln_test::WriteFileText(Target(), "previous"));
    COpenFileRegistry registry;
    EXPECT_FALSE(IsPathInUse(&registry, Target().c_str(), TIFF, nullptr));
    int handle = NO_FILE;
    ASSERT_TRUE(registry.Open(&handle, Target().c_str()));
    for (int format : {TIFF, LRG, PXD})
        EXPECT_TRUE(IsPathInUse(&registry, Target().c_str(), format, nullptr));
    EXPECT_FALSE(IsPathInUse(&registry, "", TIFF, nullptr));
    EXPECT_FALSE(IsPathInUse(nullptr, Target().c_str(), TIFF, nullptr));
    registry.Release(handle);
    EXPECT_FALSE(IsPathInUse(&registry, Target().c_str(), TIFF, nullptr));
}

} // namespace
