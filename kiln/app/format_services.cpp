#include "kiln/app/format_services.h"

#include "kiln/document/composition.h"
#include "kiln/document/document_modes.h"
#include "kiln/document/document_output.h"
#include "kiln/document/document_save.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/document_lrg.h"
#include "kiln/formats/estimates.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/object_export.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/formats/save_image_dialog.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/memory.h"

#include <cstring>
#include <memory>

namespace
{

// The format's own choices that the Save Image dialog left in a document's record.
const CWriteOptions* FormatChoices(const CDocumentSaveBlock& block)
{
    return static_cast<const CWriteOptions*>(block.m_formatChoices.get());
}

// A PXD record seen as the list of source files the relinking walks.
class CPxdRecordFiles final : public ISourceFileList
{
public:
    explicit CPxdRecordFiles(CPxdRecord* record) : m_record(record) {}
    int GetCount() const override { return m_record->GetCount(); }
    const char* GetPath(int i) const override { return m_record->GetEntry(i)->GetPath(); }
    int GetFormat(int i) const override { return m_record->GetEntry(i)->GetFormatId(); }
    int SetPath(int i, const char* path) override
    {
        std::size_t n = std::strlen(path);
        char* copy = static_cast<char*>(MemAlloc(n + 1));
        if (!copy)
            return 0;
        std::memcpy(copy, path, n + 1);
        m_record->GetEntry(i)->ReplacePath(copy);
        return 1;
    }

private:
    CPxdRecord* m_record;
};

class CFormatsPxdSourceFiles final : public IPxdSourceFiles
{
public:
    int RelinkPxdSources(CPxdRecord* record, const char* pxdPath) override
    {
        if (!record)
            return 0;
        CPxdRecordFiles files(record);
        return ::RelinkPxdSources(&files, pxdPath);
    }
    CObjectLayer* OpenImageFileAsObject(const char* path, int formatId, int undoDepth,
                                        int readOption, int kilnMode) override
    {
        int cancel = 0;
        return ::OpenImageFileAsObject(path, formatId, undoDepth, readOption, kilnMode, nullptr,
                                       nullptr, nullptr, &cancel, nullptr);
    }
};

class CFormatsKilnModeFiles final : public IKilnModeFiles
{
public:
    int WriteObjectsAsLrgFiles(CObjectLayer* const* objects, const char* const* targets,
                               int count, int loadFlag, int resolutionUnit, double resolution,
                               const CColorTable* colorTable, int* cancelled) override
    {
        return ::WriteObjectsAsLrgFiles(objects, targets, count, loadFlag, resolutionUnit,
                                        resolution, colorTable, cancelled);
    }
    int WriteDocumentAsLrg(CComposition* composition, const char* path, int loadFlag,
                           int* cancelled, int keepTiles) override
    {
        return ::WriteDocumentAsLrg(composition, path, loadFlag, cancelled, keepTiles);
    }
};

class CFormatsDocumentFiles final : public IDocumentFileFormats
{
public:
    int IsRenderedSaveFormat(int format) override { return ::IsRenderedSaveFormat(format); }
    std::int64_t GetSureFileTiles(int format, std::int64_t imageTiles) override
    {
        return ::GetSureFileTiles(format, imageTiles);
    }
    int GetLoadFlag() override
    {
        ILoadFlagSource* source = g_loadFlagService.Get();
        return source ? source->GetLoadFlag() : 0;
    }
    int EstimateObjectRenderTiles(CObjectLayer* object, int level, std::int64_t* renderTiles,
                                  std::int64_t* outputTiles) override
    {
        return ::EstimateObjectRenderTiles(object, level, renderTiles, outputTiles);
    }
    int ExportComposite(CComposition* composition, const char* path,
                        const CDocumentSaveBlock& block, int rows, int* cancelled) override
    {
        CCompositeRender render;
        render.m_objects = composition->GetObjectList();
        render.m_background = composition->GetBackgroundColor();
        render.m_matteIndex = composition->GetMatteIndex();
        const int source = rows == DOCUMENT_ROWS_RENDERED ? ROW_SOURCE_RENDERED
                                                          : ROW_SOURCE_COMPOSITE;
        return ::ExportImageFile(composition->GetCompositeImage(), path, block.m_format,
                                 block.m_channelCount, block.m_colorMode, block.m_resolutionUnit,
                                 block.m_resolution, block.m_renderLevel, cancelled, source,
                                 &render, block.m_clippingPath, block.m_colorTable,
                                 FormatChoices(block));
    }
    int ExportObject(CObjectLayer* object, const char* path, const CDocumentSaveBlock& block,
                     int* cancelled) override
    {
        CSaveOptions options;
        options.m_format = block.m_format;
        options.m_colorMode = block.m_colorMode;
        options.m_channelCount = block.m_channelCount;
        options.m_resolution = block.m_resolution;
        options.m_resolutionUnit = block.m_resolutionUnit;
        options.m_colorTable = block.m_colorTable;
        options.m_clippingPath = block.m_clippingPath;
        options.m_loadFlag = GetLoadFlag();
        options.m_renderLevel = block.m_renderLevel;
        if (const CWriteOptions* choices = FormatChoices(block))
        {
            options.m_writer = *choices;
            options.m_alpha = choices->m_alpha;
            options.m_jpegQuality = choices->m_jpegQuality;
        }
        return ::ExportToFile(object, path, options, cancelled);
    }
    CObjectLayer* OpenImageFileAsObject(const char* path, int format, int undoDepth,
                                        int readerOption, int kilnMode, CReadFileInfo* info,
                                        CPathCollection* clippingPaths, int* cancelled) override
    {
        return ::OpenImageFileAsObject(path, format, undoDepth, readerOption, kilnMode,
                                       &info->m_colorMode, &info->m_resolution,
                                       &info->m_resolutionUnit, cancelled, &info->m_colorTable,
                                       clippingPaths);
    }
};

class CFormatsDocumentSaveDialogs final : public IDocumentSaveDialogs
{
public:
    int FormatSupportsImage(int format, int colorMode, int channelCount, int pxdAllowed) override
    {
        return ::FormatSupportsImage(format, colorMode, channelCount, pxdAllowed);
    }
    int RunSaveImageDialog(char* name, CDocumentSaveOptions* document) override
    {
        CSaveOptions options;
        options.m_format = document->m_format;
        options.m_colorMode = document->m_colorMode;
        options.m_channelCount = document->m_channelCount;
        options.m_resolution = document->m_resolution;
        options.m_resolutionUnit = document->m_resolutionUnit;
        options.m_wholeDocument = document->m_wholeDocument;
        options.m_pxdAllowed = document->m_pxdAllowed;
        options.m_colorTable = document->m_colorTable;
        options.m_clippingPath = document->m_clippingPath;
        options.m_last = document->m_last;
        if (!::RunSaveImageDialog(name, &options))
            return 0;
        auto choices = std::make_shared<CWriteOptions>(options.m_writer);
        choices->m_alpha = options.m_alpha;
        choices->m_jpegQuality = options.m_jpegQuality;
        document->m_format = options.m_format;
        document->m_renderLevel = options.m_renderLevel;
        document->m_alpha = options.m_alpha;
        document->m_jpegQuality = options.m_jpegQuality;
        document->m_loadFlag = options.m_loadFlag;
        document->m_formatChoices = std::move(choices);
        return 1;
    }
};

// Objects entering the Kiln mode are named in the formats' LRG save dialog.
class CFormatsObjectFileDialog final : public IObjectFileDialog
{
public:
    int AskLrgFilePath(const char* title, char* path) override
    {
        return ShowSaveFileDialog(title, path, FILE_FORMAT_LRG);
    }
};

CFormatsObjectFileDialog g_objectFileDialog;
CFormatsPxdSourceFiles g_pxdSourceFiles;
CFormatsDocumentSaveDialogs g_documentSaveDialogs;
CFormatsDocumentFiles g_documentFiles;
CFormatsKilnModeFiles g_kilnModeFiles;

} // namespace

IPxdSourceFiles& GetFormatsPxdSourceFiles()
{
    return g_pxdSourceFiles;
}

IKilnModeFiles& GetFormatsKilnModeFiles()
{
    return g_kilnModeFiles;
}

IDocumentFileFormats& GetFormatsDocumentFiles()
{
    return g_documentFiles;
}

IDocumentSaveDialogs& GetFormatsDocumentSaveDialogs()
{
    return g_documentSaveDialogs;
}

IObjectFileDialog& GetFormatsObjectFileDialog()
{
    return g_objectFileDialog;
}
