// The LRG writer: every finished tile row is reduced 2 x 2 into the next level, and a tile goes to
// the file as soon as the coarser tile it feeds is complete, so that only a band of tile rows
// of each level is ever held.
#include "kiln/formats/lrg_internal.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/file_identity.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/state_stack.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
}

// --- the pyramid -----------------------------------------------------------------------------

CLrgPyramid::~CLrgPyramid()
{
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
        if (m_owned[i])
            delete m_levels[i];
}

int CLrgPyramid::Build(CTiledImage* level0, bool ownLevel0, bool releaseLevel0, int levels,
                       int channelCount, int colorMode, const CLrgHeader& layout)
{
    m_layout = layout;
    m_levels[0] = level0;
    m_owned[0] = ownLevel0;
    m_release[0] = ownLevel0 || releaseLevel0;
    m_levelCount = 1;
    CColor white = MakeWhiteColor(colorMode);
    for (int i = 1; i < levels; ++i)
    {
        auto* level = new CTiledImage(layout.m_levelWidths[i], layout.m_levelHeights[i],
                                      channelCount, colorMode, white, 1);
        if (!level)
            return 0;
        m_levels[i] = level;
        m_owned[i] = true;
        m_release[i] = true;
        m_levelCount = i + 1;
        if (!level->IsValid() || !level->AllocReductionCounts())
            return 0;
    }
    try
    {
        m_written.resize(static_cast<std::size_t>(levels));
        m_writtenInRow.resize(static_cast<std::size_t>(levels));
        for (int i = 0; i < levels; ++i)
        {
            m_written[i].assign(static_cast<std::size_t>(LrgTilePositions(
                                    layout.m_levelWidths[i], layout.m_levelHeights[i])),
                                0);
            m_writtenInRow[i].assign(static_cast<std::size_t>(m_levels[i]->GetTileRows()), 0);
        }
    }
    catch (...)
    {
        return 0;
    }
    return 1;
}

int CLrgPyramid::UpdateTile(CIntPoint tile, int level, IProgress* progress)
{
    if (level == 0 && m_updater)
        return m_updater->UpdateTile(tile, 0, progress);
    return 1;
}

std::int64_t CLrgPyramid::GetTableEntryOffset(int level, int column, int row) const
{
    return m_layout.m_tableOffsets[level] +
           8 * (static_cast<std::int64_t>(row) * m_levels[level]->GetTileColumns() + column);
}

void CLrgPyramid::NoteWritten(int level, int column, int row, std::int64_t offset)
{
    CTiledImage* image = m_levels[level];
    std::int64_t& entry =
        m_written[level][static_cast<std::size_t>(row) * image->GetTileColumns() + column];
    bool first = entry == 0;
    entry = offset;
    if (first && ++m_writtenInRow[level][row] == image->GetTileColumns() && m_release[level])
        image->ReleaseTileRow(row);
}

std::int64_t CLrgPyramid::GetWrittenOffset(int level, int column, int row) const
{
    return m_written[level]
                    [static_cast<std::size_t>(row) * m_levels[level]->GetTileColumns() + column];
}

// --- one tile --------------------------------------------------------------------------------

namespace
{

int WriteInt64At(int file, std::int64_t value, std::int64_t position)
{
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    return FileWriteAt(file, bytes, 8, static_cast<long>(position));
}

} // namespace

int WriteLrgTile(ILevelOwner* owner, int file, int levelIndex, int column, int row, int packFlag)
{
    if (!owner || levelIndex < 0 || levelIndex >= owner->GetLevelCount())
        return 0;
    CTiledImage* level = owner->GetLevel(levelIndex);
    CTileStateStack* stack = level->GetTileStack(column, row);
    if (!stack)
        return 0;
    CTileChannelSet* state = stack->GetState(0);
    if (!state || !state->EnsureAllPlanes())
        return 0;
    long position = 0;
    if (!FileTell(file, &position) || !state->WritePlanes(file, packFlag))
        return 0;
    long end = 0;
    if (!FileTell(file, &end))
        return 0;
    auto* pyramid = dynamic_cast<CLrgPyramid*>(owner);
    std::int64_t entry = 0;
    if (pyramid)
        entry = pyramid->GetTableEntryOffset(levelIndex, column, row);
    else
    {
        // Any other owner: the tables follow the header in level order, as the format lays out.
        entry = LRG_HEADER_BYTES;
        for (int i = 0; i < levelIndex; ++i)
            entry += 8 * owner->GetLevel(i)->GetTileCount();
        entry += 8 * (static_cast<std::int64_t>(row) * level->GetTileColumns() + column);
        if (std::int64_t* offsets = level->GetFileTileRow(row))
            offsets[column] = position;
    }
    if (!WriteInt64At(file, position, entry) || !FileSeek(file, end, SEEK_FROM_START))
        return 0;
    StepProgress();
    if (pyramid)
        pyramid->NoteWritten(levelIndex, column, row, position);
    return 1;
}

