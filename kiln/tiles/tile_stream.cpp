// The tile stream record: the one file form of a tile, raw, run-length packed or solid.
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tile.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

#include <cstring>

int PackTileRuns(CTile* tile)
{
    const std::uint8_t* p = tile->GetData();
    std::uint8_t* out = GetTilePackBuffer();
    int n = 0;
    int j = 0;
    while (j < TILE_BLOCK_BYTES)
    {
        if (j < TILE_BLOCK_BYTES - 1 && p[j + 1] == p[j])
        {
            std::uint8_t value = p[j];
            int m = 1;
            j += 2;
            while (j < TILE_BLOCK_BYTES && p[j] == value && m < 127)
            {
                ++m;
                ++j;
            }
            out[n++] = static_cast<std::uint8_t>(0x80 | m);
            out[n++] = value;
            continue;
        }
        int start = j;
        int count = 1;
        ++j;
        while (count < 128 && j < TILE_BLOCK_BYTES && p[j] != p[j - 1])
        {
            ++count;
            ++j;
        }
        // A run stopped by two equal bytes gives the first of them to the repeat that follows.
        if (count < 128 && j < TILE_BLOCK_BYTES && p[j] == p[j - 1])
        {
            --count;
            --j;
        }
        out[n++] = static_cast<std::uint8_t>(count - 1);
        std::memcpy(out + n, p + start, static_cast<std::size_t>(count));
        n += count;
    }
    return n;
}

namespace
{

// Whether length bytes of runs give exactly one tile.
bool RunsFillOneTile(const std::uint8_t* runs, int length)
{
    int in = 0;
    int pixels = 0;
    while (in < length)
    {
        int h = runs[in++];
        int count;
        if (h >= 0x80)
        {
            count = (h & 0x7F) + 1;
            if (in >= length)
                return false;
            ++in;
        }
        else
        {
            count = h + 1;
            if (count > length - in)
                return false;
            in += count;
        }
        if (count > TILE_BLOCK_BYTES - pixels)
            return false;
        pixels += count;
    }
    return pixels == TILE_BLOCK_BYTES;
}

void UnpackInto(std::uint8_t* pixels, const std::uint8_t* runs, int length)
{
    int in = 0;
    int out = 0;
    while (in < length)
    {
        int h = runs[in++];
        if (h >= 0x80)
        {
            int count = (h & 0x7F) + 1;
            std::memset(pixels + out, runs[in++], static_cast<std::size_t>(count));
            out += count;
        }
        else
        {
            int count = h + 1;
            std::memcpy(pixels + out, runs + in, static_cast<std::size_t>(count));
            in += count;
            out += count;
        }
    }
}

// Unpacks the runs of the packing buffer into a block; 0 when they do not give exactly one tile,
// and then the block is left as it was.
int UnpackIntoBlock(std::uint8_t* pixels, int length)
{
    const std::uint8_t* runs = GetTilePackBuffer();
    if (length < 0 || length > TILE_PACK_BUFFER_BYTES || !RunsFillOneTile(runs, length))
        return 0;
    UnpackInto(pixels, runs, length);
    return 1;
}

// Reads the payload of a record of the given kind into a resident block, through the packing
// buffer, so that a short or damaged record leaves the block untouched. Kind 2 gives the value.
int ReadRecordPayload(int file, int kind, std::uint8_t* pixels)
{
    std::uint8_t* buffer = GetTilePackBuffer();
    if (kind == TILE_STREAM_RAW)
    {
        if (!FileRead(file, buffer, TILE_BLOCK_BYTES))
            return 0;
        std::memcpy(pixels, buffer, TILE_BLOCK_BYTES);
        return 1;
    }
    if (kind == TILE_STREAM_PACKED)
    {
        std::int32_t n = 0;
        if (!FileReadInt32(file, &n, ORDER_LITTLE_ENDIAN))
            return 0;
        if (n < 0 || n > TILE_PACK_BUFFER_BYTES)
            return 0;
        if (n > 0 && !FileReadBlock(file, buffer, n))
            return 0;
        return UnpackIntoBlock(pixels, n);
    }
    return 0;
}

} // namespace

int UnpackTileRuns(CTile* tile, int length)
{
    return UnpackIntoBlock(tile->GetData(), length);
}

int CTile::WriteStream(int file, int packFlag)
{
    if (!CollapseIfUniform())
        return 0;
    if (IsSolid())
    {
        std::uint8_t record[2] = {TILE_STREAM_SOLID, m_solidValue};
        return FileWrite(file, record, 2) ? 1 : 0;
    }
    if (!Lock())
        return 0;
    int result;
    if (!packFlag)
    {
        std::uint8_t kind = TILE_STREAM_RAW;
        result = FileWrite(file, &kind, 1) && FileWrite(file, GetData(), TILE_BLOCK_BYTES);
    }
    else
    {
        std::uint8_t kind = TILE_STREAM_PACKED;
        int n = PackTileRuns(this);
        result = FileWrite(file, &kind, 1) && FileWriteInt32(file, n, ORDER_LITTLE_ENDIAN) &&
                 FileWriteBlock(file, GetTilePackBuffer(), n);
    }
    Unlock();
    return result ? 1 : 0;
}

int CTile::ReadStream(int file)
{
    std::uint8_t kind = 0;
    if (!FileRead(file, &kind, 1))
        return 0;
    if (kind == TILE_STREAM_SOLID)
    {
        std::uint8_t value = 0;
        if (!FileRead(file, &value, 1))
            return 0;
        if (m_lockCount > 0)
        {
            std::memset(GetData(), value, TILE_BLOCK_BYTES);
            MarkDirty();
        }
        else
            MakeSolid(value);
        return 1;
    }
    if (kind != TILE_STREAM_RAW && kind != TILE_STREAM_PACKED)
        return 0;
    if (!Lock())
        return 0;
    int result = ReadRecordPayload(file, kind, GetData());
    if (result)
        MarkDirty();
    Unlock();
    return result;
}

int CTile::ReadFileRecord()
{
    if (!m_storedCopy || !m_block)
        return 0;
    if (!FileSeek(m_storedCopy->m_file, m_storedCopy->m_offset, SEEK_FROM_START))
        return 0;
    std::uint8_t kind = 0;
    if (!FileRead(m_storedCopy->m_file, &kind, 1))
        return 0;
    if (kind == TILE_STREAM_SOLID)
    {
        std::uint8_t value = 0;
        if (!FileRead(m_storedCopy->m_file, &value, 1))
            return 0;
        std::memset(m_block->m_pixels, value, TILE_BLOCK_BYTES);
        return 1;
    }
    return ReadRecordPayload(m_storedCopy->m_file, kind, m_block->m_pixels);
}

int CTile::SetFileRecord(int file, std::int64_t offset)
{
    auto* record = static_cast<CSwapSlot*>(AllocTileRecord(sizeof(CSwapSlot)));
    if (!record)
        return 0;
    record->m_offset = offset;
    record->m_file = file;
    record->m_next = nullptr;
    if (m_storedCopy)
    {
        // The file record now answers for the pixels; an older copy is of no further use.
        if (IsFileBacked())
            FreeTileRecord(m_storedCopy, sizeof(CSwapSlot));
        else
            ReleaseSwapSlot(m_storedCopy);
    }
    m_storedCopy = record;
    ClearDirty();
    // The record holds the pixels now, so the tile is no longer one solid value.
    m_flags &= static_cast<std::uint8_t>(~TILE_FLAG_SOLID);
    m_flags |= TILE_FLAG_FILE_BACKED;
    return 1;
}
