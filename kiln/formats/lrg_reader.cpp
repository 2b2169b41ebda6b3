// The LRG reader: a file is opened in place, its tables checked against the file, and each tile
// read on first use through the level's file tile source; the conversion of any image file to
// LRG through a reader; the release of rendered rows while a file is written.
#include "kiln/formats/lrg_internal.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/file_identity.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// The table of one level: every entry must name a place behind the tables inside the file.
int ReadLevelTable(int file, const CLrgHeader& h, int level, std::int64_t tablesEnd,
                   std::int64_t fileLength, CTiledImage* image)
{
    int columns = image->GetTileColumns();
    int rows = image->GetTileRows();
    if (!image->AllocFileTileTable())
        return FILE_OUT_OF_MEMORY;
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(columns) * 8);
    }
    catch (...)
    {
        return FILE_OUT_OF_MEMORY;
    }
    for (int r = 0; r < rows; ++r)
    {
        std::int64_t at = h.m_tableOffsets[level] + 8 * static_cast<std::int64_t>(r) * columns;
        if (!FileReadAt(file, bytes.data(), static_cast<long>(bytes.size()), static_cast<long>(at)))
            return FILE_CANNOT_READ;
        std::int64_t* entries = image->GetFileTileRow(r);
        for (int c = 0; c < columns; ++c)
        {
            std::uint64_t v = 0;
            for (int i = 7; i >= 0; --i)
                v = (v << 8) | bytes[static_cast<std::size_t>(c) * 8 + static_cast<std::size_t>(i)];
            auto offset = static_cast<std::int64_t>(v);
            // Even the shortest tile (solid records) needs two bytes a channel.
            if (offset < tablesEnd || offset > fileLength - 2 * h.m_channelCount)
                return FILE_CORRUPTED;
            entries[c] = offset;
        }
    }
    return FILE_OK;
}

// The path block as the writer left it: coordinates in image pixels, the record's resolution
// 72. A collection that does not end inside the block is damage.
int ReadPathBlock(int file, const CLrgHeader& h, CPathCollection* paths)
{
    paths->Clear();
    if (h.m_pathBlockOffset == 0)
        return FILE_OK;
    std::int64_t end = 0;
    if (!FileSeek(file, h.m_pathBlockOffset, SEEK_FROM_START) ||
        !paths->Read(file, PATH_RECORD_RESOLUTION) || !FileTell(file, &end) ||
        end > h.m_pathBlockOffset + h.m_pathBlockLength)
    {
        paths->Clear();
        return FILE_CORRUPTED;
    }
    return FILE_OK;
}

} // namespace

CObjectLayer* OpenLrgFile(const char* path, int undoDepth, int kilnMode, CLrgOpenInfo* info,
                          CPathCollection* paths)
{
    CLrgOpenInfo local;
    if (!info)
        info = &local;
    *info = CLrgOpenInfo();
    COpenFileRegistry* registry = GetOpenFileRegistry();
    int handle = NO_FILE;
    if (!registry || !path || !registry->Open(&handle, path))
    {
        info->m_result = FILE_CANNOT_OPEN;
        return nullptr;
    }
    auto fail = [&](int result, CObjectLayer* object) -> CObjectLayer*
    {
        info->m_result = result;
        delete object;
        registry->Release(handle);
        return nullptr;
    };
    long length = 0;
    std::uint8_t bytes[LRG_HEADER_BYTES];
    if (!FileGetLength(handle, &length))
        return fail(FILE_CANNOT_READ, nullptr);
    if (length < LRG_HEADER_BYTES)
        return fail(length >= LRG_SIGNATURE_BYTES ? FILE_CORRUPTED : FILE_INVALID_FORMAT, nullptr);
    if (!FileReadAt(handle, bytes, LRG_HEADER_BYTES, 0))
        return fail(FILE_CANNOT_READ, nullptr);
    CLrgHeader h;
    int result = DecodeLrgHeader(bytes, length, &h);
    if (result != FILE_OK)
        return fail(result, nullptr);
    std::int64_t tablesEnd = LrgDataStart(h);
    CColorTable* table = nullptr;
    if (h.m_hasColorTable)
    {
        std::uint8_t colors[LRG_COLOR_TABLE_BYTES];
        if (!FileReadAt(handle, colors, LRG_COLOR_TABLE_BYTES,
                        static_cast<long>(tablesEnd - LRG_COLOR_TABLE_BYTES)))
            return fail(FILE_CANNOT_READ, nullptr);
        table = new CColorTable;
        if (!table)
            return fail(FILE_OUT_OF_MEMORY, nullptr);
        for (int i = 0; i < 256; ++i)
            table->SetEntry(i, colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]);
    }
    // The table goes with the object, or with a failure.
    std::unique_ptr<CColorTable> keptTable(table);

    auto* object =
        new CObjectLayer(h.m_width, h.m_height, h.m_colorMode, MakeWhiteColor(h.m_colorMode),
                         h.m_channelCount, undoDepth < 1 ? 1 : undoDepth, kilnMode ? 1 : 0);
    if (!object || !object->IsValid())
        return fail(FILE_OUT_OF_MEMORY, object);
    int levels =
        object->GetLevelCount() < h.m_levelCount ? object->GetLevelCount() : h.m_levelCount;
    for (int i = 0; i < levels; ++i)
    {
        result = ReadLevelTable(handle, h, i, tablesEnd, length, object->GetLevel(i));
        if (result != FILE_OK)
            return fail(result, object);
    }
    CLrgChannelRecord* record = MakeChannelRecord(h);
    if (!record)
        return fail(FILE_OUT_OF_MEMORY, object);
    object->SetLrgChannels(record);
    // The object takes a use of its own; ours goes at the end.
    object->AttachSourceFile(path);
    if (object->GetOpenFileId() != handle)
        return fail(FILE_CANNOT_OPEN, object);
    // A file of the full-size level alone gives a Kiln-mode object its coarser levels by reduction.
    if (levels < object->GetLevelCount())
    {
        int cancelled = 0;
        if (!object->BuildReducedLevels(0, &cancelled, nullptr))
            return fail(FILE_CORRUPTED, object);
    }
    // The first tile is read now, so that a file damaged in its records fails here and not
    // later in the middle of a view.
    if (!object->GetLevel0()->GetTileStack(0, 0))
        return fail(FILE_CORRUPTED, object);
    if (paths && (result = ReadPathBlock(handle, h, paths)) != FILE_OK)
        return fail(result, object);
    registry->Release(handle);
    info->m_colorMode = h.m_colorMode;
    info->m_resolution = h.m_resolution;
    info->m_resolutionUnit = h.m_resolutionUnit;
    info->m_result = FILE_OK;
    info->m_colorTable = keptTable.release();
    return object;
}

