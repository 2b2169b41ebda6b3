#include "kiln/testing/image_document_fixture.h"

#include "kiln/color/color_table.h"
#include "kiln/tiles/swap_files.h"
#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

using ImageDocumentTest = CImageDocumentFixture;

TEST_F(ImageDocumentTest, FitsTheImageByHalvingIntoTheWindow)
{
    struct Case
    {
        int width;
        int height;
        int kiln;
        int rulers;
        int viewLevel;
        int zoom;
        int fitZoom;
        CIntPoint window;
        int fitLevel;
    };
    const Case cases[] = {
        // 2500 x 1500, 1250 x 750 (still wider than 1200), 625 x 375.
        {5000, 3000, 0, 0, 0, -3, -3, {625, 375}, 3},
        {5000, 3000, 1, 0, 3, 0, -3, {625, 375}, 0},
        {5000, 3000, 0, 1, 0, -3, -3, {640, 390}, 3},
        {1200, 900, 0, 0, 0, 0, 0, {1200, 900}, 0},
        {800, 1000, 1, 0, 1, 0, -1, {400, 500}, 0},
        // Beyond the seven levels the window's zoom carries the rest of the reduction.
        {100000, 100, 1, 0, 6, -1, -7, {781, 0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kiln " +
                     std::to_string(c.kiln) + " rulers " + std::to_string(c.rulers));
        m_shell.m_rulers = c.rulers;
        DocumentPtr d = MakeDocument(c.width, c.height, c.kiln);
        EXPECT_EQ(d->GetComposition()->GetViewLevel(), c.viewLevel);
        EXPECT_EQ(d->GetComposition()->GetFitLevel(), c.viewLevel);
        EXPECT_EQ(m_windows.m_zoom, c.zoom);
        EXPECT_EQ(m_windows.m_fitZoom, c.fitZoom);
        EXPECT_EQ(m_windows.m_size, c.window);
        EXPECT_EQ(d->GetView(), CRecordingDocumentWindows::Window());
        EXPECT_TRUE(m_windows.Called("all refreshes"));
        EXPECT_EQ(m_shell.m_active, d.get()) << "active when the constructor returns";
        EXPECT_EQ(d->GetFitLevel(), c.fitLevel);
    }
}

TEST_F(ImageDocumentTest, FrameTooSmallOrMinimisedIsMaximisedAndItsClientUsed)
{
    struct Case
    {
        int minimized;
        CIntPoint client;
        bool maximized;
        CIntPoint window;
    };
    const Case cases[] = {
        {1, {1200, 900}, true, {1250, 750}},
        // Narrower than the dialog frame plus the caption, lower than the frame plus 80.
        {0, {23, 900}, true, {1250, 750}},
        {0, {1200, 83}, true, {1250, 750}},
        {0, {24, 84}, false, {625, 375}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.client.x) + "x" + std::to_string(c.client.y));
        m_shell.m_calls.clear();
        m_shell.m_minimized = c.minimized;
        m_shell.m_mdiClient = c.client;
        DocumentPtr d = MakeDocument(5000, 3000);
        EXPECT_EQ(m_shell.m_calls.size() && m_shell.m_calls[0] == "maximize", c.maximized);
        EXPECT_EQ(m_windows.m_size, c.window);
    }
}

TEST_F(ImageDocumentTest, UntitledNumbersAreNeverReusedAndPathsTakeNone)
{
    DocumentPtr first = MakeDocument(64, 64);
    DocumentPtr second = MakeDocument(64, 64);
    first.reset();
    DocumentPtr named = MakeDocument(64, 64, 0, "/pictures/poster.tif");
    DocumentPtr third = MakeDocument(64, 64);
    char name[DOCUMENT_TEXT_SIZE];
    second->GetDisplayName(name);
    EXPECT_STREQ(name, "Untitled-2");
    third->GetDisplayName(name);
    EXPECT_STREQ(name, "Untitled-3");
    named->GetDisplayName(name);
    EXPECT_STREQ(name, "poster.tif");
    EXPECT_EQ(named->GetUntitledNumber(), 0);
    EXPECT_TRUE(named->HasFilePath());
    EXPECT_FALSE(third->HasFilePath());
    EXPECT_EQ(named->GetFilePath(), "/pictures/poster.tif");
    EXPECT_EQ(third->GetFilePath(), "");
}

TEST_F(ImageDocumentTest, LongPathsComeBackWholeAndOnlyTheirShownTextsAreCut)
{
    std::string path = "/" + std::string(400, 'a') + ".tif";
    DocumentPtr d = MakeDocument(64, 64, 0, path.c_str());
    // A cut path would name another file.
    EXPECT_EQ(d->GetFilePath(), path);
    char text[DOCUMENT_TEXT_SIZE + 16];
    std::memset(text, 'x', sizeof(text));
    d->GetDisplayName(text);
    EXPECT_EQ(std::strlen(text), size_t(DOCUMENT_TEXT_SIZE - 1));
    d->FormatTitle(text, 0);
    EXPECT_EQ(std::strlen(text), size_t(DOCUMENT_TEXT_SIZE - 1));
}

