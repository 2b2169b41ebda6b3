// The LRG header and channel record in their file form.
#include "kiln/formats/lrg_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/memory.h"
#include "kiln/tiles/channel_set.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace
{

const char SIGNATURE[LRG_SIGNATURE_BYTES + 1] = "KILN LARGE FORMAT\x1A";

// Field offsets (LRG-FORMAT.md).
constexpr int AT_VERSION = 18;
constexpr int AT_HEADER_SIZE = 20;
constexpr int AT_LEVEL_COUNT = 22;
constexpr int AT_TILE_SIDE = 24;
constexpr int AT_WIDTH = 26;
constexpr int AT_HEIGHT = 30;
constexpr int AT_COLOR_MODE = 34;
constexpr int AT_CHANNELS = 38;
constexpr int AT_UNIT = 42;
// The header's own numbers for the resolution unit.
constexpr int FILE_UNIT_INCHES = 1;
constexpr int FILE_UNIT_CENTIMETRES = 2;
constexpr int AT_RESOLUTION = 46;
constexpr int AT_PACK = 54;
constexpr int AT_WRITER = 58;
constexpr int AT_PATH_OFFSET = 62;
constexpr int AT_PATH_LENGTH = 70;
constexpr int AT_TABLES = 78;
constexpr int AT_SIZES = 134;
constexpr int AT_BITS = 190;
constexpr int AT_CHANNEL_DESCRIPTIONS = 214;
constexpr int CHANNEL_DESCRIPTION_BYTES = 9;
constexpr int AT_COLOR_TABLE_FLAG = 502;
constexpr int AT_CHECK = 508;
static_assert(AT_CHANNEL_DESCRIPTIONS + 32 * CHANNEL_DESCRIPTION_BYTES <= AT_CHECK);

constexpr int MAX_SIDE = 1 << 20;

void Put16(std::uint8_t* p, unsigned v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
unsigned Get16(const std::uint8_t* p)
{
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::uint64_t Get64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::int32_t GetInt32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(Get32(p));
}

std::uint32_t HeaderCheck(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(crc32(0L, bytes, AT_CHECK));
}

} // namespace

// --- the channel record ----------------------------------------------------------------------

CLrgChannelRecord::CLrgChannelRecord(int channelCount, int colorMode)
    : m_channelCount(channelCount), m_colorMode(colorMode), m_bits{}, m_colors(nullptr),
      m_flags(nullptr)
{
    if (channelCount < 1 || channelCount > MAX_TILE_CHANNELS || colorMode < 0 ||
        colorMode >= COLOR_MODE_COUNT)
        return;
    m_colors = new CColor[MAX_TILE_CHANNELS];
    m_flags = static_cast<std::uint8_t*>(MemAlloc(MAX_TILE_CHANNELS));
    if (!m_colors || !m_flags)
        return;
    std::memset(m_flags, 0, MAX_TILE_CHANNELS);
    // A fresh channel set carries exactly the defaults a new tile of this shape has.
    CTileChannelSet fresh(channelCount, colorMode);
    if (fresh.IsValid())
        TakeFromChannelSet(fresh);
}

CLrgChannelRecord::~CLrgChannelRecord()
{
    delete[] m_colors;
    MemFree(m_flags);
}

void CLrgChannelRecord::TakeFromChannelSet(const CTileChannelSet& set)
{
    if (!IsValid() || set.GetChannelCount() != m_channelCount)
        return;
    set.GetChannelBits(m_bits);
    for (int c = 0; c < m_channelCount; ++c)
    {
        set.GetChannelColor(c, &m_colors[c]);
        m_flags[c] = set.GetChannelFlag(c);
    }
}

void CLrgChannelRecord::ApplyToChannelSet(CTileChannelSet* set) const
{
    if (!set || !IsValid())
        return;
    set->SetChannelBits(m_bits);
    int n = set->GetChannelCount() < m_channelCount ? set->GetChannelCount() : m_channelCount;
    for (int c = 0; c < n; ++c)
    {
        set->SetChannelColor(c, m_colors[c]);
        set->SetChannelFlag(c, m_flags[c]);
    }
}

void CLrgChannelRecord::Delete(CLrgChannelRecord* record, int flags)
{
    if (!record)
        return;
    if (flags & 1)
        delete record;
    else
        record->~CLrgChannelRecord();
}

void CLrgChannelRecord::MarkAlphaOf(const CImageHeader& header)
{
    int mode = header.m_colorMode;
    int alpha = mode == COLOR_MODE_INDEXED ? 1 : GetModeChannelCount(mode);
    if (header.m_alpha && alpha < header.m_planes && alpha < m_channelCount)
        m_bits[0] |= 1u << alpha;
}

// --- the header ------------------------------------------------------------------------------

std::int64_t LrgTilePositions(int width, int height)
{
    return static_cast<std::int64_t>((width + LRG_TILE_SIDE - 1) / LRG_TILE_SIDE) *
           ((height + LRG_TILE_SIDE - 1) / LRG_TILE_SIDE);
}

bool LayOutLrgHeader(CLrgHeader* h)
{
    if (h->m_width < 1 || h->m_height < 1 || h->m_width > MAX_SIDE || h->m_height > MAX_SIDE)
        return false;
    if (h->m_levelCount != 1 && h->m_levelCount != LRG_MAX_LEVELS)
        return false;
    std::int64_t at = LRG_HEADER_BYTES;
    int w = h->m_width;
    int hh = h->m_height;
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
    {
        if (i < h->m_levelCount)
        {
            h->m_levelWidths[i] = w;
            h->m_levelHeights[i] = hh;
            h->m_tableOffsets[i] = at;
            at += 8 * LrgTilePositions(w, hh);
            w = w / 2 > 1 ? w / 2 : 1;
            hh = hh / 2 > 1 ? hh / 2 : 1;
        }
        else
        {
            h->m_levelWidths[i] = 0;
            h->m_levelHeights[i] = 0;
            h->m_tableOffsets[i] = 0;
        }
    }
    return true;
}

void EncodeLrgHeader(const CLrgHeader& h, std::uint8_t bytes[LRG_HEADER_BYTES])
{
    std::memset(bytes, 0, LRG_HEADER_BYTES);
    std::memcpy(bytes, SIGNATURE, LRG_SIGNATURE_BYTES);
    Put16(bytes + AT_VERSION, static_cast<unsigned>(h.m_version));
    Put16(bytes + AT_HEADER_SIZE, LRG_HEADER_BYTES);
    Put16(bytes + AT_LEVEL_COUNT, static_cast<unsigned>(h.m_levelCount));
    Put16(bytes + AT_TILE_SIDE, LRG_TILE_SIDE);
    Put32(bytes + AT_WIDTH, static_cast<std::uint32_t>(h.m_width));
    Put32(bytes + AT_HEIGHT, static_cast<std::uint32_t>(h.m_height));
    Put32(bytes + AT_COLOR_MODE, static_cast<std::uint32_t>(h.m_colorMode));
    Put32(bytes + AT_CHANNELS, static_cast<std::uint32_t>(h.m_channelCount));
    Put32(bytes + AT_UNIT,
          static_cast<std::uint32_t>(h.m_resolutionUnit == RES_PER_CM ? FILE_UNIT_CENTIMETRES
                                                                      : FILE_UNIT_INCHES));
    std::uint64_t resolutionBits = 0;
    std::memcpy(&resolutionBits, &h.m_resolution, 8);
    Put64(bytes + AT_RESOLUTION, resolutionBits);
    Put32(bytes + AT_PACK, static_cast<std::uint32_t>(h.m_packFlag));
    Put32(bytes + AT_WRITER, static_cast<std::uint32_t>(h.m_writerFlag));
    Put64(bytes + AT_PATH_OFFSET, static_cast<std::uint64_t>(h.m_pathBlockOffset));
    Put64(bytes + AT_PATH_LENGTH, static_cast<std::uint64_t>(h.m_pathBlockLength));
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
    {
        Put64(bytes + AT_TABLES + 8 * i, static_cast<std::uint64_t>(h.m_tableOffsets[i]));
        Put32(bytes + AT_SIZES + 8 * i, static_cast<std::uint32_t>(h.m_levelWidths[i]));
        Put32(bytes + AT_SIZES + 8 * i + 4, static_cast<std::uint32_t>(h.m_levelHeights[i]));
    }
    for (int k = 0; k < 6; ++k)
        Put32(bytes + AT_BITS + 4 * k, h.m_channelBits[k]);
    for (int c = 0; c < 32 && c < h.m_channelCount; ++c)
    {
        std::uint8_t* p = bytes + AT_CHANNEL_DESCRIPTIONS + CHANNEL_DESCRIPTION_BYTES * c;
        for (int v = 0; v < 4; ++v)
            Put16(p + 2 * v, h.m_channelColors[c][v]);
        p[8] = h.m_channelFlags[c];
    }
    bytes[AT_COLOR_TABLE_FLAG] = h.m_hasColorTable ? 1 : 0;
    Put32(bytes + AT_CHECK, HeaderCheck(bytes));
}

int DecodeLrgHeader(const std::uint8_t bytes[LRG_HEADER_BYTES], std::int64_t fileLength,
                    CLrgHeader* out)
{
    if (std::memcmp(bytes, SIGNATURE, LRG_SIGNATURE_BYTES) != 0)
        return FILE_INVALID_FORMAT;
    if (Get32(bytes + AT_CHECK) != HeaderCheck(bytes))
        return FILE_CORRUPTED;
    CLrgHeader h;
    h.m_version = static_cast<int>(Get16(bytes + AT_VERSION));
    if (h.m_version < 1 || h.m_version > LRG_VERSION)
        return FILE_INVALID_FORMAT;
    if (Get16(bytes + AT_HEADER_SIZE) != LRG_HEADER_BYTES ||
        Get16(bytes + AT_TILE_SIDE) != LRG_TILE_SIDE)
        return FILE_CORRUPTED;
    h.m_levelCount = static_cast<int>(Get16(bytes + AT_LEVEL_COUNT));
    h.m_width = GetInt32(bytes + AT_WIDTH);
    h.m_height = GetInt32(bytes + AT_HEIGHT);
    h.m_colorMode = GetInt32(bytes + AT_COLOR_MODE);
    h.m_channelCount = GetInt32(bytes + AT_CHANNELS);
    const int fileUnit = GetInt32(bytes + AT_UNIT);
    std::uint64_t resolutionBits = Get64(bytes + AT_RESOLUTION);
    std::memcpy(&h.m_resolution, &resolutionBits, 8);
    h.m_packFlag = GetInt32(bytes + AT_PACK);
    h.m_writerFlag = GetInt32(bytes + AT_WRITER);
    h.m_pathBlockOffset = static_cast<std::int64_t>(Get64(bytes + AT_PATH_OFFSET));
    h.m_pathBlockLength = static_cast<std::int64_t>(Get64(bytes + AT_PATH_LENGTH));
    if (h.m_colorMode < 0 || h.m_colorMode >= COLOR_MODE_COUNT || h.m_channelCount < 1 ||
        h.m_channelCount > MAX_TILE_CHANNELS ||
        h.m_channelCount < GetModeChannelCount(h.m_colorMode))
        return FILE_CORRUPTED;
    if ((fileUnit != FILE_UNIT_INCHES && fileUnit != FILE_UNIT_CENTIMETRES) ||
        !std::isfinite(h.m_resolution) || h.m_resolution <= 0.0 || h.m_resolution > 1.0e6)
        return FILE_CORRUPTED;
    h.m_resolutionUnit = fileUnit == FILE_UNIT_CENTIMETRES ? RES_PER_CM : RES_PER_INCH;
    // The layout follows from the sizes; stored values that disagree mean damage.
    CLrgHeader expected = h;
    if (!LayOutLrgHeader(&expected))
        return FILE_CORRUPTED;
    for (int i = 0; i < LRG_MAX_LEVELS; ++i)
    {
        h.m_tableOffsets[i] = static_cast<std::int64_t>(Get64(bytes + AT_TABLES + 8 * i));
        h.m_levelWidths[i] = GetInt32(bytes + AT_SIZES + 8 * i);
        h.m_levelHeights[i] = GetInt32(bytes + AT_SIZES + 8 * i + 4);
        if (h.m_tableOffsets[i] != expected.m_tableOffsets[i] ||
            h.m_levelWidths[i] != expected.m_levelWidths[i] ||
            h.m_levelHeights[i] != expected.m_levelHeights[i])
            return FILE_CORRUPTED;
    }
    if (bytes[AT_COLOR_TABLE_FLAG] > 1)
        return FILE_CORRUPTED;
    h.m_hasColorTable = bytes[AT_COLOR_TABLE_FLAG];
    std::int64_t tablesEnd = LrgDataStart(h);
    if (fileLength < tablesEnd)
        return FILE_CORRUPTED;
    if (h.m_pathBlockOffset != 0 && (h.m_pathBlockOffset < tablesEnd || h.m_pathBlockLength < 0 ||
                                     h.m_pathBlockOffset > fileLength ||
                                     h.m_pathBlockLength > fileLength - h.m_pathBlockOffset))
        return FILE_CORRUPTED;
    if (h.m_pathBlockOffset == 0 && h.m_pathBlockLength != 0)
        return FILE_CORRUPTED;
    for (int k = 0; k < 6; ++k)
        h.m_channelBits[k] = Get32(bytes + AT_BITS + 4 * k);
    for (int c = 0; c < h.m_channelCount; ++c)
    {
        const std::uint8_t* p = bytes + AT_CHANNEL_DESCRIPTIONS + CHANNEL_DESCRIPTION_BYTES * c;
        for (int v = 0; v < 4; ++v)
            h.m_channelColors[c][v] = static_cast<std::uint16_t>(Get16(p + 2 * v));
        h.m_channelFlags[c] = p[8];
    }
    *out = h;
    return FILE_OK;
}

std::int64_t LrgDataStart(const CLrgHeader& h)
{
    int last = h.m_levelCount - 1;
    if (last < 0 || last >= LRG_MAX_LEVELS)
        return LRG_HEADER_BYTES;
    return h.m_tableOffsets[last] +
           8 * LrgTilePositions(h.m_levelWidths[last], h.m_levelHeights[last]) +
           (h.m_hasColorTable ? LRG_COLOR_TABLE_BYTES : 0);
}

// The header's channel fields and the record, both ways.
void StoreChannelRecord(const CLrgChannelRecord& record, CLrgHeader* h)
{
    for (int k = 0; k < 6; ++k)
        h->m_channelBits[k] = record.m_bits[k];
    for (int c = 0; c < record.GetChannelCount() && c < 32; ++c)
    {
        for (int v = 0; v < 4; ++v)
            h->m_channelColors[c][v] = record.m_colors[c].m_values[v];
        h->m_channelFlags[c] = record.m_flags[c];
    }
}

CLrgChannelRecord* MakeChannelRecord(const CLrgHeader& h)
{
    auto* record = new CLrgChannelRecord(h.m_channelCount, h.m_colorMode);
    if (!record || !record->IsValid())
    {
        delete record;
        return nullptr;
    }
    for (int k = 0; k < 6; ++k)
        record->m_bits[k] = h.m_channelBits[k];
    for (int c = 0; c < h.m_channelCount; ++c)
    {
        record->m_colors[c] = CColor(h.m_channelColors[c][0], h.m_channelColors[c][1],
                                     h.m_channelColors[c][2], h.m_channelColors[c][3]);
        record->m_flags[c] = h.m_channelFlags[c];
    }
    return record;
}
