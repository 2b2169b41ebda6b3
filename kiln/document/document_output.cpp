#include "kiln/document/document_output.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/kiln_mode_files.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

CServiceSlot<IDocumentFileFormats> g_documentFileFormatsService("document file formats");

namespace
{

// The sum (or, with peak, the largest) of the visible objects' render estimates at the level,
// over the objects that meet the composite.
int EstimateObjects(const CComposition& c, int level, bool peak, std::int64_t* render)
{
    *render = 0;
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    CObjectLayer* composite = c.GetCompositeImage();
    if (!formats || !composite || level < 0 || level >= composite->GetLevelCount())
        return 0;
    const CIntRect all = composite->GetLevel(level)->GetPixelRect();
    for (int i = 0; i < c.GetObjectCount(); ++i)
    {
        CObjectLayer* object = c.GetObject(i);
        if (!object->IsVisible() || !CIntRect::Intersects(object->GetBoundsAtLevel(level), all))
            continue;
        std::int64_t tiles = 0;
        std::int64_t output = 0;
        const int objectLevel = level < object->GetLevelCount() ? level : 0;
        if (!formats->EstimateObjectRenderTiles(object, objectLevel, &tiles, &output))
            return 0;
        *render = peak ? (tiles > *render ? tiles : *render) : *render + tiles;
    }
    return 1;
}

std::int64_t OutputTiles(const CComposition& c, int level)
{
    return static_cast<std::int64_t>(
               GetModeChannelCount(static_cast<ColorMode>(c.GetColorMode()))) *
           c.GetCompositeImage()->GetLevel(level)->GetTileCount();
}

long Clamped(std::int64_t tiles)
{
    return tiles > 0x7fffffffL ? 0x7fffffffL : static_cast<long>(tiles);
}

bool SwapHolds(std::int64_t renderTiles)
{
    return renderTiles * 16 < static_cast<std::int64_t>(GetFreeSwapKB());
}

// The swap holds the render, and the target's volume what a file of the format surely takes.
int RenderFits(const char* path, int format, std::int64_t render, std::int64_t output)
{
    const std::int64_t file =
        g_documentFileFormatsService.Require()->GetSureFileTiles(format, output);
    return CheckRenderSwapSpace(path, Clamped(render), Clamped(file));
}

} // namespace

CDocumentSaveBlock MakeDocumentSaveBlock(const CComposition& c, int format)
{
    CDocumentSaveBlock block;
    block.m_format = format;
    block.m_colorMode = c.GetColorMode();
    block.m_channelCount = GetModeChannelCount(static_cast<ColorMode>(block.m_colorMode));
    block.m_resolution = c.GetResolution();
    block.m_resolutionUnit = c.GetResolutionUnit();
    block.m_clippingPath = c.GetClippingPath();
    block.m_colorTable = c.GetColorTable();
    return block;
}