TEST_F(ImageDocumentTest, TitleShowsNameModeWorkModeAndZoom)
{
    struct Case
    {
        int width;
        int kiln;
        int mode;
        int zoom;
        const char* title;
    };
    const Case cases[] = {
        {64, 0, COLOR_MODE_RGB, 2, "Untitled-1 (RGB) @ 4:1"},
        {64, 0, COLOR_MODE_GRAY, 0, "Untitled-1 (Grayscale) @ 1:1"},
        {64, 0, COLOR_MODE_CMYK, -5, "Untitled-1 (CMYK) @ 1:32"},
        // View level 3 (9600 halved three times fits 1200).
        {9600, 1, COLOR_MODE_RGB, 0, "Untitled-1 (RGB) (Kiln) @ 1:8"},
        {9600, 1, COLOR_MODE_RGB, 4, "Untitled-1 (RGB) (Kiln) @ 2:1"},
    };
    for (const Case& c : cases)
    {
        CImageDocument::SetUntitledCounter(0);
        DocumentPtr d = MakeDocument(c.width, 64, c.kiln, nullptr, c.mode);
        char title[DOCUMENT_TEXT_SIZE];
        d->FormatTitle(title, c.zoom);
        EXPECT_STREQ(title, c.title);
    }
}

std::string Bytes(std::int64_t n)
{
    char text[64];
    if (n >= 1073741824)
        std::snprintf(text, sizeof(text), "%3.1fG", n / 1073741824.0);
    else if (n >= 1048576)
        std::snprintf(text, sizeof(text), "%3.1fM", n / 1048576.0);
    else
        std::snprintf(text, sizeof(text), "%3.1fK", n / 1024.0);
    return text;
}

TEST_F(ImageDocumentTest, MemoryTextPrintsBothFiguresInSixtyFourBits)
{
    struct Case
    {
        int width;
        int height;
        int mode;
        const char* image;
    };
    const Case cases[] = {
        {1023, 1025, COLOR_MODE_GRAY, "1024.0K"},
        {1024, 1024, COLOR_MODE_GRAY, "1.0M"},
        {1024, 1024, COLOR_MODE_RGB, "3.0M"},
        // 4,800,000,000 bytes, and a composite of about 294,000 tile planes (4.5 GB).
        {40000, 40000, COLOR_MODE_RGB, "4.5G"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.image);
        DocumentPtr d = MakeDocument(c.width, c.height, 0, nullptr, c.mode);
        ASSERT_GT(d->GetMemorySize(), 0);
        char text[DOCUMENT_TEXT_SIZE];
        d->FormatMemorySize(text);
        std::string expected = std::string(c.image) + "/" +
                               Bytes(std::int64_t(d->GetMemorySize()) * 16384);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(ImageDocumentTest, MemorySizeFollowsTheObjectsAndTellsTheShellOnlyOnChange)
{
    DocumentPtr d = MakeDocument(256, 256);
    int before = d->GetMemorySize();
    int displays = m_shell.m_memoryDisplays;
    d->RefreshMemorySize();
    EXPECT_EQ(m_shell.m_memoryDisplays, displays) << "unchanged: nothing happens";
    AddObject(d.get(), 256, 256);
    m_windows.m_calls.clear();
    d->RefreshMemorySize();
    EXPECT_GT(d->GetMemorySize(), before);
    EXPECT_EQ(m_shell.m_memoryDisplays, displays + 1);
    EXPECT_TRUE(m_windows.Called("memory text"));
}

TEST_F(ImageDocumentTest, ActivationPushesStateAndDeactivationTakesItBack)
{
    DocumentPtr d = MakeDocument(9600, 64, 1, nullptr, COLOR_MODE_GRAY);
    EXPECT_EQ(m_shell.m_active, d.get());
    EXPECT_EQ(m_shell.m_brushLevel, 3);
    EXPECT_EQ(m_shell.m_colorCheck, COLOR_MODE_GRAY);
    EXPECT_EQ(m_shell.m_workCheck, 1);
    EXPECT_EQ(m_windows.m_timerTicks, 12);
    EXPECT_TRUE(m_windows.Called("focus"));
    EXPECT_TRUE(m_windows.Called("rebuild outlines"));
    EXPECT_TRUE(d->IsActive());

    m_windows.m_calls.clear();
    m_shell.m_rulers = 1;
    d->Activate(0);
    EXPECT_EQ(m_shell.m_active, nullptr);
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(m_shell.m_brushLevel, 0);
    EXPECT_EQ(m_shell.m_colorCheck, -1);
    EXPECT_EQ(m_shell.m_workCheck, -1);
    EXPECT_EQ(m_shell.m_maskButton, 0);
    EXPECT_FALSE(m_windows.Called("focus"));
    EXPECT_FALSE(m_windows.Called("rebuild outlines")) << "only on the first activation";
    EXPECT_TRUE(m_windows.Called("objects refresh"));
    EXPECT_TRUE(m_windows.Called("ruler marks"));
    EXPECT_EQ(m_shell.m_calls.back(), "menus");
}

TEST_F(ImageDocumentTest, WithoutAWindowActivationRefreshesThePalettesOnly)
{
    m_windows.m_refuse = true;
    m_shell.m_calls.clear();
    DocumentPtr d = MakeDocument(64, 64);
    EXPECT_EQ(d->GetView(), nullptr);
    EXPECT_EQ(m_shell.m_active, d.get());
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>({"create"}));
    d->Activate(0);
    d.reset();
    EXPECT_EQ(m_shell.m_active, nullptr);
}

TEST_F(ImageDocumentTest, DestructorClearsTheRecordAndDeactivates)
{
    DocumentPtr d = MakeDocument(64, 64);
    auto* backups = new CObjectList;
    backups->Append(NewObject(16, 16));
    d->RecordRotateBackupsUndo(backups);
    int displays = m_shell.m_memoryDisplays;
    d.reset();
    EXPECT_EQ(m_shell.m_active, nullptr);
    EXPECT_GT(m_shell.m_memoryDisplays, displays);
}

TEST_F(ImageDocumentTest, QueryCloseAsksOnlyAboutChanges)
{
    struct Case
    {
        bool modified;
        int answer;
        int result;
        size_t boxes;
    };
    const Case cases[] = {
        {false, IDCANCEL, 1, 0},
        {true, IDCANCEL, 0, 1},
        {true, IDNO, 1, 1},
    };
    for (const Case& c : cases)
    {
        m_boxes.clear();
        m_answers = {c.answer};
        DocumentPtr d = MakeDocument(64, 64, 0, "/pictures/poster.tif");
        AddObject(d.get(), 8, 8);
        d->GetComposition()->MarkObjectsModified(c.modified ? 1 : 0);
        EXPECT_EQ(d->QueryClose(), c.result);
        ASSERT_EQ(m_boxes.size(), c.boxes);
        if (c.boxes)
        {
            EXPECT_EQ(m_boxes[0].m_text, "Save changes to Kiln Document 'poster.tif' before closing");
            EXPECT_EQ(m_boxes[0].m_caption, "Close");
        }
    }
}

TEST_F(ImageDocumentTest, QueryCloseYesKeepsTheDocumentWhenTheSaveFails)
{
    w32test::CScratchFolder folder("query-close");
    folder.WriteFile("locked.tif", "old bytes");
    const std::string path = folder / "locked.tif";
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    DocumentPtr d = MakeDocument(64, 64, 0, path.c_str());
    AddObject(d.get(), 8, 8);
    d->GetComposition()->MarkObjectsModified(1);
    m_answers = {IDYES};
    EXPECT_EQ(d->QueryClose(), 0);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].m_text, "This is a read only file.\n You will not be able to save it.");
    EXPECT_EQ(folder.ReadFile("locked.tif"), "old bytes");
    ::chmod(path.c_str(), 0644);
}

