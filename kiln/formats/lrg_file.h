// The LRG large-image format (LRG-FORMAT.md beside this file): the header and its channel record,
// the writer that reduces every finished tile row into the next level while it writes, and the
// reader that opens a file in place so that each tile is read on first use.
#pragma once

#include "kiln/formats/image_rows.h"

#include <cstdint>

class CColor;
class CColorTable;
class CObjectLayer;
class CPathCollection;
class CTileChannelSet;
class CTiledImage;
class ILevelFileSource;
class ILevelOwner;
class IRenderedRowRelease;

constexpr int LRG_HEADER_BYTES = 512;
constexpr int LRG_VERSION = 1;
constexpr int LRG_SIGNATURE_BYTES = 18;
constexpr int LRG_MAX_LEVELS = 7;
constexpr int LRG_TILE_SIDE = 128;
// Offsets of the header fields the writer patches.
constexpr long LRG_PATH_BLOCK_FIELD = 62;
constexpr long LRG_CHECK_FIELD = 508;

// The channel description of an LRG file: its channel count and colour mode, the six channel bit
// words and each channel's display colour and flag byte.
class CLrgChannelRecord
{
public:
    // The description a new tile of that many channels in that mode starts with.
    CLrgChannelRecord(int channelCount, int colorMode);
    ~CLrgChannelRecord();
    CLrgChannelRecord(const CLrgChannelRecord&) = delete;
    CLrgChannelRecord& operator=(const CLrgChannelRecord&) = delete;

    bool IsValid() const { return m_colors && m_flags; }
    int GetChannelCount() const { return m_channelCount; }
    int GetColorMode() const { return m_colorMode; }
    // Takes the bits, colours and flags of a tile's channel set with the same channel count.
    void TakeFromChannelSet(const CTileChannelSet& set);
    void ApplyToChannelSet(CTileChannelSet* set) const;
    // Runs the destructor, and frees the record's block when bit 0 of flags is set.
    static void Delete(CLrgChannelRecord* record, int flags);
    // A read image's alpha (CImageHeader::m_alpha) becomes the transparency of every tile.
    void MarkAlphaOf(const CImageHeader& header);

    int m_channelCount;
    int m_colorMode;
    std::uint32_t m_bits[6];
    CColor* m_colors;
    std::uint8_t* m_flags;
};

// Everything the header holds, decoded.
struct CLrgHeader
{
    int m_version = LRG_VERSION;
    int m_levelCount = LRG_MAX_LEVELS;
    int m_width = 0;
    int m_height = 0;
    int m_colorMode = 0;
    int m_channelCount = 0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    double m_resolution = 72.0;
    int m_packFlag = 1;
    int m_writerFlag = 0;
    std::int64_t m_pathBlockOffset = 0;
    std::int64_t m_pathBlockLength = 0;
    std::int64_t m_tableOffsets[LRG_MAX_LEVELS] = {};
    int m_levelWidths[LRG_MAX_LEVELS] = {};
    int m_levelHeights[LRG_MAX_LEVELS] = {};
    std::uint32_t m_channelBits[6] = {};
    std::uint16_t m_channelColors[32][4] = {};
    std::uint8_t m_channelFlags[32] = {};
    // An indexed image's 256 colours follow the tables.
    int m_hasColorTable = 0;
};

constexpr int LRG_COLOR_TABLE_BYTES = 768;
// Where the tile records may begin: behind the tables and the colour table.
std::int64_t LrgDataStart(const CLrgHeader& header);

// Level sizes, table positions and table offsets as the format fixes them from width, height
// and level count; false for sizes outside the format.
bool LayOutLrgHeader(CLrgHeader* header);
// Tile positions of a level of w x h pixels.
std::int64_t LrgTilePositions(int width, int height);
void EncodeLrgHeader(const CLrgHeader& header, std::uint8_t bytes[LRG_HEADER_BYTES]);
// FILE_OK, FILE_INVALID_FORMAT (not an LRG file, or a later version) or FILE_CORRUPTED (a damaged
// header, or tables and path block that the file of fileLength bytes cannot hold).
int DecodeLrgHeader(const std::uint8_t bytes[LRG_HEADER_BYTES], std::int64_t fileLength,
                    CLrgHeader* header);

// The header of a pyramid of `levels` levels (1 or 7) over the object's level 0, written at the
// start of the file; *pathFieldOffset gets the offset of the path-block offset field. 1 on success.
int WriteLrgHeader(CObjectLayer* image, int handle, int levels, int resolutionUnit,
                   double resolution, const CLrgChannelRecord& channels, long* pathFieldOffset);
// The zeroed tile offset tables of every level of an object of `levels` levels, behind the header.
int WriteLrgTileTable(int width, int height, int levels, int handle);
// Writes the current state of tile (column, row) of level `levelIndex` of the owner at the end
// of the file and patches its table entry; 1, or 0 when the tile cannot be had or written.
int WriteLrgTile(ILevelOwner* owner, int file, int levelIndex, int column, int row, int packFlag);

// Writes the object's level 0 in its present state (brought up to date tile by tile) as an LRG
// file with its seven reduced levels, with the colour table of an indexed image (may be null).
// The file is written beside the path and renamed when complete; a failure or a cancel leaves
// no file. 0 on failure.
int WriteLrgObject(const char* path, int loadFlag, int resolutionUnit, double resolution,
                   const CColorTable* colorTable, int* cancelled, CObjectLayer* object);

// Writes an LRG file with its reduced levels from any row source, one band of tile rows at a
// time: every row of every channel of a tile row is pulled, then the band is reduced and
// written. FILE_OK or a result code; nothing is left at the path on failure or cancel.
int WriteLrgFromRows(const char* path, const CImageHeader& header, IImageSource* source,
                     int loadFlag, int* cancelled);

// What an LRG file opened in place reports.
struct CLrgOpenInfo
{
    int m_colorMode = 0;
    double m_resolution = 72.0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    int m_result = FILE_OK;
    // A new table for a file with one (the caller owns it), else null.
    CColorTable* m_colorTable = nullptr;
};

// A new object whose tiles load from the LRG file, its handle shared through the open-file
// registry; with the Kiln flag the object has seven levels, else level 0 alone. paths, when
// given, receives the file's path block (and stays empty without one); a block that does not
// read as a path collection inside its bounds makes the file damaged. Null with the result code
// in info when the file cannot be opened or is not a sound LRG file; the handle is then given
// back.
CObjectLayer* OpenLrgFile(const char* path, int undoDepth, int kilnMode, CLrgOpenInfo* info,
                          CPathCollection* paths = nullptr);

// Reads an image file of any format with a reader and writes it as an LRG file with its reduced
// levels, one band of tile rows at a time. Refuses to write over its own source (the same file,
// by identity). FILE_OK or a result code; *cancelled is set when the user stopped it.
int ConvertImageFileToLrg(const char* source, int format, int photoCdResolution,
                          const char* destination, int loadFlag, int* cancelled);

// Only for Kiln-mode objects, while a file is written: gives back the rendered tile rows of a
// level above pixel row y of the object's bounds (they are made again from the sources), and
// the whole level once y is past its bottom.
void ReleaseRenderedObjectRows(CObjectLayer* object, int y, int level);

// The services the tiled levels and the compositing reach the format through; installed by the
// composition root.
ILevelFileSource& GetLrgLevelFileSource();
IRenderedRowRelease& GetRenderedRowRelease();