// --- the file tile source of the levels --------------------------------------------------------

namespace
{

class CLrgLevelFileSource final : public ILevelFileSource
{
public:
    int GetChannelCount(CLrgChannelRecord* record) override
    {
        return record ? record->GetChannelCount() : 0;
    }
    int GetColorMode(CLrgChannelRecord* record) override
    {
        return record ? record->GetColorMode() : 0;
    }
    void ApplyChannelRecord(CLrgChannelRecord* record, CTileChannelSet* set) override
    {
        if (record)
            record->ApplyToChannelSet(set);
    }
    void DeleteChannelRecord(CLrgChannelRecord* record) override
    {
        CLrgChannelRecord::Delete(record, 1);
    }
    int WriteTile(ILevelOwner* owner, int file, int levelIndex, int column, int row,
                  int planeFlag) override
    {
        return WriteLrgTile(owner, file, levelIndex, column, row, planeFlag);
    }
};

class CRenderedRowRelease final : public IRenderedRowRelease
{
public:
    void ReleaseRenderedObjectRows(CObjectLayer* object, int y, int level) override
    {
        ::ReleaseRenderedObjectRows(object, y, level);
    }
};

} // namespace

ILevelFileSource& GetLrgLevelFileSource()
{
    static CLrgLevelFileSource source;
    return source;
}

IRenderedRowRelease& GetRenderedRowRelease()
{
    static CRenderedRowRelease release;
    return release;
}

void ReleaseRenderedObjectRows(CObjectLayer* object, int y, int level)
{
    if (!object || !object->IsKilnMode() || level < 0 || level >= object->GetLevelCount())
        return;
    CIntRect bounds = object->GetBoundsAtLevel(level);
    if (y >= bounds.bottom)
    {
        object->DiscardLevelTiles(level);
        return;
    }
    if (y < bounds.top)
        return;
    CTiledImage* image = object->GetLevel(level);
    int rendered = object->GetHistoryStep() + 1;
    // Whole tile rows go, and only those every tile of which is rendered: a released row is
    // made again from the object's sources, which a half-rendered row would lose work to.
    for (int r = 0; r < image->GetTileRows() && r * TILE_SIZE <= y - bounds.top; ++r)
    {
        bool done = true;
        bool any = false;
        for (int c = 0; c < image->GetTileColumns() && done; ++c)
        {
            if (!image->HasTile(c, r))
                continue;
            any = true;
            done = image->GetTileStampAt(c, r) == rendered;
        }
        if (any && done)
            image->ReleaseTileRow(r);
    }
}

// --- any image file to LRG -------------------------------------------------------------------

namespace
{

// Takes the reader's rows into a level of its own and hands every finished tile row to the LRG
// writer, so that one band of tile rows is held at a time.
class CLrgConversionSink final : public IImageSink
{
public:
    CLrgConversionSink(const char* destination, int loadFlag, int* cancelled)
        : m_destination(destination), m_loadFlag(loadFlag), m_cancelled(cancelled)
    {
    }