// --- header and tables -----------------------------------------------------------------------

namespace
{

int WriteZeros(int file, std::int64_t count)
{
    static const std::uint8_t zeros[16384] = {};
    while (count > 0)
    {
        long n = count > static_cast<std::int64_t>(sizeof zeros) ? static_cast<long>(sizeof zeros)
                                                                 : static_cast<long>(count);
        if (!FileWrite(file, zeros, n))
            return 0;
        count -= n;
    }
    return 1;
}

int WriteHeaderBytes(int file, const CLrgHeader& header)
{
    std::uint8_t bytes[LRG_HEADER_BYTES];
    EncodeLrgHeader(header, bytes);
    return FileWriteAt(file, bytes, LRG_HEADER_BYTES, 0);
}

CLrgHeader MakeHeader(int width, int height, int levels, int resolutionUnit, double resolution,
                      const CLrgChannelRecord& channels)
{
    CLrgHeader h;
    h.m_width = width;
    h.m_height = height;
    h.m_levelCount = levels;
    h.m_colorMode = channels.GetColorMode();
    h.m_channelCount = channels.GetChannelCount();
    h.m_resolutionUnit = resolutionUnit == RES_PER_CM ? RES_PER_CM : RES_PER_INCH;
    h.m_resolution = resolution > 0.0 && resolution <= 1.0e6 ? resolution : 72.0;
    StoreChannelRecord(channels, &h);
    return h;
}

} // namespace

int WriteLrgHeader(CObjectLayer* image, int handle, int levels, int resolutionUnit,
                   double resolution, const CLrgChannelRecord& channels, long* pathFieldOffset)
{
    if (!image || !channels.IsValid())
        return 0;
    CLrgHeader h = MakeHeader(image->GetLevel0Width(), image->GetLevel0Height(), levels,
                              resolutionUnit, resolution, channels);
    if (!LayOutLrgHeader(&h) || !WriteHeaderBytes(handle, h))
        return 0;
    if (pathFieldOffset)
        *pathFieldOffset = LRG_PATH_BLOCK_FIELD;
    return 1;
}

int WriteLrgTileTable(int width, int height, int levels, int handle)
{
    CLrgHeader h;
    h.m_width = width;
    h.m_height = height;
    h.m_levelCount = levels;
    if (!LayOutLrgHeader(&h))
        return 0;
    std::int64_t positions = 0;
    for (int i = 0; i < levels; ++i)
        positions += LrgTilePositions(h.m_levelWidths[i], h.m_levelHeights[i]);
    return FileSeek(handle, LRG_HEADER_BYTES, SEEK_FROM_START) && WriteZeros(handle, 8 * positions);
}

// --- the writer ------------------------------------------------------------------------------

CLrgWriter::~CLrgWriter()
{
    Abandon();
}

int CLrgWriter::Begin(const char* path, CTiledImage* level0, bool ownLevel0, bool releaseLevel0,
                      int levels, const CLrgChannelRecord& channels, int resolutionUnit,
                      double resolution, int loadFlag, const CColorTable* colorTable)
{
    if (!path || std::strlen(path) >= sizeof m_path || !level0 || !channels.IsValid())
    {
        if (ownLevel0)
            delete level0;
        return FILE_CANNOT_WRITE;
    }
    std::strcpy(m_path, path);
    m_channelCount = channels.GetChannelCount();
    m_colorMode = channels.GetColorMode();
    m_header = MakeHeader(level0->GetWidth(), level0->GetHeight(), levels, resolutionUnit,
                          resolution, channels);
    m_header.m_packFlag = m_packFlag;
    m_header.m_writerFlag = loadFlag;
    m_header.m_hasColorTable = colorTable ? 1 : 0;
    if (!LayOutLrgHeader(&m_header))
    {
        if (ownLevel0)
            delete level0;
        return FILE_CANNOT_WRITE;
    }
    if (!m_pyramid.Build(level0, ownLevel0, releaseLevel0, levels, m_channelCount, m_colorMode,
                         m_header))
        return FILE_OUT_OF_MEMORY;
    std::string temporary;
    if (!MakeTempPathBeside(&temporary, path))
        return FILE_CANNOT_OPEN;
    if (temporary.size() >= sizeof m_tempPath)
    {
        FileDelete(temporary.c_str());
        return FILE_CANNOT_OPEN;
    }
    std::strcpy(m_tempPath, temporary.c_str());
    if (!FileOpen(&m_file, m_tempPath, OPEN_UPDATE))
    {
        FileDelete(m_tempPath);
        m_tempPath[0] = 0;
        m_file = NO_FILE;
        return FILE_CANNOT_OPEN;
    }
    if (!WriteHeaderBytes(m_file, m_header) ||
        !WriteLrgTileTable(m_header.m_width, m_header.m_height, levels, m_file))
        return FILE_CANNOT_WRITE;
    if (colorTable)
    {
        std::uint8_t colors[LRG_COLOR_TABLE_BYTES];
        for (int i = 0; i < 256; ++i)
            std::memcpy(colors + 3 * i, colorTable->GetEntry(i), 3);
        if (!FileWrite(m_file, colors, LRG_COLOR_TABLE_BYTES))
            return FILE_CANNOT_WRITE;
    }
    return FILE_OK;
}

