// Shared by the LRG writer and reader; not for other folders.
#pragma once

#include "kiln/formats/lrg_file.h"
#include "kiln/tiles/tile_services.h"

#include <cstdint>
#include <vector>

class CColorTable;
class CPathCollection;

void StoreChannelRecord(const CLrgChannelRecord& record, CLrgHeader* header);
// A new record from the header's channel fields; null when memory is short.
CLrgChannelRecord* MakeChannelRecord(const CLrgHeader& header);

// The levels an LRG file is written from: level 0 is given (an object's, or one the writer owns
// while a reader fills it), the coarser levels are the writer's own and live only while it
// writes. It keeps each level's table of written tile offsets, so that a tile that no coarser
// tile takes in is still written at the end, and lets a written tile row go as soon as no
// reduction needs it.
class CLrgPyramid final : public ILevelOwner
{
public:
    CLrgPyramid() = default;
    ~CLrgPyramid();
    CLrgPyramid(const CLrgPyramid&) = delete;
    CLrgPyramid& operator=(const CLrgPyramid&) = delete;

    // level0 is borrowed unless ownLevel0 is set; releaseLevel0 lets written rows of level 0 go
    // (their tiles can be made again from the level's sources).
    int Build(CTiledImage* level0, bool ownLevel0, bool releaseLevel0, int levels, int channelCount,
              int colorMode, const CLrgHeader& layout);

    int UpdateTile(CIntPoint tile, int level, IProgress* progress) override;
    CTiledImage* GetLevel(int i) const override { return m_levels[i]; }
    int GetLevelCount() const override { return m_levelCount; }

    // Where tile (column, row) of a level is written, and that it was.
    std::int64_t GetTableEntryOffset(int level, int column, int row) const;
    void NoteWritten(int level, int column, int row, std::int64_t offset);
    std::int64_t GetWrittenOffset(int level, int column, int row) const;

    // The object whose tiles level 0 is brought up to date through before it is reduced.
    ILevelOwner* m_updater = nullptr;

private:
    CTiledImage* m_levels[LRG_MAX_LEVELS] = {};
    bool m_owned[LRG_MAX_LEVELS] = {};
    bool m_release[LRG_MAX_LEVELS] = {};
    int m_levelCount = 0;
    CLrgHeader m_layout;
    std::vector<std::vector<std::int64_t>> m_written;
    std::vector<std::vector<int>> m_writtenInRow;
};

// Writes one LRG file from a pyramid: the header and zeroed tables first, then each finished
// tile row of level 0 reduced through the levels, the tiles that are left at the end, and the
// file renamed into place.
class CLrgWriter
{
public:
    CLrgWriter() = default;
    ~CLrgWriter();
    CLrgWriter(const CLrgWriter&) = delete;
    CLrgWriter& operator=(const CLrgWriter&) = delete;

    // FILE_OK or a result code.
    int Begin(const char* path, CTiledImage* level0, bool ownLevel0, bool releaseLevel0, int levels,
              const CLrgChannelRecord& channels, int resolutionUnit, double resolution,
              int loadFlag, const CColorTable* colorTable);
    // Every row of level-0 tile row `row` holds its pixels now.
    int FinishTileRow(int row);
    // Writes what is left, the header again, and renames the file into place.
    int Finish();
    // Deletes the unfinished file.
    void Abandon();
    // A collection with paths goes behind the tiles as the path block; the caller keeps it.
    void SetPathBlock(const CPathCollection* paths) { m_paths = paths; }

    CLrgPyramid& GetPyramid() { return m_pyramid; }
    int GetChannelCount() const { return m_channelCount; }

private:
    int ReduceInto(int level, int finerRow);
    int WritePathBlock();

    CLrgPyramid m_pyramid;
    CLrgHeader m_header;
    int m_file = -1;
    int m_channelCount = 0;
    int m_colorMode = 0;
    int m_packFlag = 1;
    const CPathCollection* m_paths = nullptr;
    char m_path[4096] = {};
    char m_tempPath[4096] = {};
};
