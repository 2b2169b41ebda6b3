// A running engine with a document's composition: the brush nibs of the painting engine stood
// in for, and helpers that build compositions and objects.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/pxd_file.h"
#include "kiln/testing/document_test_services.h"
#include "kiln/testing/object_engine_fixture.h"

#include <memory>

class CTestDocumentApplication final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int) override
    {
        ++m_made;
        return m_refuse ? nullptr : reinterpret_cast<CBrushNib*>(&m_nibBytes[m_made % 4]);
    }
    void DeleteBrushNib(CBrushNib*) override { ++m_deleted; }
    int MakesBrushNibs() override { return m_makesNibs; }
    int GetBilinear() override { return m_bilinear; }
    int GetObjectSelection() override { return m_objectSelection; }
    int GetUndoLevels() override { return 1; }
    int m_objectSelection = 1;
    int m_bilinear = 0;
    int m_made = 0;
    int m_deleted = 0;
    bool m_refuse = false;
    int m_makesNibs = 1;
    char m_nibBytes[4] = {};
};

// Objects of these tests carry no thumbnails; a damaged file that claims one is refused.
class CTestThumbnailRecords final : public IThumbnailRecords
{
public:
    int WriteThumbnail(CThumbnail*, int) override { return 0; }
    CThumbnail* ReadThumbnail(int) override
    {
        ++m_reads;
        return nullptr;
    }
    int m_reads = 0;
};

// Source files cannot be opened again in these tests unless a test puts in its own stand-in.
class CRefusingSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord*, const char*) override { return 0; }
    CObjectLayer* OpenImageFileAsObject(const char*, int, int, int, int) override
    {
        return nullptr;
    }
};

struct CCompositionDeleter
{
    void operator()(CComposition* c) const { delete c; }
};
using CompositionPtr = std::unique_ptr<CComposition, CCompositionDeleter>;

class CCompositionFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        g_documentApplicationService.Install(&m_application);
        g_thumbnailRecordsService.Install(&m_thumbnails);
        g_pxdSourceFilesService.Install(&m_sourceFiles);
        kiln_test::DocumentTestServices().m_currentTool.m_tool = -1;
        g_currentToolService.Install(&kiln_test::DocumentTestServices().m_currentTool);
    }
    void TearDown() override
    {
        g_documentApplicationService.Remove();
        g_thumbnailRecordsService.Remove();
        g_pxdSourceFilesService.Remove();
        CEngineFixture::TearDown();
    }
    CompositionPtr MakeComposition(int width, int height, int mode = COLOR_MODE_RGB, int kiln = 0)
    {
        CompositionPtr c(new CComposition(width, height, 1, 300.0, 0, mode, MakeWhiteColor(mode),
                                          kiln, nullptr));
        EXPECT_NE(c->GetCompositeImage(), nullptr);
        return c;
    }
    // A new object the caller hands to a composition.
    static CObjectLayer* NewObject(int width, int height, int mode = COLOR_MODE_RGB, int kiln = 0)
    {
        auto* object = new CObjectLayer(width, height, mode, MakeWhiteColor(mode),
                                        GetModeChannelCount(mode), 3, kiln);
        EXPECT_TRUE(object->IsValid());
        return object;
    }
    CTestDocumentApplication m_application;
    CTestThumbnailRecords m_thumbnails;
    CRefusingSourceFiles m_sourceFiles;
};