TEST_F(ImageDocumentTest, CommitTransformsMakesPendingTransformsPermanentInDirectMode)
{
    for (int kiln : {0, 1})
    {
        SCOPED_TRACE(kiln);
        DocumentPtr d = MakeDocument(256, 256, kiln);
        CObjectLayer* object = AddObject(d.get(), 64, 32);
        CMatrix2x2 scale(2.0, 0.0, 0.0, 2.0);
        int cancelled = 0;
        ASSERT_EQ(object->TransformObjectLevels(scale, 0, &cancelled), 1);
        ASSERT_NE(object->GetUntransformedCopy(), nullptr);
        m_windows.m_calls.clear();
        EXPECT_EQ(d->CommitTransforms(), 1);
        EXPECT_EQ(object->GetUntransformedCopy() == nullptr, kiln == 0);
        EXPECT_EQ(std::count(m_windows.m_calls.begin(), m_windows.m_calls.end(),
                             std::string("draw outlines")),
                  kiln ? 0 : 2)
            << "erased and drawn again";
    }
}

TEST_F(ImageDocumentTest, GcrUcrRecordsOnTheSelectedObjectsOfCmykDocumentsOnly)
{
    for (int mode : {COLOR_MODE_RGB, COLOR_MODE_CMYK})
    {
        SCOPED_TRACE(mode);
        DocumentPtr d = MakeDocument(64, 64, 0, nullptr, mode);
        CObjectLayer* object = AddObject(d.get(), 32, 32);
        d->RecordRotateUndo(1);
        int undoBefore = object->GetUndoCount();
        m_windows.m_calls.clear();
        EXPECT_EQ(d->ApplyGcrUcr(1, 10, 20, 30, 40), 1);
        const bool cmyk = mode == COLOR_MODE_CMYK;
        EXPECT_EQ(d->GetUndoRecord()->m_kind == UNDO_NONE, cmyk) << "the record is cleared";
        EXPECT_EQ(object->GetUndoCount() > undoBefore, cmyk);
        EXPECT_EQ(m_windows.Called("restart render"), cmyk);
        EXPECT_EQ(m_windows.Called("document refresh"), cmyk);
    }
}

} // namespace