namespace
{

// The swap and the target's volume hold a render of the whole LRG file (the check's message
// when not).
int LrgFits(const CComposition* c, const char* path)
{
    std::int64_t render = 0;
    std::int64_t output = 0;
    return c->EstimateFullRender(&render, &output) &&
           RenderFits(path, FILE_FORMAT_LRG, render, output);
}

int WriteAsLrg(CComposition* c, const char* path, int keepTiles, int* cancelled)
{
    IKilnModeFiles* files = g_kilnModeFilesService.Require();
    if (!files)
        return 0;
    const int loadFlag = g_documentFileFormatsService.Require()->GetLoadFlag();
    // The writer has said why when it fails.
    return files->WriteDocumentAsLrg(c, path, loadFlag, cancelled, keepTiles) && !*cancelled;
}

int Export(CComposition* c, const char* path, const CDocumentSaveBlock& block, int rows,
           int* cancelled)
{
    // The writer has said why when it fails.
    return g_documentFileFormatsService.Require()->ExportComposite(c, path, block, rows,
                                                                   cancelled) &&
           !*cancelled;
}

// Export after the step that prepared the level; the step's failure is reported unless it
// was cancelled.
int ExportAfter(int prepared, CComposition* c, const char* path, const CDocumentSaveBlock& block,
                int rows, int* cancelled)
{
    if (!prepared)
    {
        if (!*cancelled)
            ReportSystemError();
        return 0;
    }
    if (*cancelled)
        return 0;
    return Export(c, path, block, rows, cancelled);
}

// The rows composited while they are written find their objects' tiles replayed already: the
// swap holds the whole render, and the replay runs on the tile-pass pool.
int ReplayThenExport(CComposition* c, const char* path, const CDocumentSaveBlock& block, int level,
                     int* cancelled)
{
    return ExportAfter(c->ReplayObjectsAtLevel(level, cancelled), c, path, block,
                       DOCUMENT_ROWS_COMPOSITED, cancelled);
}

// The rows the LRG writer composites find their objects' level-0 tiles replayed on the tile-pass
// pool when the swap holds them all; otherwise the writer replays them row by row as it goes.
int ReplayThenWriteLrg(CComposition* c, const char* path, int keepTiles, int* cancelled)
{
    std::int64_t render = 0;
    std::int64_t output = 0;
    if (c->EstimateLevelRender(0, &render, &output) && SwapHolds(render))
    {
        if (!c->ReplayObjectsAtLevel(0, cancelled))
        {
            if (!*cancelled)
                ReportSystemError();
            return 0;
        }
        if (*cancelled)
            return 0;
    }
    return WriteAsLrg(c, path, keepTiles, cancelled);
}

// A Direct-mode composite has one level; the LRG file wants all seven, so a white seven-level
// composite of the same size stands in while the file is written.
int SaveDirectAsLrg(CComposition* c, const char* path, int* cancelled)
{
    if (!LrgFits(c, path))
        return 0;
    CObjectLayer* own = c->GetCompositeImage();
    const int mode = c->GetColorMode();
    auto* temporary =
        new CObjectLayer(own->GetLevel0Width(), own->GetLevel0Height(), mode, MakeWhiteColor(mode),
                         GetModeChannelCount(static_cast<ColorMode>(mode)), 1, 1);
    if (!temporary || !temporary->IsValid() || !temporary->InitLevelTileMaps())
    {
        delete temporary;
        ReportSystemError();
        return 0;
    }
    c->SetCompositeImage(temporary);
    const int ok = ReplayThenWriteLrg(c, path, 1, cancelled);
    c->SetCompositeImage(own);
    delete temporary;
    return ok;
}

int SaveKilnRendered(CComposition* c, const char* path, const CDocumentSaveBlock& block,
                     int* cancelled)
{
    const int level = block.m_renderLevel;
    std::int64_t render = 0;
    std::int64_t output = 0;
    if (!c->EstimateLevelRender(level, &render, &output))
    {
        ReportSystemError();
        return 0;
    }
    if (SwapHolds(render) && block.m_format != DOCUMENT_FORMAT_TARGA)
    {
        if (!RenderFits(path, block.m_format, render, output))
            return 0;
        return ReplayThenExport(c, path, block, level, cancelled);
    }
    if (!c->EstimateLevelRenderPeak(level, &render, &output))
    {
        ReportSystemError();
        return 0;
    }
    if (!RenderFits(path, block.m_format, render, output))
        return 0;
    return ExportAfter(c->RecompositeLevel(level, cancelled), c, path, block,
                       DOCUMENT_ROWS_RENDERED, cancelled);
}

} // namespace

int CComposition::EstimateLevelRender(int level, std::int64_t* renderTiles,
                                      std::int64_t* outputTiles) const
{
    *renderTiles = 0;
    *outputTiles = 0;
    if (!EstimateObjects(*this, level, false, renderTiles))
        return 0;
    *outputTiles = OutputTiles(*this, level);
    return 1;
}

int CComposition::EstimateLevelRenderPeak(int level, std::int64_t* renderTiles,
                                          std::int64_t* outputTiles) const
{
    *renderTiles = 0;
    *outputTiles = 0;
    if (!EstimateObjects(*this, level, true, renderTiles))
        return 0;
    *outputTiles = OutputTiles(*this, level);
    *renderTiles += *outputTiles;
    return 1;
}

int CComposition::EstimateFullRender(std::int64_t* renderTiles, std::int64_t* outputTiles) const
{
    if (!EstimateLevelRender(0, renderTiles, outputTiles))
        return 0;
    // The LRG file holds all seven levels, whatever the composite itself has.
    const CIntPoint size = m_compositeImage->GetSize();
    const std::int64_t channels = GetModeChannelCount(static_cast<ColorMode>(GetColorMode()));
    for (int level = 1; level < KILN_LEVEL_COUNT; ++level)
    {
        const std::int64_t w = (size.x >> level) > 0 ? (size.x >> level) : 1;
        const std::int64_t h = (size.y >> level) > 0 ? (size.y >> level) : 1;
        *outputTiles += channels * ((w + 127) / 128) * ((h + 127) / 128);
    }
    return 1;
}

int SaveDocumentForBatch(CComposition* composition, int format, const char* path, int* cancelled)
{
    *cancelled = 0;
    if (!composition || !composition->GetCompositeImage())
        return 0;
    return WriteFlattenedDocument(composition, path, MakeDocumentSaveBlock(*composition, format),
                                  cancelled);
}