int CLrgWriter::ReduceInto(int level, int finerRow)
{
    if (level >= m_pyramid.GetLevelCount())
        return FILE_OK;
    CTiledImage* finer = m_pyramid.GetLevel(level - 1);
    CTiledImage* coarse = m_pyramid.GetLevel(level);
    int row = finerRow / 2;
    // A coarser row is complete once both its finer rows are, or the finer level has no more.
    if ((finerRow % 2 == 0 && finerRow != finer->GetTileRows() - 1) || row >= coarse->GetTileRows())
        return FILE_OK;
    CReductionSink sink{&m_pyramid, level, m_file, m_packFlag};
    for (int c = 0; c < m_channelCount; ++c)
        if (!coarse->ReduceRowFrom(finer, row, c, m_channelCount, m_colorMode, &sink, 1))
            return FILE_CANNOT_WRITE;
    return ReduceInto(level + 1, row);
}

int CLrgWriter::FinishTileRow(int row)
{
    if (m_file == NO_FILE)
        return FILE_CANNOT_WRITE;
    CTiledImage* level0 = m_pyramid.GetLevel(0);
    if (m_pyramid.m_updater)
        for (int c = 0; c < level0->GetTileColumns(); ++c)
            if (!m_pyramid.UpdateTile(CIntPoint(c, row), 0, nullptr))
                return FILE_CANNOT_READ;
    if (m_pyramid.GetLevelCount() == 1)
    {
        for (int c = 0; c < level0->GetTileColumns(); ++c)
            if (!WriteLrgTile(&m_pyramid, m_file, 0, c, row, m_packFlag))
                return FILE_CANNOT_WRITE;
        return FILE_OK;
    }
    return ReduceInto(1, row);
}

int CLrgWriter::Finish()
{
    if (m_file == NO_FILE)
        return FILE_CANNOT_WRITE;
    // Levels whose size halves to fewer tiles leave their last column or row untaken.
    for (int i = 0; i < m_pyramid.GetLevelCount(); ++i)
    {
        CTiledImage* level = m_pyramid.GetLevel(i);
        for (int r = 0; r < level->GetTileRows(); ++r)
            for (int c = 0; c < level->GetTileColumns(); ++c)
                if (m_pyramid.GetWrittenOffset(i, c, r) == 0)
                {
                    if (i == 0 && m_pyramid.m_updater &&
                        !m_pyramid.UpdateTile(CIntPoint(c, r), 0, nullptr))
                        return FILE_CANNOT_READ;
                    if (!WriteLrgTile(&m_pyramid, m_file, i, c, r, m_packFlag))
                        return FILE_CANNOT_WRITE;
                }
    }
    if (!WritePathBlock())
        return FILE_CANNOT_WRITE;
    int file = m_file;
    m_file = NO_FILE;
    if (!FileClose(file))
        return FILE_CANNOT_WRITE;
    int replaced = 0;
    const int done = FileReplaceWithTemporary(m_tempPath, m_path, &replaced);
    if (replaced)
        m_tempPath[0] = 0;
    return done ? FILE_OK : FILE_CANNOT_WRITE;
}

int CLrgWriter::WritePathBlock()
{
    if (!m_paths || m_paths->GetCount() == 0)
        return 1;
    std::int64_t start = 0;
    std::int64_t end = 0;
    // Paths are kept in image pixels, as in ".pth" files and PXD documents, so that a path read
    // back equals the one written.
    if (!FileSeek(m_file, 0, SEEK_FROM_END) || !FileTell(m_file, &start) ||
        !m_paths->Write(m_file, PATH_RECORD_RESOLUTION) || !FileTell(m_file, &end))
        return 0;
    m_header.m_pathBlockOffset = start;
    m_header.m_pathBlockLength = end - start;
    return WriteHeaderBytes(m_file, m_header);
}

