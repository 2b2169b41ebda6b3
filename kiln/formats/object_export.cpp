// One object written to a file of any format, and several objects written as LRG files at once.
#include "kiln/formats/object_export.h"

#include "kiln/document/object_layer.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/estimates.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr std::int64_t TILE_KB = 16;

long ToTileCount(std::int64_t tiles)
{
    return tiles > std::numeric_limits<long>::max() ? std::numeric_limits<long>::max()
                                                    : static_cast<long>(tiles);
}

long KBToTiles(std::int64_t kb)
{
    return ToTileCount((kb + TILE_KB - 1) / TILE_KB);
}

int ExportAsLrg(CObjectLayer* object, const char* path, const CSaveOptions& options, int* cancel)
{
    std::int64_t swapKB = 0;
    std::int64_t diskKB = 0;
    if (!EstimateLrgSize(object, &swapKB, &diskKB))
    {
        ReportWriteResult(FILE_OUT_OF_MEMORY, path);
        return 0;
    }
    const std::int64_t fileTiles = GetSureFileTiles(FILE_FORMAT_LRG, KBToTiles(diskKB));
    if (!CheckRenderSwapSpace(path, KBToTiles(swapKB), ToTileCount(fileTiles)))
        return 0;
    return ExportObjectAsLrg(object, path, options.m_loadFlag, options.m_resolutionUnit,
                             options.m_resolution, options.m_colorTable, cancel);
}

int ExportRendered(CObjectLayer* object, const char* path, const CSaveOptions& options,
                   int* cancel)
{
    int level = object->IsKilnMode() ? options.m_renderLevel : 0;
    std::int64_t renderTiles = 0;
    std::int64_t outputTiles = 0;
    if (!EstimateObjectRenderTiles(object, level, &renderTiles, &outputTiles))
    {
        ReportWriteResult(FILE_OUT_OF_MEMORY, path);
        return 0;
    }
    const std::int64_t fileTiles = GetSureFileTiles(options.m_format, outputTiles);
    if (!CheckRenderSwapSpace(path, ToTileCount(renderTiles), ToTileCount(fileTiles)))
        return 0;
    CWriteOptions writer = options.m_writer;
    writer.m_alpha = options.m_alpha;
    writer.m_jpegQuality = options.m_jpegQuality;
    if (!ExportImageFile(object, path, options.m_format, options.m_channelCount,
                         options.m_colorMode, options.m_resolutionUnit, options.m_resolution,
                         level, cancel, ROW_SOURCE_OBJECT, nullptr, options.m_clippingPath,
                         options.m_colorTable, &writer))
        return 0;
    if (*cancel)
        return 0;
    if (!SetFileTypeInfo(path, options.m_format))
    {
        ReportWriteResult(FILE_CANNOT_WRITE, path);
        return 0;
    }
    // The preview hook keeps nothing, so nothing is drawn for it.
    StoreFilePreview(nullptr, path);
    return 1;
}

bool IsSourceOfAny(const char* path, CObjectLayer* const* objects, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::string source = objects[i]->GetSourcePath();
        if (!source.empty() && IsSameFile(source.c_str(), path))
            return true;
    }
    return false;
}

} // namespace

int ExportToFile(CObjectLayer* object, const char* path, const CSaveOptions& options, int* cancel)
{
    int localCancel = 0;
    if (!cancel)
        cancel = &localCancel;
    *cancel = 0;
    if (!object || !path || !*path)
        return 0;
    if (options.m_format == FILE_FORMAT_LRG)
        return ExportAsLrg(object, path, options, cancel);
    if (IsRenderedSaveFormat(options.m_format))
        return ExportRendered(object, path, options, cancel);
    return 1;
}

int WriteObjectsAsLrgFiles(CObjectLayer* const* objects, const char* const* targets, int count,
                           int loadFlag, int resolutionUnit, double resolution,
                           const CColorTable* colorTable, int* cancel)
{
    int localCancel = 0;
    if (!cancel)
        cancel = &localCancel;
    *cancel = 0;
    if (count < 0 || (count > 0 && (!objects || !targets)))
        return 0;
    for (int i = 0; i < count; ++i)
    {
        if (!objects[i] || !targets[i] || !*targets[i])
            return 0;
        // The old objects go on reading their sources until the new ones replace them, and two
        // objects written to one file would leave one of them lost.
        bool shared = IsSourceOfAny(targets[i], objects, count);
        for (int j = 0; !shared && j < i; ++j)
            shared = std::strcmp(targets[i], targets[j]) == 0 || IsSameFile(targets[i], targets[j]);
        if (shared)
        {
            char name[PATH_BUFFER];
            GetFileNamePart(name, targets[i]);
            ShowErrorBox(IDS_FILE_IN_USE, name);
            return 0;
        }
    }
    std::vector<std::string> temps;
    int ok = 1;
    for (int i = 0; ok && i < count; ++i)
    {
        temps.emplace_back();
        if (!MakeTempPathBeside(&temps.back(), targets[i]))
        {
            NoteFileError(errno);
            temps.pop_back();
            ReportWriteResult(FILE_CANNOT_OPEN, targets[i]);
            ok = 0;
            break;
        }
        ok = WriteLrgObject(temps.back().c_str(), loadFlag, resolutionUnit, resolution,
                            colorTable, cancel, objects[i]);
        if (!ok && !*cancel)
            ReportWriteResult(FILE_CANNOT_WRITE, targets[i]);
        if (*cancel)
            ok = 0;
    }
    for (int i = 0; ok && i < count; ++i)
    {
        int replaced = 0;
        if (!FileReplaceWithTemporary(temps[i].c_str(), targets[i], &replaced))
        {
            ReportWriteResult(FILE_CANNOT_WRITE, targets[i]);
            ok = 0;
        }
        if (replaced)
            temps[i].clear();
    }
    for (const std::string& temp : temps)
        if (!temp.empty())
            FileDelete(temp.c_str());
    return ok;
}