int WriteFlattenedDocument(CComposition* composition, const char* path,
                           const CDocumentSaveBlock& given, int* cancelled)
{
    *cancelled = 0;
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    if (!formats || !composition || !composition->GetCompositeImage())
        return 0;
    CDocumentSaveBlock block = given;
    const int format = block.m_format;
    const int levels = composition->GetCompositeImage()->GetLevelCount();
    if (!composition->IsKilnMode() || block.m_renderLevel < 0 || block.m_renderLevel >= levels)
        block.m_renderLevel = 0;
    const bool rendered = format != FILE_FORMAT_LRG && formats->IsRenderedSaveFormat(format);
    if (format != FILE_FORMAT_LRG && !rendered)
        return 0; // nothing written is not a success
    if (composition->IsKilnMode())
    {
        if (format == FILE_FORMAT_LRG)
        {
            if (!LrgFits(composition, path))
                return 0;
            return ReplayThenWriteLrg(composition, path, 0, cancelled);
        }
        return SaveKilnRendered(composition, path, block, cancelled);
    }
    if (format == FILE_FORMAT_LRG)
        return SaveDirectAsLrg(composition, path, cancelled);
    std::int64_t render = 0;
    std::int64_t output = 0;
    if (!composition->EstimateLevelRender(0, &render, &output) || !SwapHolds(render) ||
        !RenderFits(path, format, render, output))
        return 0;
    return ReplayThenExport(composition, path, block, 0, cancelled);
}

int GetObjectReferenceFormat(CObjectLayer* object, int level, int* colorMode, int* channelCount)
{
    if (!object)
        return 0;
    if (level < 0 || level >= object->GetLevelCount())
        level = 0;
    CTiledImage* image = object->GetLevel(level);
    int stamp = 0;
    CTileStateStack* stack = image->FindMostAdvancedTile(nullptr, &stamp);
    // An object none of whose tiles is made yet makes its first one to be asked.
    if (!stack && image->GetTileStackAt(CIntPoint(0, 0)) &&
        object->UpdateTile(CIntPoint(0, 0), level, nullptr))
        stack = image->FindMostAdvancedTile(nullptr, &stamp);
    CTileChannelSet* state = stack ? stack->GetState(0) : nullptr;
    if (!state)
        return 0;
    *colorMode = state->GetColorMode();
    *channelCount = state->GetChannelCount();
    return 1;
}

int ExportBottomObject(CComposition* composition, int format, const char* path, int* cancelled)
{
    *cancelled = 0;
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    CObjectLayer* object = composition ? composition->GetObject(0) : nullptr;
    if (!formats || !object || !object->UpdateTile(CIntPoint(0, 0), 0, nullptr))
        return 0;
    CTileStateStack* stack = object->FindMostAdvancedTileStack();
    CTileChannelSet* state = stack ? stack->GetState(0) : nullptr;
    if (!state)
        return 0;
    CDocumentSaveBlock block = MakeDocumentSaveBlock(*composition, format);
    block.m_colorMode = state->GetColorMode();
    block.m_channelCount = state->GetChannelCount();
    return formats->ExportObject(object, path, block, cancelled);
}

int AdoptFilePaths(CComposition* c, const CPathCollection& paths)
{
    if (CPathCollection* current = c->GetCurrentPathEntry())
        return current->Assign(paths) ? 1 : 0;
    auto* copy = new CPathCollection;
    if (!copy || !copy->Assign(paths))
    {
        delete copy;
        return 0;
    }
    if (!c->PutPath(c->GetPathList()->GetCount(), copy, 1))
    {
        delete copy;
        return 0;
    }
    return 1;
}

CComposition* ReopenDocumentFile(const char* path, int formatId, int* cancelled,
                                 const CReopenSettings& settings)
{
    *cancelled = 0;
    if (formatId == FILE_FORMAT_PXD)
    {
        CComposition* composition = ReadPxdFile(path, cancelled);
        if (composition && *cancelled)
        {
            delete composition;
            return nullptr;
        }
        return composition;
    }
    // Without the readers installed only PXD documents can be reopened.
    IDocumentFileFormats* formats = g_documentFileFormatsService.Get();
    IDocumentApplication* application = g_documentApplicationService.Require();
    if (!formats || !application)
        return nullptr;
    CPathCollection paths;
    const int kilnMode = formatId == FILE_FORMAT_LRG ? 1 : 0;
    CReadFileInfo info;
    CObjectLayer* object = formats->OpenImageFileAsObject(
        path, formatId, application->GetUndoLevels() + 1, settings.m_photoCdResolution, kilnMode,
        &info, &paths, cancelled);
    if (!object || *cancelled)
    {
        delete object;
        delete info.m_colorTable;
        return nullptr;
    }
    object->SetSelected(1);
    object->SetLocked(settings.m_lockImage);
    CComposition* composition =
        MakeCompositionForObject(object, info.m_colorMode, info.m_resolution,
                                 info.m_resolutionUnit, kilnMode, info.m_colorTable);
    if (composition && !paths.IsEmpty() && !AdoptFilePaths(composition, paths))
    {
        ReportSystemError();
        delete composition;
        return nullptr;
    }
    return composition;
}