void CLrgWriter::Abandon()
{
    if (m_file != NO_FILE)
    {
        FileClose(m_file);
        m_file = NO_FILE;
    }
    if (m_tempPath[0])
    {
        FileDelete(m_tempPath);
        m_tempPath[0] = 0;
    }
}

// --- an object -------------------------------------------------------------------------------

int WriteLrgObject(const char* path, int loadFlag, int resolutionUnit, double resolution,
                   const CColorTable* colorTable, int* cancelled, CObjectLayer* object)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!object || !object->IsValid())
        return 0;
    CTiledImage* level0 = object->GetLevel0();
    CTileStateStack* stack = level0->FindMostAdvancedTile(nullptr, nullptr);
    if (!stack || !stack->GetState(0))
        return 0;
    CLrgChannelRecord channels(stack->GetChannelCount(0), stack->GetColorMode(0));
    if (!channels.IsValid())
        return 0;
    channels.TakeFromChannelSet(*stack->GetState(0));
    CLrgWriter writer;
    // A Kiln-mode object makes its tiles again from its sources, so written rows may go.
    if (writer.Begin(path, level0, false, object->IsKilnMode() != 0, LRG_MAX_LEVELS, channels,
                     resolutionUnit, resolution, loadFlag,
                     channels.GetColorMode() == COLOR_MODE_INDEXED ? colorTable : nullptr) !=
        FILE_OK)
        return 0;
    writer.GetPyramid().m_updater = object;
    BeginProgress(IDS_WRITING_FILE, static_cast<int>(object->GetTotalTileCount()), 0);
    int result = FILE_OK;
    for (int r = 0; r < level0->GetTileRows() && result == FILE_OK; ++r)
    {
        result = writer.FinishTileRow(r);
        if (result == FILE_OK && PollUserCancel())
            *cancelled = 1;
        if (*cancelled)
            result = FILE_CANCELLED;
    }
    if (result == FILE_OK)
        result = writer.Finish();
    EndProgress();
    if (result != FILE_OK)
        writer.Abandon();
    return result == FILE_OK;
}

// --- any row source --------------------------------------------------------------------------

int WriteLrgFromRows(const char* path, const CImageHeader& header, IImageSource* source,
                     int loadFlag, int* cancelled)
{
    int localCancel = 0;
    if (!cancelled)
        cancelled = &localCancel;
    *cancelled = 0;
    if (!source || header.m_width < 1 || header.m_height < 1 || header.m_width > MAX_IMAGE_SIDE ||
        header.m_height > MAX_IMAGE_SIDE || header.m_colorMode < 0 ||
        header.m_colorMode >= COLOR_MODE_COUNT || header.m_planes < 1 ||
        header.m_planes > MAX_IMAGE_PLANES ||
        header.m_planes < GetModeChannelCount(header.m_colorMode))
        return FILE_CANNOT_WRITE;
    CLrgChannelRecord channels(header.m_planes, header.m_colorMode);
    channels.MarkAlphaOf(header);
    std::vector<std::uint8_t> row;
    try
    {
        row.resize(static_cast<std::size_t>(header.m_width));
    }
    catch (...)
    {
        return FILE_OUT_OF_MEMORY;
    }
    auto* level = new CTiledImage(header.m_width, header.m_height, header.m_planes,
                                  header.m_colorMode, MakeWhiteColor(header.m_colorMode), 1);
    if (!level || !level->IsValid() || !channels.IsValid())
    {
        delete level;
        return FILE_OUT_OF_MEMORY;
    }
    CLrgWriter writer;
    int result =
        writer.Begin(path, level, true, true, LRG_MAX_LEVELS, channels, header.m_resolutionUnit,
                     header.m_resolution, loadFlag,
                     header.m_colorMode == COLOR_MODE_INDEXED ? header.m_colorTable : nullptr);
    for (int r = 0; r < level->GetTileRows() && result == FILE_OK; ++r)
    {
        int top = r * TILE_SIZE;
        int bottom = top + TILE_SIZE < header.m_height ? top + TILE_SIZE : header.m_height;
        for (int y = top; y < bottom && result == FILE_OK; ++y)
            for (int c = 0; c < header.m_planes && result == FILE_OK; ++c)
            {
                result = source->GetRow(y, c, row.data());
                if (result == FILE_OK && !level->PutRow(y, c, row.data()))
                    result = FILE_OUT_OF_MEMORY;
            }
        if (result == FILE_OK)
            result = writer.FinishTileRow(r);
        if (result == FILE_OK && source->IsCancelled())
        {
            *cancelled = 1;
            result = FILE_CANCELLED;
        }
    }
    if (result == FILE_OK)
        result = writer.Finish();
    if (result != FILE_OK)
        writer.Abandon();
    return result;
}