    int BeginImage(const CImageHeader& header) override
    {
        if (m_level)
            return FILE_CORRUPTED;
        if (header.m_width < 1 || header.m_height < 1 || header.m_width > MAX_IMAGE_SIDE ||
            header.m_height > MAX_IMAGE_SIDE || header.m_colorMode < 0 ||
            header.m_colorMode >= COLOR_MODE_COUNT || header.m_planes < 1 ||
            header.m_planes > MAX_IMAGE_PLANES ||
            header.m_planes < GetModeChannelCount(header.m_colorMode))
            return FILE_CORRUPTED;
        m_width = header.m_width;
        m_height = header.m_height;
        m_planes = header.m_planes;
        CLrgChannelRecord channels(m_planes, header.m_colorMode);
        if (!channels.IsValid())
            return FILE_OUT_OF_MEMORY;
        channels.MarkAlphaOf(header);
        try
        {
            m_delivered.assign(static_cast<std::size_t>(TilesForPixels(m_height)), 0);
        }
        catch (...)
        {
            return FILE_OUT_OF_MEMORY;
        }
        auto* level = new CTiledImage(m_width, m_height, m_planes, header.m_colorMode,
                                      MakeWhiteColor(header.m_colorMode), 1);
        if (!level || !level->IsValid())
        {
            delete level;
            return FILE_OUT_OF_MEMORY;
        }
        // The writer owns the level from here on, whatever Begin answers.
        m_level = level;
        int result = m_writer.Begin(m_destination, level, true, true, LRG_MAX_LEVELS, channels,
                                    header.m_resolutionUnit, header.m_resolution, m_loadFlag,
                                    header.m_colorMode == COLOR_MODE_INDEXED ? header.m_colorTable
                                                                             : nullptr);
        if (result != FILE_OK)
            m_level = nullptr;
        return result;
    }

    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        if (!m_level || row < 0 || row >= m_height || channel < 0 || channel >= m_planes)
            return FILE_CORRUPTED;
        if (!m_level->PutRow(row, channel, bytes))
            return FILE_OUT_OF_MEMORY;
        return Delivered(row);
    }

    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        if (!m_level || row < 0 || row >= m_height || channel < 0 || channel >= m_planes ||
            pass < 1 || pass > 7)
            return FILE_CORRUPTED;
        // Interlaced rows come back in later passes: the reduction waits for the end.
        m_interlaced = true;
        return m_level->PutRowInterlaced(row, channel, bytes, pass) ? FILE_OK : FILE_OUT_OF_MEMORY;
    }

    bool IsCancelled() override
    {
        if (!*m_cancelled && PollUserCancel())
            *m_cancelled = 1;
        return *m_cancelled != 0;
    }

    int Finish()
    {
        if (!m_level)
            return FILE_CORRUPTED;
        int result = FILE_OK;
        // Rows a reader left out stay in their fill colour.
        for (int r = m_interlaced ? 0 : m_nextRow; r < m_level->GetTileRows() && result == FILE_OK;
             ++r)
            result = m_writer.FinishTileRow(r);
        return result == FILE_OK ? m_writer.Finish() : result;
    }

    void Abandon() { m_writer.Abandon(); }

private:
    int RowsInTileRow(int r) const
    {
        int top = r * TILE_SIZE;
        return m_height - top < TILE_SIZE ? m_height - top : TILE_SIZE;
    }

    int Delivered(int row)
    {
        if (m_interlaced)
            return FILE_OK;
        int r = row / TILE_SIZE;
        ++m_delivered[static_cast<std::size_t>(r)];
        // Reductions go top down: a bottom-up reader's rows wait until the top rows are in.
        int rows = static_cast<int>(m_delivered.size());
        while (m_nextRow < rows && m_delivered[static_cast<std::size_t>(m_nextRow)] >=
                                       RowsInTileRow(m_nextRow) * m_planes)
        {
            int result = m_writer.FinishTileRow(m_nextRow++);
            if (result != FILE_OK)
                return result;
        }
        return FILE_OK;
    }

    const char* m_destination;
    int m_loadFlag;
    int* m_cancelled;
    CTiledImage* m_level = nullptr; // the writer's once it began
    CLrgWriter m_writer;
    std::vector<int> m_delivered;
    int m_nextRow = 0;
    bool m_interlaced = false;
    int m_width = 0;
    int m_height = 0;
    int m_planes = 0;
};

} // namespace

int ConvertImageFileToLrg(const char* source, int format, int photoCdResolution,
                          const char* destination, int loadFlag, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!source || !destination)
        return FILE_CANNOT_OPEN;
    if (IsSameFile(source, destination))
        return FILE_CANNOT_WRITE;
    CLrgConversionSink sink(destination, loadFlag, cancelled);
    int result = ReadImageFile(format, source, &sink, photoCdResolution);
    if (result == FILE_OK && *cancelled)
        result = FILE_CANCELLED;
    if (result == FILE_OK)
        result = sink.Finish();
    if (result != FILE_OK)
        sink.Abandon();
    return result;
}
