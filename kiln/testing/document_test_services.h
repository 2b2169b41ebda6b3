// The documents' part of the test set-up (kiln_testing_document): the compositing's colour fill
// of new tiles, the documents' outlines for the mask operations and the swap estimates of open
// documents; the application's document preferences as they are without a running program; file
// formats and save dialogs that write nothing, until the application's are installed over them;
// and the shell's current tool as a value the test sets.
#pragma once

#include "kiln/document/composition.h"
#include "kiln/document/document_output.h"
#include "kiln/document/document_save.h"
#include "kiln/document/object_layer.h"

namespace kiln_test
{

class CTestCurrentTool final : public ICurrentTool
{
public:
    int GetCurrentTool() override { return m_tool; }
    int m_tool = -1;
};

// No painting engine, no program: no nibs, bilinear views, a click selects, one undo level.
class CTestDocumentPreferences final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int) override { return nullptr; }
    int MakesBrushNibs() override { return 0; }
    void DeleteBrushNib(CBrushNib*) override {}
    int GetBilinear() override { return 1; }
    int GetObjectSelection() override { return 1; }
    int GetUndoLevels() override { return 1; }
};

// Formats that write and read nothing.
class CRefusingFileFormats final : public IDocumentFileFormats
{
public:
    int IsRenderedSaveFormat(int) override { return 0; }
    std::int64_t GetSureFileTiles(int, std::int64_t) override { return 0; }
    int GetLoadFlag() override { return 0; }
    int EstimateObjectRenderTiles(CObjectLayer*, int, std::int64_t*, std::int64_t*) override
    {
        return 0;
    }
    int ExportComposite(CComposition*, const char*, const CDocumentSaveBlock&, int,
                        int*) override
    {
        return 0;
    }
    int ExportObject(CObjectLayer*, const char*, const CDocumentSaveBlock&, int*) override
    {
        return 0;
    }
    CObjectLayer* OpenImageFileAsObject(const char*, int, int, int, int, CReadFileInfo*,
                                        CPathCollection*, int*) override
    {
        return nullptr;
    }
};

// Save dialogs that the user always cancels.
class CCancelledSaveDialogs final : public IDocumentSaveDialogs
{
public:
    int FormatSupportsImage(int, int, int, int) override { return 0; }
    int RunSaveImageDialog(char*, CDocumentSaveOptions*) override { return 0; }
};

// Fresh after each InstallTestServices.
struct CDocumentTestServices
{
    CTestCurrentTool m_currentTool;
};
CDocumentTestServices& DocumentTestServices();

} // namespace kiln_test
